/*
 * Gives both skill windows their rows and the handling of them. Each row is an icon control and a
 * plate control holding the same slot value, and SkillOfControl turns that value into a skill id
 * through the derived window's SlotMoogongId. OnMouse passes the event on and then rebuilds the
 * rows, so Draw sees the effect of a click. The derived window lays out its controls and calls
 * SetRowControls before the rows can be used.
 */
#include "windows/items/CMoogongRowsMenu.h"

#include "data/CTableMgr.h"
#include "gfx/BackBufferDraw.h"
#include "gfx/CGraphicsDevice.h"
#include "windows/base/CMenuBase.h"
#include "windows/items/CItemMenus.h"
#include "windows/items/WindowParts.h"

namespace {

constexpr int32_t kRowsTop = 51, kRowPitch = 31, kRowHeight = 29;
constexpr int32_t kIconLeft = 476, kIconRight = 505, kNameLeft = 507, kNameRight = 598;
constexpr int32_t kHelpX = 26, kHelpY = 370, kInfoBoxWidth = 175;

}  // namespace

CMoogongRowsMenu::CMoogongRowsMenu(uint8_t windowId, uint8_t rowCount, uint8_t viewKind)
    : windowId(windowId), rowCount(rowCount), viewKind(viewKind) {}

// Row 2 gets controls 7 and 8 with top 51 + 31 * 2 = 113 and bottom 142. Laying stops when the
// table has no room for a whole pair.
void CMoogongRowsMenu::LayRows(std::span<Rect> rects, uint8_t rowCount) {
    for (size_t row = 0; row < rowCount; ++row) {
        const size_t icon = kFirstRowControl + 2 * row;
        if (icon + 1 >= rects.size()) return;
        const int32_t top = kRowsTop + kRowPitch * int32_t(row);
        rects[icon] = {kIconLeft, top, kIconRight, top + kRowHeight};
        rects[icon + 1] = {kNameLeft, top, kNameRight, top + kRowHeight};
    }
}

void CMoogongRowsMenu::SetRowControls(int tooltipLine) {
    for (uint8_t c = kFirstRowControl; c < kFirstRowControl + 2 * rowCount && c < controlCount && controls; ++c) {
        controls[c].kind = 2;
        controls[c].pieceNormal = uint16_t((c - kFirstRowControl) / 2 + 1);   // the slot value
        if (tooltipLine) SetTooltipLine(c, tooltipLine);
    }
}

bool CMoogongRowsMenu::IsIconControl(uint8_t c) const { return IsRowControl(c) && (c - kFirstRowControl) % 2 == 0; }

bool CMoogongRowsMenu::IsRowControl(uint8_t c) const {
    return c >= kFirstRowControl && c < kFirstRowControl + 2 * rowCount;
}

// A slot value of 0 wraps to position 255, which both windows' range checks turn into skill 0.
uint16_t CMoogongRowsMenu::SkillOfControl(uint8_t control) const {
    return SlotMoogongId(uint8_t(GetSlotValue(control) - 1));
}

void CMoogongRowsMenu::OnMouse(int32_t x, int32_t y, uint32_t flags) {
    CUIWindow::OnMouse(x, y, flags);
    OfferControlMouse(*this, true);
    RebuildRows();
}

void CMoogongRowsMenu::OnControlDown(uint8_t control) {
    if (IsIconControl(control)) BeginSkillDrag(*this, windowId, control, SkillOfControl(control));
}

const MoogongSkillRecord* CMoogongRowsMenu::BeginActivation(uint8_t control) {
    if (!manager) return nullptr;
    // Cancelled before the icon test, so a double click elsewhere in the window also ends the
    // drag.
    manager->CancelDrag();
    if (!IsIconControl(control)) return nullptr;
    const uint16_t skill = SkillOfControl(control);
    const MoogongSkillRecord* r = skill ? TableMgr.GetMoogongSkill(int(skill) - 1) : nullptr;
    if (r) manager->BeginDrag(windowId, control);
    return r;
}

void CMoogongRowsMenu::ShowHoveredMoogong() {
    // Draw has checked manager and controls before this call. The box is closed here only when
    // nothing is hovered; a control without a skill leaves it as it was.
    if (hovered >= controlCount) return itemMenus->infoBoxMenu.Close();
    manager->ShowHelpText(kHelpX, kHelpY, controls[hovered].tooltip);
    const uint16_t skill = IsRowControl(hovered) ? SkillOfControl(hovered) : 0;
    if (skill) itemMenus->infoBoxMenu.ShowMoogong(ScreenWidth - kInfoBoxWidth, 0, skill, viewKind);
}

void CMoogongRowsMenu::Draw() {
    if (pieces && sheets[0]) BltFastToBackBuffer(rect.left, rect.top, sheets[0], &pieces[0].rect, kBltFastKeyedWait);
    CUIWindow::Draw();
    if (!manager || !controls) return;
    ShowHoveredMoogong();
    for (uint8_t row = 0; row < rowCount; ++row) {
        const uint8_t icon = uint8_t(kFirstRowControl + 2 * row), name = uint8_t(icon + 1);
        if (name >= controlCount) break;
        const uint16_t skill = SkillOfControl(icon);
        // A row is drawn only when its icon and plate controls give the same skill.
        if (skill == 0 || SkillOfControl(name) != skill) continue;
        manager->DrawSkillIcon(skill, controls[icon].rect.left, controls[icon].rect.top, BackBuffer);
        DrawNamePlate(skill, controls[name].rect.left, controls[name].rect.top);
    }
}
