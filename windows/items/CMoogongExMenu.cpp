/*
 * Runs a window of four skill rows for the player's special slots. RebuildRows notes which slots
 * hold a skill, and SlotMoogongId turns a row position into the id currently in the player's
 * record; the base class uses it for drawing, dragging and double clicks. Clicks close the window,
 * switch to the ordinary tab or accept a dropped drag. The plate art here also serves the ordinary
 * window through DrawNamePlate.
 */
#include "windows/items/CMoogongExMenu.h"

#include "data/CTableMgr.h"
#include "gfx/BackBufferDraw.h"
#include "gfx/CGraphicsDevice.h"
#include "windows/base/CMenuBase.h"
#include "windows/items/CItemMenus.h"
#include "world/CMyCharacter.h"

namespace {

// Rows start at control 3 with icon and plate alternating, so the icons are 3, 5, 7 and 9, and 10
// is the last plate.
constexpr uint8_t kClose = 0, kOrdinaryTab = 1, kOwnTab = 2, kLastIcon = 9;
constexpr uint8_t kFirstPlatePiece = 9, kPlateCount = 45;

std::array<ImagePiece, CMoogongExMenu::kPieceCount> BuildPieces() {
    std::array<ImagePiece, CMoogongExMenu::kPieceCount> t{};
    t[0] = {0, {0, 0, 187, 370}};
    t[1] = {2, {0, 300, 59, 317}};
    for (int p = 2; p <= 4; ++p) t[size_t(p)] = {2, {60 + 18 * (p - 2), 300, 77 + 18 * (p - 2), 317}};
    for (int p = 5; p <= 8; ++p) t[size_t(p)] = {2, {60 * (p - 5), 320, 60 * (p - 5) + 59, 337}};
    // Plates sit five across in cells of 92 by 30 pixels: k = 7 is column 2, row 1, giving {184,
    // 30, 275, 59}.
    for (int k = 0; k < kPlateCount; ++k)
        t[size_t(kFirstPlatePiece + k)] = {1, {92 * (k % 5), 30 * (k / 5), 92 * (k % 5) + 91, 30 * (k / 5) + 29}};
    return t;
}

std::array<Rect, CMoogongExMenu::kControlCount> BuildRects() {
    std::array<Rect, CMoogongExMenu::kControlCount> r{};
    r[kClose] = {617, 5, 634, 22};
    r[kOrdinaryTab] = {475, 28, 534, 45};
    r[kOwnTab] = {540, 28, 599, 45};
    CMoogongExMenu::LayRows(r, CMoogongExMenu::kRowCount);
    return r;
}

}  // namespace

// Gives each id from 73 to 117 its own piece from 9 to 53, since the art is not in id order. For
// id 95, k = 4, so group 1 starts at 34 and the remainder 1 gives piece 35.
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

CMoogongExMenu::CMoogongExMenu() : CMoogongRowsMenu(kId, kRowCount, 2) {
    openId = 0;
    controlCount = kControlCount;
    pieceCount = kPieceCount;
}

platform::text::Font CMoogongExMenu::Create() {
    platform::text::Font f = CUIWindow::Create();
    LoadLayout(kSheetImages, PieceTable(), ControlRects());
    SetLooks(kClose, 2, 3, 4);
    SetLooks(kOrdinaryTab, 1, 5, 6);
    SetLooks(kOwnTab, 1, 7, 8);
    SetRowControls(0);
    rect = {453, 0, 640, 370};
    AlignRight();
    RebuildRows();
    return f;
}

void CMoogongExMenu::Open() { openId = kId; }

void CMoogongExMenu::Close() {
    openId = 0;
    if (manager) itemMenus->infoBoxMenu.Close();
}

void CMoogongExMenu::RebuildRows() {
    rows.fill(kNoRow);
    const CMyCharacter* player = LocalPlayer.get();
    if (!player) return;
    // MoogongAt counts slots from 1 while rows holds them from 0: row 0 stores 13 and reads slot
    // 14.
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

// BeginActivation leaves a drag running from the icon, and the click on the panel's slot control
// follows while it is active. Types 9 to 14 go to the stance slot, higher ones to the attack slot.
void CMoogongExMenu::OnControlDoubleClick(uint8_t control) {
    const MoogongSkillRecord* r = BeginActivation(control);
    if (!r) return;
    if (r->type > 14) itemMenus->activeMoogongPanel.ClickControl(CActiveMoogongPanel::kAttackSlotControl);
    else if (r->type >= 9) itemMenus->activeMoogongPanel.ClickControl(CActiveMoogongPanel::kStanceSlotControl);
}

void CMoogongExMenu::OnControlClick(uint8_t control) {
    if (!manager || !controls || control > kLastIcon || controls[control].state != kControlClicked) return;
    if (control == kClose) manager->CloseMenu(kId);
    else if (control == kOrdinaryTab) manager->OpenMenu(CMoogongMenu::kId);
    else if (IsIconControl(control)) DropOnMoogongRow(*manager, *itemMenus);
}
