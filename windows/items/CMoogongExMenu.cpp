#include "windows/items/CMoogongExMenu.h"

#include "data/CResourceCache.h"
#include "data/CTableMgr.h"
#include "gfx/BackBufferDraw.h"
#include "gfx/CGraphicsDevice.h"
#include "windows/CMenuManager.h"
#include "windows/CMouseCursor.h"
#include "windows/CMsgBoxBase.h"
#include "windows/items/WindowParts.h"
#include "world/CMyCharacter.h"

namespace {

constexpr uint8_t kClose = 0, kOrdinaryTab = 1, kOwnTab = 2, kFirstIcon = 3, kLastIcon = 9;
constexpr uint8_t kFirstPlatePiece = 9, kPlateCount = 45;

std::array<ImagePiece, CMoogongExMenu::kPieceCount> BuildPieces() {
    std::array<ImagePiece, CMoogongExMenu::kPieceCount> t{};
    t[0] = {0, {0, 0, 187, 370}};
    t[1] = {2, {0, 300, 59, 317}};
    for (int p = 2; p <= 4; ++p) t[size_t(p)] = {2, {60 + 18 * (p - 2), 300, 77 + 18 * (p - 2), 317}};
    for (int p = 5; p <= 8; ++p) t[size_t(p)] = {2, {60 * (p - 5), 320, 60 * (p - 5) + 59, 337}};
    for (int k = 0; k < kPlateCount; ++k)
        t[size_t(kFirstPlatePiece + k)] = {1, {92 * (k % 5), 30 * (k / 5), 92 * (k % 5) + 91, 30 * (k / 5) + 29}};
    return t;
}

std::array<Rect, CMoogongExMenu::kControlCount> BuildRects() {
    std::array<Rect, CMoogongExMenu::kControlCount> r{};
    r[kClose] = {617, 5, 634, 22};
    r[kOrdinaryTab] = {475, 28, 534, 45};
    r[kOwnTab] = {540, 28, 599, 45};
    for (int row = 0; row < CMoogongExMenu::kRowCount; ++row) {
        const int32_t top = 51 + 31 * row;
        r[size_t(3 + 2 * row)] = {476, top, 505, top + 29};
        r[size_t(4 + 2 * row)] = {507, top, 598, top + 29};
    }
    return r;
}

bool IsIconControl(uint8_t c) { return c >= kFirstIcon && c <= kLastIcon && c % 2 == 1; }

}  // namespace

uint8_t MoogongIconIndex(uint16_t id) {
    if (id >= 73 && id <= 87) return uint8_t(id - 64);
    if (id == 88) return 33;
    if (id == 89) return 43;
    if (id == 90) return 53;
    if (id < 91 || id > 117) return 0xFF;
    // From 91 on the ids come in threes; each three has its own first piece.
    static constexpr uint8_t kFirstPieceOfThree[9] = {24, 34, 44, 27, 37, 47, 30, 40, 50};
    const int k = id - 91;
    return uint8_t(kFirstPieceOfThree[k / 3] + k % 3);
}

const std::array<ImagePiece, CMoogongExMenu::kPieceCount>& CMoogongExMenu::PieceTable() {
    static const std::array<ImagePiece, kPieceCount> table = BuildPieces();
    return table;
}

const std::array<Rect, CMoogongExMenu::kControlCount>& CMoogongExMenu::ControlRects() {
    static const std::array<Rect, kControlCount> rects = BuildRects();
    return rects;
}

CMoogongExMenu::CMoogongExMenu() {
    openId = 0;
    controlCount = kControlCount;
    pieceCount = kPieceCount;
}

text::Font CMoogongExMenu::Create() {
    text::Font f = CUIWindow::Create();
    UseGameMenuSheet(0, kSheetImages[0]);
    UseGameMenuSheet(1, kSheetImages[1]);
    UseGameMenuSheet(2, kSheetImages[2]);
    CopyPieces(PieceTable().data());
    if (controls)
        for (uint8_t i = 0; i < kControlCount; ++i) {
            UIControl& c = controls[i];
            c.id = i;
            c.rect = ControlRects()[i];
            c.state = kControlNormal;
            auto looks = [&c](uint16_t n, uint16_t h, uint16_t p) { c.pieceNormal = n; c.pieceHover = h; c.piecePressed = p; };
            if (i == kClose) looks(2, 3, 4);
            else if (i == kOrdinaryTab) looks(1, 5, 6);
            else if (i == kOwnTab) looks(1, 7, 8);
            else {
                c.kind = 2;
                c.pieceNormal = uint16_t((i - kFirstIcon) / 2 + 1);   // the slot value
            }
        }
    rect = {453, 0, 640, 370};
    AlignRight();
    RebuildRows();
    return f;
}

void CMoogongExMenu::Open() { openId = kId; }

void CMoogongExMenu::Close() {
    openId = 0;
    if (manager) manager->infoBoxMenu.Close();
}

void CMoogongExMenu::RebuildRows() {
    rows.fill(kNoRow);
    const CMyCharacter* player = LocalPlayer.get();
    if (!player) return;
    for (uint8_t i = 0; i < kRowCount; ++i)
        if (player->record.MoogongAt(kFirstSlot + i + 1) != 0) rows[i] = uint8_t(kFirstSlot + i);
}

uint16_t CMoogongExMenu::SlotMoogongId(uint8_t position) const {
    const CMyCharacter* player = LocalPlayer.get();
    if (!player || position >= kRowCount || rows[position] == kNoRow) return 0;
    return player->record.MoogongAt(rows[position] + 1);
}

void CMoogongExMenu::DrawNamePlate(uint16_t skillId, int32_t x, int32_t y) {
    const uint8_t piece = MoogongIconIndex(skillId);
    Surface* sheet = piece == 0xFF ? nullptr : GetPieceSheet(piece);
    if (sheet) BltFastToBackBuffer(x, y, sheet, GetPieceRect(piece), kBltFastKeyedWait);
}

void CMoogongExMenu::OnMouse(int32_t x, int32_t y, uint32_t flags) {
    CUIWindow::OnMouse(x, y, flags);
    OfferControlMouse(*this, true);
    RebuildRows();
}

void CMoogongExMenu::OnControlDown(uint8_t control) {
    if (IsIconControl(control)) BeginSkillDrag(*this, kId, control, SlotMoogongId(uint8_t(GetSlotValue(control) - 1)));
}

void CMoogongExMenu::OnControlDoubleClick(uint8_t control) {
    if (!manager) return;
    manager->CancelDrag();
    if (!IsIconControl(control)) return;
    const uint16_t skill = SlotMoogongId(uint8_t(GetSlotValue(control) - 1));
    const MoogongSkillRecord* r = skill ? TableMgr.GetMoogongSkill(int(skill) - 1) : nullptr;
    if (!r) return;
    manager->BeginDrag(kId, control);
    if (r->type > 14) manager->activeMoogongPanel.ClickControl(CActiveMoogongPanel::kAttackSlotControl);
    else if (r->type >= 9) manager->activeMoogongPanel.ClickControl(CActiveMoogongPanel::kStanceSlotControl);
}

void CMoogongExMenu::OnControlClick(uint8_t control) {
    if (!manager || !controls || control > kLastIcon || controls[control].state != kControlClicked) return;
    if (control == kClose) manager->CloseMenu(kId);
    else if (control == kOrdinaryTab) manager->OpenMenu(CMoogongMenu::kId);
    else if (IsIconControl(control)) DropOnMoogongRow(*manager);
}

void CMoogongExMenu::Draw() {
    if (pieces && sheets[0]) BltFastToBackBuffer(rect.left, rect.top, sheets[0], &pieces[0].rect, kBltFastKeyedWait);
    CUIWindow::Draw();
    if (!manager || !controls) return;
    const bool row = hovered >= kFirstIcon && hovered <= 10;
    ShowHoveredMoogong(*this, row ? SlotMoogongId(uint8_t(GetSlotValue(hovered) - 1)) : 0, 2);
    for (uint8_t row = 0; row < kRowCount; ++row) {
        const uint8_t icon = uint8_t(kFirstIcon + 2 * row);
        const uint16_t skill = SlotMoogongId(uint8_t(GetSlotValue(icon) - 1));
        if (skill == 0) continue;
        manager->DrawSkillIcon(skill, controls[icon].rect.left, controls[icon].rect.top, BackBuffer);
        DrawNamePlate(skill, controls[icon + 1].rect.left, controls[icon + 1].rect.top);
    }
}
