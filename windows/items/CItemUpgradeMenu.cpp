/*
 * Runs the item option upgrade window, from the dropped item to the server's answer. Open builds
 * 18 option rows from the item and mode set beforehand, and four row controls show a part of them
 * through RowOfControl. A click selects one row and looks up its success rate, the confirm button
 * opens a question box, and SendUpgrade turns the selected row into a request. OnPacket writes the
 * upgraded slot into the player's record and starts the inventory's flash. ShowResult then reports
 * the outcome and closes the window, which clears the item, mode and rows.
 */
#include "windows/items/CItemUpgradeMenu.h"

#include <algorithm>
#include <initializer_list>

#include "data/CItemTable.h"
#include "data/CTableMgr.h"
#include "gfx/BackBufferDraw.h"
#include "net/PacketTypes.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "windows/base/CGameSceneLink.h"
#include "windows/base/CMenuBase.h"
#include "windows/base/CMsgBoxBase.h"
#include "windows/base/MSGBoxOkCencelText.h"
#include "windows/base/MSGBoxOkText.h"
#include "windows/items/CItemMenus.h"
#include "windows/items/PieceShelf.h"
#include "world/CharacterRecord.h"

namespace {

constexpr int32_t kHelpX = 26, kHelpY = 370;
constexpr uint16_t kTrackTop = 153, kTrackBottom = 178, kThumbHeight = 20;
constexpr int kBlockedAddLine = 576, kBlockedRaiseLine = 577;
constexpr uint8_t kNoSelectionBox = 20;
constexpr uint8_t kAddedBox = 16, kAddFailedBox = 18, kRaisedBox = 15, kRaiseFailedBox = 17;
constexpr float kFlashStep = 0.04f;
constexpr size_t kOptionSlots = 4;
constexpr size_t kResultBytes = 1 + ItemSlot::kSize;
constexpr int32_t kSheetWidth = 640;

// The option type each row shows, in display order. It holds each type from 1 to 18 exactly once,
// so a type that passes ValidType has a row; BuildRows relies on this when it indexes rows with
// RowOfOptionType unchecked.
constexpr int kRowTypes[CItemUpgradeMenu::kRowCount] = {1, 2, 3, 4, 5, 6, 16, 7, 13, 14, 15, 8, 9, 10, 11, 12, 17, 18};

// First piece, last piece, width and height of each run. 17 to 52 are the 36 row labels: 18 normal
// ones from 17, then 18 blocked ones from 35. 53 to 62 are the ten digits of the rate.
constexpr PieceSize kSizes[] = {
    {2, 3, 12, 12}, {4, 9, 60, 20}, {10, 15, 12, 12}, {16, 16, 12, 20}, {17, 52, 96, 12}, {53, 62, 7, 12},
};

std::array<ImagePiece, CItemUpgradeMenu::kPieceCount> BuildPieces() {
    std::array<ImagePiece, CItemUpgradeMenu::kPieceCount> table{};
    // Every piece on the window's own sheet (2); the two backgrounds side by side at the top.
    table[0] = {2, {0, 0, 216, 199}};
    table[1] = {2, {216, 0, 432, 199}};
    ShelvePieces(table, kSizes, 2, 0, 200, kSheetWidth);
    return table;
}

std::array<Rect, CItemUpgradeMenu::kControlCount> BuildRects() {
    std::array<Rect, CItemUpgradeMenu::kControlCount> r{};
    for (int c = 0; c < CItemUpgradeMenu::kShownRows; ++c) {
        // Rows are 22 pixels apart, so the last one (c = 3) starts at 166: its box is {222, 166,
        // 234, 178} and its label {240, 166, 336, 178}. These are screen positions inside the
        // window rectangle that Create sets.
        const int32_t top = 100 + 22 * c;
        r[size_t(c)] = {222, top, 234, top + 12};
        r[size_t(CItemUpgradeMenu::kFirstLabel + c)] = {240, top, 336, top + 12};
    }
    r[CItemUpgradeMenu::kRate] = {300, 200, 360, 212};
    r[CItemUpgradeMenu::kConfirm] = {240, 232, 300, 252};
    r[CItemUpgradeMenu::kCancel] = {320, 232, 380, 252};
    r[CItemUpgradeMenu::kScrollUp] = {400, 120, 412, 132};
    r[CItemUpgradeMenu::kScrollDown] = {400, 182, 412, 194};
    // Position 0 of the thumb lies its own height above the track's first line.
    r[CItemUpgradeMenu::kThumb] = {400, kTrackTop - kThumbHeight, 412, kTrackTop};
    return r;
}

// Only whether the table reports the attribute matters; its value is dropped. Without a table or
// an item the answer is false.
bool HasAttribute(const ItemSlot* item, int type) {
    const CItemTable* table = TableMgr.GetItemTable();
    uint16_t value = 0;
    return table && item && table->GetAttr(item, type, &value);
}

// Item ids are 1-based and 0 marks an empty slot, so id 1 looks up index 0. Null and empty slots
// both give null.
const ItemRecord* RecordOf(const ItemSlot* item) {
    return item && item->itemId ? TableMgr.FindItem(item->itemId - 1) : nullptr;
}

uint8_t ClassOf(const ItemSlot* item) {
    const ItemRecord* r = RecordOf(item);
    return r ? GetUpgradeClass(r->kind) : 0;
}

// Types run from 1 to the row count because each row stands for one type.
bool ValidType(int type) { return type >= 1 && type <= CItemUpgradeMenu::kRowCount; }

}  // namespace

int OptionTypeOfRow(int row) { return row >= 0 && row < CItemUpgradeMenu::kRowCount ? kRowTypes[row] : -1; }

int RowOfOptionType(int type) {
    for (int r = 0; r < CItemUpgradeMenu::kRowCount; ++r)
        if (kRowTypes[r] == type) return r;
    return -1;
}

// The classes are not in kind order: kind 2 gives class 3 and kind 7 gives class 1. Kinds 0, 1 and
// those above 9 give 0.
uint8_t GetUpgradeClass(uint8_t itemKind) {
    static constexpr uint8_t kClassOfKind[10] = {0, 0, 3, 4, 5, 6, 2, 1, 7, 8};
    return itemKind < 10 ? kClassOfKind[itemKind] : 0;
}

const ItemUpgradeRecord* FindUpgradeRecord(int type, uint8_t upgradeClass) {
    // The range test must come before the cast to a byte, or a type such as 257 would wrap to 1
    // and find the wrong record.
    if (!ValidType(type)) return nullptr;
    const ItemUpgradeRecord* r = TableMgr.GetUpgrade(uint8_t(type), upgradeClass);
    return r && r->optionType != 0 ? r : nullptr;   // a grid place no record filled
}

uint8_t CountItemOptions(const ItemSlot* item) {
    uint8_t n = 0;
    for (int t = 1; t <= CItemUpgradeMenu::kRowCount; ++t)
        if (HasAttribute(item, t)) ++n;
    return n;
}

// Slots with level 0 or an unknown type are skipped, but the first levelled option without an
// upgrade record ends the count. With levels {3, 0, 2, 0} the result is 2 if both types have
// records, and 0 if the first has none, whatever the third slot holds.
uint8_t CountValidItemOptions(const ItemSlot* item) {
    if (!item) return 0;
    const uint8_t cls = ClassOf(item);
    uint8_t n = 0;
    for (size_t j = 0; j < kOptionSlots; ++j) {
        if (item->optionLevel[j] == 0) continue;
        if (!ValidType(item->optionType[j])) continue;   // no such option: nothing to look up
        if (!FindUpgradeRecord(item->optionType[j], cls)) break;
        ++n;
    }
    return n;
}

// Returns 0 as soon as one levelled option is below its record's maximum: 5 of 5 passes on to the
// next slot, 2 of 5 ends with 0. An unknown or empty item, a missing upgrade record or no levelled
// option at all gives 1, so there is nothing to raise.
uint8_t ItemOptionsAtMax(const ItemSlot* item) {
    if (!RecordOf(item)) return 1;
    const uint8_t cls = ClassOf(item);
    for (size_t j = 0; j < kOptionSlots; ++j) {
        if (item->optionLevel[j] == 0 || !ValidType(item->optionType[j])) continue;
        const ItemUpgradeRecord* r = FindUpgradeRecord(item->optionType[j], cls);
        if (!r) return 1;
        if (item->optionLevel[j] < r->maxLevel) return 0;
    }
    return 1;
}

const std::array<ImagePiece, CItemUpgradeMenu::kPieceCount>& CItemUpgradeMenu::PieceTable() {
    static const std::array<ImagePiece, kPieceCount> table = BuildPieces();
    return table;
}

const std::array<Rect, CItemUpgradeMenu::kControlCount>& CItemUpgradeMenu::ControlRects() {
    static const std::array<Rect, kControlCount> rects = BuildRects();
    return rects;
}

CItemUpgradeMenu::CItemUpgradeMenu() {
    openId = 0;
    controlCount = kControlCount;
    pieceCount = kPieceCount;
    // The request holds 0xFF bytes while the window is closed, zeros from Open on, and real values
    // once SendUpgrade has filled it.
    request.fill(0xFF);
}

platform::text::Font CItemUpgradeMenu::Create() {
    platform::text::Font f = CUIWindow::Create();
    LoadLayout(kSheetImages, PieceTable(), ControlRects());
    struct Look { uint8_t normal, hover, pressed; };
    if (controls)
        for (uint8_t i = 0; i < kControlCount; ++i) {
            UIControl& c = controls[i];
            Look look{};
            if (i < kShownRows) look = {kDeselectedPiece, kDeselectedPiece, kDeselectedPiece};
            else if (i == kConfirm) look = {4, 5, 6};
            else if (i == kCancel) look = {7, 8, 9};
            else if (i == kScrollUp) look = {10, 11, 12};
            else if (i == kScrollDown) look = {13, 14, 15};
            else if (i == kThumb) look = {16, 16, 16};
            else c.kind = i == kRate ? 5 : 4;
            c.pieceNormal = look.normal;
            c.pieceHover = look.hover;
            c.piecePressed = look.pressed;
        }
    // 216 by 199 pixels, the size of both background pieces.
    rect = {208, 64, 424, 263};
    return f;
}

uint8_t CItemUpgradeMenu::ItemClass() const { return ClassOf(item); }

// Sets the same piece for all three mouse states, so a row box shows its selection and not the
// hover. The flag is what OnControlClick reads to choose between selecting and deselecting, so
// piece and flag must change together.
void CItemUpgradeMenu::SetRowLook(uint8_t control, uint8_t piece, uint32_t flag) {
    SetPieceNormal(control, piece);
    SetPieceHover(control, piece);
    SetPiecePressed(control, piece);
    rowFlags[control] = flag;
}

void CItemUpgradeMenu::ResetRowControls() {
    for (uint8_t c = 0; c < kShownRows; ++c) SetRowLook(c, kDeselectedPiece, 0);
}

// Leaves item, mode and the slot numbers alone, since Open calls it after they are set and
// BuildRows still needs them. Row r gets label pieces 17 + r and 35 + r, so row 6 uses 23 and 41.
void CItemUpgradeMenu::ResetRows() {
    modeTwoRows.fill(-1);
    rowFlags.fill(0);
    rate = 100;
    scroll = 0;
    for (int r = 0; r < kRowCount; ++r)
        rows[size_t(r)] = Row{0, kFree, {}, uint8_t(kLabelPiece + r), uint8_t(kBlockedLabelPiece + r)};
    ResetRowControls();
}

// Expects freshly reset rows, because it only marks rows and never sets one back to free. An item
// without a record leaves all of them free.
void CItemUpgradeMenu::BuildRows() {
    const ItemRecord* record = RecordOf(item);
    if (!record) return;
    auto block = [&](std::initializer_list<int> list) {
        for (int r : list) rows[size_t(r)].state = kBlocked;
    };
    // When adding, the item's kind rules out some rows first, then the attributes it already has
    // rule out more. The lists hold row numbers, not types: row 7 is type 7, but row 8 is type 13.
    if (mode == kAddOption) {
        switch (record->kind) {
        case 2: case 3: case 6: block({0, 1, 2, 3, 4}); break;
        case 4: block({7, 8, 9, 10}); break;
        case 5: block({0, 1, 2, 3, 4, 7}); break;
        case 7: block({5, 6, 8, 9, 10}); break;
        case 8: case 9: block({7}); break;
        default: break;
        }
        for (int t = 1; t <= kRowCount; ++t) {
            if (!HasAttribute(item, t)) continue;
            // Type 3 excludes types 1 and 2 and is excluded by either of them, while 1 and 2 can
            // stand together. An item with type 1 therefore loses rows 0 and 2, and row 1 stays
            // free unless its kind blocks it.
            if (t == 1) block({0, 2});
            else if (t == 2) block({1, 2});
            else if (t == 3) block({0, 1, 2});
            else block({RowOfOptionType(t)});
        }
    } else if (mode == kRaiseOption) {
        size_t listed = 0;
        for (int r = 0; r < kRowCount; ++r) {
            if (!HasAttribute(item, kRowTypes[r])) continue;
            rows[size_t(r)].state = kPresent;
            // One row control each: a fifth attribute has no place to show.
            if (listed < modeTwoRows.size()) modeTwoRows[listed++] = r;
        }
        const uint8_t cls = ItemClass();
        // Runs after the rows were marked present, so that an option already at its maximum level
        // ends up blocked. Such a row is still listed, with its blocked label.
        for (size_t j = 0; j < kOptionSlots; ++j) {
            const int type = item->optionType[j];
            if (type == 0) continue;
            if (!ValidType(type)) continue;
            const ItemUpgradeRecord* r = FindUpgradeRecord(type, cls);
            if (!r) break;
            if (item->optionLevel[j] == r->maxLevel) rows[size_t(RowOfOptionType(type))].state = kBlocked;
        }
    }
}

// The caller must set item, mode, container and the slot numbers first; the rows are built from
// item and mode here and not again while the window stays open.
void CItemUpgradeMenu::Open() {
    openId = kId;
    ResetRows();
    request.fill(0);
    BuildRows();
}

void CItemUpgradeMenu::Close() {
    item = nullptr;
    request.fill(0xFF);
    ResetRows();
    if (manager) manager->CancelUpgradeDrag();
    mode = 0;
    openId = 0;
    // ResetRows puts scroll back to 0 but does not move the thumb, so its rectangle is restored
    // here to match.
    if (controls) controls[kThumb].rect = ControlRects()[kThumb];
    MouseCaptureId = 0;
}

// When adding, the four controls are a window onto the 18 rows: at the greatest scroll, 14, they
// show rows 14 to 17. When raising, scroll plays no part and the list built by BuildRows is used,
// with -1 for unused places. Mode 0 has no rows, so nothing can be selected in it.
int CItemUpgradeMenu::RowOfControl(uint8_t control) const {
    if (control >= kShownRows) return -1;
    if (mode == kAddOption) return int(scroll) + control < kRowCount ? int(scroll) + control : -1;
    if (mode == kRaiseOption) return modeTwoRows[control];
    return -1;
}

// Adding uses the record's one add rate, and only if the item has an empty option slot. Raising
// finds the slot that holds this type and takes the rate by its upgrade count, so a count of 2
// reads raiseRates[2], the third entry.
void CItemUpgradeMenu::SetRate(int type, uint8_t upgradeClass) {
    if (type == -1) {
        rate = 100;
        return;
    }
    const ItemUpgradeRecord* r = FindUpgradeRecord(type, upgradeClass);
    if (!r || !item) return;
    if (mode == kAddOption) {
        for (size_t j = 0; j < kOptionSlots; ++j)
            if (item->optionType[j] == 0) {
                rate = r->addRate;
                return;
            }
    } else if (mode == kRaiseOption) {
        for (size_t j = 0; j < kOptionSlots; ++j)
            if (item->optionType[j] == type) {
                // A count past the table's raise rates has no rate.
                if (item->upgradeCount[j] < r->raiseRates.size()) rate = r->raiseRates[item->upgradeCount[j]];
                return;
            }
    }
}

void CItemUpgradeMenu::ToggleRow(uint8_t control, uint8_t action) {
    if (control >= kShownRows) return;
    const int row = RowOfControl(control);
    if (action == 1) {
        // Every row is cleared before one is selected, including rows scrolled out of view, so at
        // most one is selected at a time. SendUpgrade depends on this, as it takes the first
        // selected row it finds.
        for (Row& r : rows) r.selected = 0;
        ResetRowControls();
        if (row < 0) return;
        rows[size_t(row)].selected = 1;
        SetRate(OptionTypeOfRow(row), ItemClass());
        SetRowLook(control, kSelectedPiece, 1);
    } else if (action == 2) {
        if (row >= 0) rows[size_t(row)].selected = 0;
        SetRate(-1, 0);
        SetRowLook(control, kDeselectedPiece, 0);
    } else if (action == 3) {
        SetRowLook(control, kDisabledPiece, 0);
    }
}

// Selection belongs to the row, not the control, so the boxes must be set again after each scroll.
// With row 5 selected, moving scroll from 3 to 4 shifts the mark from control 2 to control 1. A
// selected row out of view stays selected.
void CItemUpgradeMenu::ShowSelection() {
    ResetRowControls();
    for (uint8_t c = 0; c < kShownRows; ++c) {
        const int row = RowOfControl(c);
        if (row < 0 || !rows[size_t(row)].selected) continue;
        SetRowLook(c, kSelectedPiece, 1);
    }
}

// Call it after scroll has changed, since the new value is passed on. Direction is 1 for up and 2
// for down.
void CItemUpgradeMenu::MoveThumb(uint8_t direction) {
    PositionScrollThumb(kThumb, kTrackTop, kTrackBottom, uint16_t(scroll), kMaxScroll, kThumbHeight, direction, 1);
}

void CItemUpgradeMenu::OnMouse(int32_t x, int32_t y, uint32_t flags) {
    CUIWindow::OnMouse(x, y, flags);
    // Clicks are ignored while a modal box is open or a request is unanswered, so the selection
    // cannot change between sending and the result.
    if (hovered != kNoControl && ModalKind == kModalNone && !requestPending) {
        if (flags & kMouseLeftDouble) OnControlDoubleClick(hovered);
        else if (flags & kMouseLeftUp) OnControlClick(hovered);
    }
    if (manager && manager->dragActive && IsLeftReleasedInside()) manager->CancelDrag();
}

void CItemUpgradeMenu::OnControlClick(uint8_t control) {
    if (control >= kControlCount || !controls || controls[control].state != kControlClicked) return;
    if (control < kShownRows) {
        const int row = RowOfControl(control);
        if (row < 0) return;
        // A blocked row only shows a notice that depends on the mode; it is never toggled, so it
        // cannot reach a request.
        if (rows[size_t(row)].state == kBlocked) {
            if (manager && manager->scene) manager->scene->ShowNoticeLine(mode == kAddOption ? kBlockedAddLine : kBlockedRaiseLine);
            return;
        }
        ToggleRow(control, rowFlags[control] ? 2 : 1);
        return;
    }
    switch (control) {
    // Nothing is sent from here: with a row selected this opens the question box for the mode,
    // otherwise a box for the missing selection. SendUpgrade is the separate step that sends.
    case kConfirm: {
        MouseCaptureId = 0;
        if (!manager || !manager->msgBoxes) return;
        const bool selected = std::any_of(rows.begin(), rows.end(), [](const Row& r) { return r.selected != 0; });
        if (!selected) {
            if (manager->msgBoxes->okText) manager->msgBoxes->okText->Open(kNoSelectionBox, nullptr);
        } else if (manager->msgBoxes->text) {
            manager->msgBoxes->text->Open(mode == kAddOption ? MSGBoxOkCencelText::kAddItemOption
                                                             : MSGBoxOkCencelText::kRaiseItemOption);
        }
        break;
    }
    case kCancel: Close(); break;
    case kScrollUp:
        if (scroll > 0) {
            --scroll;
            MoveThumb(1);
            ShowSelection();
        }
        break;
    case kScrollDown:
        if (scroll < kMaxScroll) {
            ++scroll;
            MoveThumb(2);
            ShowSelection();
        }
        break;
    default: break;
    }
}

void CItemUpgradeMenu::OnControlDoubleClick(uint8_t control) {
    if (control < kShownRows || control == kScrollUp || control == kScrollDown) ClickControl(control);
}

// Needs an item with a record, a loaded item table and a selected row; otherwise it returns false
// before request is touched.
bool CItemUpgradeMenu::SendUpgrade() {
    if (!item || !RecordOf(item) || !TableMgr.GetItemTable()) return false;
    int row = -1;
    for (int r = 0; r < kRowCount && row < 0; ++r)
        if (rows[size_t(r)].selected) row = r;
    if (row < 0) return false;
    // Five bytes: the mode counted from 0, the option type, the stone's slot, the container and
    // the item's slot. Adding with row 6 selected starts with 0 and 16, because the row is sent as
    // its option type.
    request = {uint8_t(mode - 1), uint8_t(OptionTypeOfRow(row)), stoneSlot, container, itemSlot};
    ByteWriter out;
    out.U16(packet::kItemUpgradeRequest);
    out.Bytes(request.data(), request.size());
    return SendRequestOnce(out);
}

void CItemUpgradeMenu::OnPacket(uint16_t type, const uint8_t* body, uint32_t length) {
    // Cleared before the type and length are checked, so that a packet of another type or a short
    // one also ends the wait and clicks work again.
    requestPending = 0;
    if (type != packet::kItemUpgradeResult) return;
    ByteReader in(body, length);
    const uint8_t answer = in.U8();
    const ItemSlot upgraded = ItemSlot::Read(in);
    // A result must hold the answer byte and a whole item slot; a shorter body changes no slot and
    // starts no flash.
    if (!in.Ok() || length < kResultBytes) return;
    CharacterRecord* player = manager && manager->scene ? manager->scene->PlayerRecord() : nullptr;
    // Answer 0 is a failure and leaves the player's slots as they were. Otherwise the whole slot
    // is replaced; slot numbers are 1-based, so 0 and numbers past the end are ignored.
    if (answer != 0 && player) {
        if (container == kEquipment && itemSlot >= 1 && itemSlot <= player->equipment.size())
            player->equipment[itemSlot - 1u] = upgraded;
        else if (container == kBag && itemSlot >= 1 && itemSlot <= player->bag.size())
            player->bag[itemSlot - 1u] = upgraded;
    }
    result = answer;
    if (manager) itemMenus->inventoryMenu.StartSlotAnimation(kFlashStep);
}

// The box must be chosen before Close, which sets mode to 0 and would leave no way to tell adding
// from raising.
void CItemUpgradeMenu::ShowResult() {
    MouseCaptureId = 0;
    MSGBoxOkText* box = manager && manager->msgBoxes ? manager->msgBoxes->okText : nullptr;
    if (box) {
        if (mode == kAddOption) box->Open(result ? kAddedBox : kAddFailedBox, nullptr);
        else if (mode == kRaiseOption) box->Open(result ? kRaisedBox : kRaiseFailedBox, nullptr);
    }
    Close();
}

void CItemUpgradeMenu::DrawPiece(uint8_t piece, int32_t x, int32_t y) {
    const Rect* src = GetPieceRect(piece);
    Surface* sheet = GetPieceSheet(piece);
    if (src && sheet) BltFastToBackBuffer(x, y, sheet, src, kBltFastKeyedWait);
}

void CItemUpgradeMenu::Draw() {
    if (!controls) return;
    DrawPiece(mode == kRaiseOption ? 1 : 0, rect.left, rect.top);
    for (uint8_t c = 0; c < kControlCount; ++c) {
        // Raising lists at most four rows, which all fit, so the scroll buttons and the thumb are
        // left out.
        if (mode == kRaiseOption && c >= kScrollUp && c <= kThumb) continue;
        DrawControl(c);
    }
    // Labels are drawn after the controls and follow the scroll through RowOfControl; the row's
    // state picks the normal or the blocked label.
    for (uint8_t c = 0; c < kShownRows; ++c) {
        const int row = RowOfControl(c);
        if (row < 0) continue;
        if (mode == kRaiseOption && (!item || item->optionType[c] == 0)) continue;
        const Row& r = rows[size_t(row)];
        const Rect& at = controls[kFirstLabel + c].rect;
        DrawPiece(r.state == kBlocked ? r.blockedLabel : r.label, at.left, at.top);
    }
    if (hovered < kControlCount) {
        if (manager) manager->ShowHelpText(kHelpX, kHelpY, controls[hovered].tooltip);
    } else if (manager) {
        itemMenus->infoBoxMenu.Close();
    }
    DrawNumber(controls[kRate].rect, rate, kDigitBase, 1);
}
