#include "windows/items/WindowParts.h"

#include <cstring>

#include "data/CTextScript.h"
#include "gfx/CGraphicsDevice.h"
#include "windows/CMenuManager.h"
#include "windows/CMouseCursor.h"
#include "windows/CMsgBoxBase.h"

void CopyTooltip(UIControl& c, int textLine) {
    const char* text = textLine && TextScript ? TextScript->GetLine(textLine) : nullptr;
    std::strncpy(c.tooltip, text ? text : "", sizeof c.tooltip - 1);
    c.tooltip[sizeof c.tooltip - 1] = '\0';
}

void OfferControlMouse(CUIWindow& w, bool doubleClicks) {
    if (w.hovered != kNoControl && ModalKind == kModalNone && !w.requestPending) {
        if (doubleClicks && w.IsLeftDoubleClickInside()) w.OnControlDoubleClick(w.hovered);
        else if (w.IsLeftReleasedInside()) w.OnControlClick(w.hovered);
        else if (w.IsLeftPressedInside()) w.OnControlDown(w.hovered);
    }
    if (w.manager && w.manager->dragActive && w.IsLeftReleasedInside()) w.manager->CancelDrag();
}

bool BeginSkillDrag(CUIWindow& w, uint8_t windowId, uint8_t control, uint16_t skill) {
    if (!w.manager || skill == 0 || !w.manager->BeginDrag(windowId, control)) return false;
    if (w.manager->cursor) w.manager->cursor->SetDragIcon(skill);
    return true;
}

void ShowHoveredMoogong(CUIWindow& w, uint16_t hoveredSkill, uint8_t viewKind) {
    constexpr int32_t kHelpX = 26, kHelpY = 370, kInfoBoxWidth = 175;
    if (!w.manager || !w.controls) return;
    if (w.hovered >= w.controlCount) return w.manager->infoBoxMenu.Close();
    w.manager->ShowHelpText(kHelpX, kHelpY, w.controls[w.hovered].tooltip);
    if (hoveredSkill) w.manager->infoBoxMenu.ShowMoogong(ScreenWidth - kInfoBoxWidth, 0, hoveredSkill, viewKind);
}
