/*
 * Runs the ordinary skill window: thirteen slots seen through eight rows. Scrolling leaves the
 * rows in place and changes the slot value stored in each row control, which the base class turns
 * into a list position and SlotMoogongId into a skill id. Close takes the scroll offset back out
 * of those values. The free functions empty an active slot or handle a drag dropped on a row, and
 * the special window shares the drop handling.
 */
#include "windows/items/CMoogongMenu.h"

#include "data/CTableMgr.h"
#include "gfx/BackBufferDraw.h"
#include "gfx/CGraphicsDevice.h"
#include "net/CNetClient.h"
#include "net/PacketTypes.h"
#include "platform/ByteWriter.h"
#include "windows/base/CMenuBase.h"
#include "windows/items/CItemMenus.h"
#include "world/CMyCharacter.h"

namespace {

constexpr uint8_t kClose = 0, kOwnTab = 1, kSpecialTab = 2;
constexpr int32_t kThumbTrackTop = 64, kThumbTrackBottom = 291, kThumbHeight = 7;
constexpr uint8_t kThumbUp = 1, kThumbDown = 2;
constexpr int kRowTooltip = 292;

std::array<ImagePiece, CMoogongMenu::kPieceCount> BuildPieces() {
    std::array<ImagePiece, CMoogongMenu::kPieceCount> t{};
    t[0] = {0, {0, 0, 187, 370}};
    for (int p = 1; p <= 3; ++p) t[size_t(p)] = {1, {18 * (p - 1), 200, 18 * (p - 1) + 17, 217}};
    for (int p = 4; p <= 10; ++p) t[size_t(p)] = {1, {8 * (p - 4), 220, 8 * (p - 4) + 7, p == 10 ? 227 : 226}};
    t[11] = {1, {0, 240, 1, 241}};
    t[12] = {1, {2, 240, 3, 241}};
    // One plate per skill id from 1 to 72: id 72 is piece 84, k = 71, so column 1 of row 14 and
    // {92, 420, 183, 449}.
    for (int p = CMoogongMenu::kFirstPlatePiece; p <= 84; ++p) {
        const int k = p - CMoogongMenu::kFirstPlatePiece;
        t[size_t(p)] = {2, {92 * (k % 5), 30 * (k / 5), 92 * (k % 5) + 91, 30 * (k / 5) + 29}};
    }
    for (int p = 85; p <= 89; ++p) t[size_t(p)] = {1, {60 * (p - 85), 250, 60 * (p - 85) + 59, 267}};
    return t;
}

std::array<Rect, CMoogongMenu::kControlCount> BuildRects() {
    std::array<Rect, CMoogongMenu::kControlCount> r{};
    r[kClose] = {617, 5, 634, 22};
    r[kOwnTab] = {475, 28, 534, 45};
    r[kSpecialTab] = {540, 28, 599, 45};
    r[CMoogongMenu::kScrollUp] = {600, 51, 607, 57};
    r[CMoogongMenu::kScrollDown] = {600, 291, 607, 297};
    r[CMoogongMenu::kThumb] = {600, 57, 607, 64};
    CMoogongMenu::LayRows(r, CMoogongMenu::kRowCount);
    return r;
}

}  // namespace

const std::array<ImagePiece, CMoogongMenu::kPieceCount>& CMoogongMenu::PieceTable() {
    static const std::array<ImagePiece, kPieceCount> table = BuildPieces();
    return table;
}

const std::array<Rect, CMoogongMenu::kControlCount>& CMoogongMenu::ControlRects() {
    static const std::array<Rect, kControlCount> rects = BuildRects();
    return rects;
}

// ---------------------------------------------------------------------------------------------
// Emptying an active slot, for every window that takes a skill out.

void ClearActiveMoogong(uint8_t slot) { SetActiveMoogong(0, slot); }

// Only sends the message, a 16-bit type and the zero-based slot; ClearActiveMoogong makes the
// local change, so a caller needs both.
void SendClearActiveMoogong(uint8_t slot) {
    ByteWriter payload;
    payload.U16(packet::kClearActiveMoogong);
    payload.U8(slot);
    NetClient.Send(payload);
}

// Which row the drag lands on does not matter, since the source alone decides what is removed. A
// drag from any other window is simply cancelled.
void DropOnMoogongRow(CMenuBase& m, CItemMenus& menus) {
    if (!m.dragActive) return m.CancelDrag();
    if (m.dragSourceWindow == CActiveMoogongPanel::kId) {
        if (IsMoogongSwitchBlocked()) return;   // the release ends the drag; the skill stays
        const uint16_t v = menus.activeMoogongPanel.GetSlotValue(m.dragSourceControl);
        // The panel's slot value is the active slot plus one: value 2 clears slot 1. Other values
        // change nothing.
        if (v == 1 || v == 2) {
            ClearActiveMoogong(uint8_t(v - 1));
            SendClearActiveMoogong(uint8_t(v - 1));
        }
    } else if (m.dragSourceWindow == CQuickSlotBar::kId) {
        const uint8_t entry = menus.quickSlotBar.EntryFromControl(m.dragSourceControl);
        if (entry != CQuickSlotBar::kNone) menus.quickSlotBar.ClearEntry(entry);
    }
    m.CancelDrag();
}

// ---------------------------------------------------------------------------------------------
// The window.

CMoogongMenu::CMoogongMenu() : CMoogongRowsMenu(kId, kRowCount, 1) {
    openId = 0;
    controlCount = kControlCount;
    pieceCount = kPieceCount;
}

platform::text::Font CMoogongMenu::Create() {
    platform::text::Font f = CUIWindow::Create();
    LoadLayout(kSheetImages, PieceTable(), ControlRects());
    // SetRowControls below writes slot values 1 to 8, which are right only for offset 0.
    scrollOffset = 0;
    SetLooks(kClose, 1, 2, 3);
    SetLooks(kOwnTab, 85, 86, 87);
    SetLooks(kSpecialTab, 85, 88, 89);
    SetLooks(kScrollUp, 4, 5, 6);
    SetLooks(kScrollDown, 7, 8, 9);
    SetLooks(kThumb, 10, 10, 10);
    SetRowControls(kRowTooltip);
    rect = {453, 0, 640, 370};
    AlignRight();
    RebuildRows();
    return f;
}

void CMoogongMenu::Release() {
    CUIWindow::Release();
    rows.clear();
}

// Leaves the row controls alone: Close has to take the offset out of the slot values before it is
// reset here.
void CMoogongMenu::Open() {
    openId = kId;
    scrollOffset = 0;
}

void CMoogongMenu::Close() {
    if (controls && scrollOffset != 0) {
        // Undoes Scroll by subtracting the offset, so at offset 3 the first row goes from 4 back
        // to 1. This must come before scrollOffset is zeroed.
        for (uint8_t c = kFirstRowControl; c <= kLastRowControl; ++c) controls[c].pieceNormal -= scrollOffset;
        // Only the vertical edges are restored, because the table's horizontal ones predate
        // AlignRight.
        controls[kThumb].rect.top = ControlRects()[kThumb].top;
        controls[kThumb].rect.bottom = ControlRects()[kThumb].bottom;
    }
    scrollOffset = 0;
    if (manager) itemMenus->infoBoxMenu.Close();
    openId = 0;
}

// Empty slots keep their place as kNoRow, so a list position is always the slot index.
void CMoogongMenu::RebuildRows() {
    rows.assign(kSlotCount, kNoRow);
    const CMyCharacter* player = LocalPlayer.get();
    if (!player) return;
    for (uint8_t p = 0; p < kSlotCount; ++p)
        if (player->record.MoogongAt(p + 1) != 0) rows[p] = p;
}

uint16_t CMoogongMenu::SlotMoogongId(uint8_t position) const {
    const CMyCharacter* player = LocalPlayer.get();
    if (!player || position >= rows.size() || rows[position] == kNoRow) return 0;
    return player->record.MoogongAt(rows[position] + 1);
}

void CMoogongMenu::Scroll(int step) {
    if (!controls) return;
    // The limits hold for steps of one, which is what the callers pass; at offset 5 the eight rows
    // show slots 6 to 13.
    if ((step < 0 && scrollOffset == 0) || (step > 0 && scrollOffset >= kMaxScroll)) return;
    for (uint8_t c = kFirstRowControl; c <= kLastRowControl; ++c) controls[c].pieceNormal = uint16_t(controls[c].pieceNormal + step);
    scrollOffset = uint8_t(scrollOffset + step);
    PositionScrollThumb(kThumb, kThumbTrackTop, kThumbTrackBottom, scrollOffset, kMaxScroll, kThumbHeight,
                        step < 0 ? kThumbUp : kThumbDown, 1);
}

void CMoogongMenu::OnControlDoubleClick(uint8_t control) {
    if (!manager) return;
    if (control == kScrollUp || control == kScrollDown) {
        manager->CancelDrag();
        return Scroll(control == kScrollUp ? -1 : 1);
    }
    const MoogongSkillRecord* r = BeginActivation(control);
    if (!r) return;
    // Types 8 and 9 go to the stance slot and other types to the attack slot; the drag begun by
    // BeginActivation is still active at the click.
    const bool stance = r->type == 8 || r->type == 9;
    itemMenus->activeMoogongPanel.ClickControl(stance ? CActiveMoogongPanel::kStanceSlotControl
                                                    : CActiveMoogongPanel::kAttackSlotControl);
}

void CMoogongMenu::OnControlClick(uint8_t control) {
    if (!manager || !controls || control >= kThumb || controls[control].state != kControlClicked) return;
    if (control == kClose) manager->CloseMenu(kId);
    else if (control == kSpecialTab) manager->OpenMenu(CMoogongExMenu::kId);
    else if (IsIconControl(control)) DropOnMoogongRow(*manager, *itemMenus);
    else if (control == kScrollUp) Scroll(-1);
    else if (control == kScrollDown) Scroll(1);
}

void CMoogongMenu::DrawNamePlate(uint16_t skillId, int32_t x, int32_t y) {
    if (skillId >= 1 && skillId <= kLastPlateSkill) {
        const uint8_t piece = uint8_t(skillId + kFirstPlatePiece - 1);
        Surface* sheet = GetPieceSheet(piece);
        if (sheet) BltFastToBackBuffer(x, y, sheet, GetPieceRect(piece), kBltFastKeyedWait);
        return;
    }
    // Skill ids count from 1 and the record table from 0. The special window draws with its own
    // sheets and pieces.
    const MoogongSkillRecord* r = skillId ? TableMgr.GetMoogongSkill(int(skillId) - 1) : nullptr;
    if (r && r->type == 9 && manager) itemMenus->moogongExMenu.DrawNamePlate(skillId, x, y);
}
