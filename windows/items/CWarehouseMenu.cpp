/*
 * Moves items between the player's bag and a paged store by staging them first. The server's state
 * lies in receivedStore and the player's record, while drags change only the working copies
 * storeList and bagList. A staged entry is marked in its destination list, and link keeps the
 * position it came from; confirming turns the marks into one request, and dragging the entry back
 * undoes it. The mode fixes the direction, and so which list indexes link. The lists exist from
 * the arrival of the stored items until Close.
 */
#include "windows/items/CWarehouseMenu.h"

#include <algorithm>

#include "data/CTableMgr.h"
#include "data/CTextScript.h"
#include "data/ItemPrices.h"
#include "gfx/BackBufferDraw.h"
#include "gfx/CGraphicsDevice.h"
#include "input/CImeInput.h"
#include "net/CNetClient.h"
#include "net/PacketTypes.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "windows/base/CGameSceneLink.h"
#include "windows/base/CMenuBase.h"
#include "windows/base/CMouseCursor.h"
#include "windows/base/CMsgBoxBase.h"
#include "windows/items/CItemMenus.h"
#include "windows/items/PieceShelf.h"
#include "world/CharacterRecord.h"
#include "world/ItemRules.h"

namespace {

constexpr int32_t kHelpX = 26, kHelpY = 370;
constexpr int32_t kTrackTop = 223, kTrackBottom = 325, kThumbHeight = 7;
// The sixteen bag cells show positions bagScroll + 1 to bagScroll + 16, so the last scroll stop
// shows 17 to 32.
constexpr uint8_t kScrollRow = 4, kMaxScroll = 16;
constexpr uint8_t kBookKind = 18;
// Bases to which the page number is added: page 1 draws piece 24, or 34 while it is the current
// page.
constexpr uint8_t kPagePiece = 23, kCurrentPagePiece = 33;
constexpr int kAskDepositLine = 104, kAskWithdrawLine = 106, kNoRoomLine = 105, kOneAtATimeLine = 72;
constexpr int kTooMuchStoredLine = 108, kNotThatManyLine = 109, kNotThatManyStoredLine = 110, kTooManyLine = 107;
constexpr uint8_t kAmountLength = 8;
constexpr size_t kEntryBytes = 2 + ItemSlot::kSize;      // a stored item: position, slot
constexpr size_t kChangedBytes = 1 + ItemSlot::kSize;    // a changed bag slot: slot, item

// Store cells, bag cells and page buttons, before the right alignment; all left of the menu bar
// (x 610) and above the skill panel (y 331), which are drawn over the window.
constexpr int32_t kStoreLeft = 289, kStoreTop = 16, kStoreStepX = 32, kStoreStepY = 31, kStoreCell = 30;
constexpr int32_t kBagLeft = 420, kBagTop = 206, kBagStepX = 33, kBagStepY = 31, kBagCell = 29;
constexpr int32_t kPageTop = 176, kPageStepY = 16, kPageW = 30, kPageH = 14;
constexpr int32_t kCountHeight = 10;
constexpr int32_t kSheetWidth = 640;

constexpr PieceSize kSizes[] = {
    {1, 1, 60, 20}, {2, 4, 16, 16}, {5, 8, 60, 20}, {9, 12, 14, 14}, {13, 13, 14, 7},
    {14, 23, 7, 10}, {24, 43, kPageW, kPageH},
};

struct ButtonLook { uint8_t normal, hover, pressed; };
// Indexed by control number up to kThumb, so the rows must keep the order of the controls.
constexpr ButtonLook kButtonLooks[6] = {{2, 3, 4}, {1, 5, 6}, {1, 7, 8}, {9, 10, 10}, {11, 12, 12}, {13, 13, 13}};

std::array<ImagePiece, CWarehouseMenu::kPieceCount> BuildPieces() {
    std::array<ImagePiece, CWarehouseMenu::kPieceCount> table{};
    table[0] = {0, {0, 0, 358, 360}};
    ShelvePieces(table, kSizes, 0, 360, 0, kSheetWidth);
    return table;
}

std::array<Rect, CWarehouseMenu::kControlCount> BuildRects() {
    std::array<Rect, CWarehouseMenu::kControlCount> r{};
    r[CWarehouseMenu::kClose] = {592, 0, 608, 16};
    r[CWarehouseMenu::kConfirm] = {291, 336, 351, 356};
    r[CWarehouseMenu::kCancel] = {357, 336, 417, 356};
    // Both scroll buttons above the track: below it the skill panel covers the window.
    r[CWarehouseMenu::kScrollUp] = {563, 192, 577, 206};
    r[CWarehouseMenu::kScrollDown] = {563, 208, 577, 222};
    r[CWarehouseMenu::kThumb] = {563, kTrackTop, 577, kTrackTop + kThumbHeight};
    // Each place has two controls in a row, the icon cell and the count strip over its lowest 10
    // pixels. Place 23 is column 3 of row 2, with its corner at x 289 + 96 = 385 and y 16 + 62 =
    // 78.
    for (int k = 0; k < 50; ++k) {
        int32_t x = kStoreLeft + kStoreStepX * (k % 10), y = kStoreTop + kStoreStepY * (k / 10);
        r[size_t(CWarehouseMenu::kFirstStoreCell + 2 * k)] = {x, y, x + kStoreCell, y + kStoreCell};
        r[size_t(CWarehouseMenu::kFirstStoreCell + 2 * k + 1)] = {x, y + kStoreCell - kCountHeight, x + kStoreCell,
                                                                  y + kStoreCell};
    }
    for (int k = 0; k < 16; ++k) {
        int32_t x = kBagLeft + kBagStepX * (k % 4), y = kBagTop + kBagStepY * (k / 4);
        r[size_t(CWarehouseMenu::kFirstBagCell + 2 * k)] = {x, y, x + kBagCell, y + kBagCell};
        r[size_t(CWarehouseMenu::kFirstBagCell + 2 * k + 1)] = {x, y + kBagCell - kCountHeight, x + kBagCell, y + kBagCell};
    }
    // Two rows of five: page 7 (k = 6) lies at x 321, y 192.
    for (int k = 0; k < 10; ++k) {
        int32_t x = kStoreLeft + kStoreStepX * (k % 5), y = kPageTop + kPageStepY * (k / 5);
        r[size_t(CWarehouseMenu::kFirstPageButton + k)] = {x, y, x + kPageW, y + kPageH};
    }
    return r;
}

bool IsStoreCell(uint8_t c) { return c >= CWarehouseMenu::kFirstStoreCell && c <= CWarehouseMenu::kLastStoreCell; }
bool IsBagCell(uint8_t c) { return c >= CWarehouseMenu::kFirstBagCell && c <= CWarehouseMenu::kLastBagCell; }
// Icon cells are told from count strips by parity alone, so the first store cell and the first bag
// cell must have even control numbers.
bool IsIconCell(uint8_t c) { return (IsStoreCell(c) || IsBagCell(c)) && c % 2 == 0; }

// Item ids count from 1 and table records from 0, so id 1 is record 0. Id 0 marks an empty slot
// and has no record.
const ItemRecord* RecordOf(uint16_t itemId) { return itemId ? TableMgr.FindItem(itemId - 1) : nullptr; }
uint32_t StackLimit(uint16_t itemId) {
    const ItemRecord* r = RecordOf(itemId);
    // An empty slot or an unknown item gives 0, which is neither the 1 of a single item nor a
    // stacking limit of 2 or more.
    return r ? r->stackLimit : 0;
}

// The undo of a staged move gives back only what was staged: the part of the entry that the
// server's copy behind it (same item) does not already hold.
uint32_t StagedPart(const ItemSlot& entry, const ItemSlot* behind) {
    uint32_t kept = behind && behind->itemId == entry.itemId ? behind->count : 0;
    // With 150 in the entry and 100 of the same item behind it, 50 were staged. When the item
    // behind differs, the whole count was.
    return entry.count > kept ? entry.count - kept : 0;
}

}  // namespace

const std::array<ImagePiece, CWarehouseMenu::kPieceCount>& CWarehouseMenu::PieceTable() {
    static const std::array<ImagePiece, kPieceCount> table = BuildPieces();
    return table;
}

const std::array<Rect, CWarehouseMenu::kControlCount>& CWarehouseMenu::ControlRects() {
    static const std::array<Rect, kControlCount> rects = BuildRects();
    return rects;
}

CWarehouseMenu::CWarehouseMenu() {
    openId = 0;
    controlCount = kControlCount;
    pieceCount = kPieceCount;
}

platform::text::Font CWarehouseMenu::Create() {
    platform::text::Font f = CUIWindow::Create();
    LoadLayout(kSheetImages, PieceTable(), ControlRects());
    if (controls)
        for (uint8_t i = 0; i < kControlCount; ++i) {
            UIControl& c = controls[i];
            if (i <= kThumb) {
                c.pieceNormal = kButtonLooks[i].normal;
                c.pieceHover = kButtonLooks[i].hover;
                c.piecePressed = kButtonLooks[i].pressed;
            } else if (IsStoreCell(i)) {
                c.kind = i % 2 == 0 ? 2 : 3;
                // For cells and page buttons pieceNormal holds no image but a number counted from
                // 1: a list position here, a page below. Halving gives a cell and its count strip
                // the same position, and ShowPage and ScrollBag move what is shown by changing it.
                c.pieceNormal = uint16_t((i - kFirstStoreCell) / 2 + 1);
            } else if (IsBagCell(i)) {
                c.kind = i % 2 == 0 ? 2 : 3;
                c.pieceNormal = uint16_t((i - kFirstBagCell) / 2 + 1);
            } else {
                c.kind = 2;
                c.pieceNormal = uint16_t(i - kFirstPageButton + 1);
            }
        }
    rect = {281, 0, 639, 360};
    AlignRight();
    pageCount = 1;
    currentPage = 1;
    return f;
}

void CWarehouseMenu::Release() {
    // The lists go first, while the window is still whole.
    FreeLists();
    CUIWindow::Release();
}

void CWarehouseMenu::Open() {
    openId = kId;
    automaticPlacement = 0;
}

// ---------------------------------------------------------------------------------------------
// The lists.

void CWarehouseMenu::AllocLists() {
    const size_t capacity = Capacity();
    storeList.assign(capacity, ItemSlot{});
    receivedStore.assign(capacity, ItemSlot{});
    // Indexed by store position when depositing and by bag position when withdrawing, so it must
    // be as long as the longer list.
    link.assign(std::max<size_t>(capacity, kBagListSize), 0);
    storeMarks.assign(capacity, kNotStaged);
    bagList.fill(ItemSlot{});
    bagMap.fill(0);
    bagMarks.fill(kNotStaged);
}

void CWarehouseMenu::FreeLists() {
    storeList.clear();
    receivedStore.clear();
    link.clear();
    storeMarks.clear();
    bagList.fill(ItemSlot{});
    bagMap.fill(0);
    bagMarks.fill(kNotStaged);
    // Close uses bagScroll to put the cells back, so it must do that before this reset.
    bagScroll = 0;
    pageCount = 1;
    currentPage = 1;
    automaticPlacement = 0;
}

// Positions count from 1. Position 0, one past the end and any position while the list is empty
// give null, which callers use as their range check. The pointer dies when the lists are allocated
// anew or freed.
ItemSlot* CWarehouseMenu::StoreEntry(uint16_t position) {
    return position >= 1 && position <= storeList.size() ? &storeList[position - 1u] : nullptr;
}

ItemSlot* CWarehouseMenu::BagEntry(uint16_t position) {
    return ListsReady() && position >= 1 && position <= kBagListSize ? &bagList[position - 1u] : nullptr;
}

// Points into the player's live record, not a working copy: a write through it changes the bag
// itself. Null without a manager, scene or player.
ItemSlot* CWarehouseMenu::PlayerBagSlot(uint8_t slot) {
    CharacterRecord* player = manager && manager->scene ? manager->scene->PlayerRecord() : nullptr;
    if (!player || slot < 1 || slot > player->bag.size()) return nullptr;
    return &player->bag[slot - 1u];
}

bool CWarehouseMenu::ListHolds(uint8_t list, uint16_t itemId) {
    if (list == kStoreList)
        return std::any_of(storeList.begin(), storeList.end(), [&](const ItemSlot& s) { return s.itemId == itemId; });
    return std::any_of(bagList.begin(), bagList.end(), [&](const ItemSlot& s) { return s.itemId == itemId; });
}

// A fresh copy overwrites. A refresh gives way to what the player has staged.
void CWarehouseMenu::CopyEntry(ItemSlot* destination, const ItemSlot& source, uint32_t fresh, uint8_t destinationList) {
    if (fresh) {
        *destination = source;
        return;
    }
    // An item that is being moved stays as the player left it in the working lists.
    if (ListHolds(destinationList == kBagList ? kStoreList : kBagList, source.itemId)) return;
    // A different count is taken as a staged amount and left alone: an entry lowered to 60 is not
    // put back to the 100 in the source.
    if (destination->count == source.count) *destination = source;
}

// Fills the working lists from the player's bag and the received store. With fresh set it
// overwrites; with 0 it runs on each mouse event and keeps staged moves.
void CWarehouseMenu::RebuildLists(uint32_t fresh) {
    if (!ListsReady()) return;
    uint8_t k = 1;
    for (uint8_t s = 1; s <= kBagListSize; ++s) {
        const ItemSlot* slot = PlayerBagSlot(s);
        if (!slot) break;
        // Stacking items other than money cannot be stored and are left out. Empty slots have a
        // limit of 0 and stay in as free positions.
        if (slot->itemId != ItemSlot::kMoneyId && StackLimit(slot->itemId) > 1) continue;
        // Leaving items out shifts the rest, so the real slot is noted: with a stacking item in
        // slot 2, slot 3 becomes position 2 and bagMap[1] holds 3. A 0 in the map means no bag
        // slot lies behind the position.
        bagMap[k - 1u] = s;
        CopyEntry(&bagList[k - 1u], *slot, fresh, kBagList);
        ++k;
    }
    // Empty received positions are skipped, so a deposit staged on one of them is not wiped.
    for (size_t p = 0; p < receivedStore.size(); ++p)
        if (receivedStore[p].itemId != 0) CopyEntry(&storeList[p], receivedStore[p], fresh, kStoreList);
}

// Gives the position where the item can go, searching from first on, or 0 when there is none. Any
// item whose limit is not 1 joins an entry of the same id before it takes an empty position;
// single items go straight to an empty one.
uint16_t CWarehouseMenu::FindPosition(uint16_t itemId, uint8_t list, uint16_t first) {
    const size_t size = list == kStoreList ? storeList.size() : (ListsReady() ? size_t(kBagListSize) : 0);
    if (first < 1 || first > size) return 0;
    const ItemSlot* entries = list == kStoreList ? storeList.data() : bagList.data();
    if (StackLimit(itemId) != 1)
        for (size_t p = first; p <= size; ++p)
            if (entries[p - 1].itemId == itemId) return uint16_t(p);
    for (size_t p = first; p <= size; ++p)
        if (entries[p - 1].itemId == 0) return uint16_t(p);
    return 0;
}

// The count of the first matching entry, not a sum over the list; 0 when the item is absent.
uint32_t CWarehouseMenu::GetListCount(uint16_t itemId, uint8_t list) {
    if (list == kStoreList) {
        for (const ItemSlot& s : storeList)
            if (s.itemId == itemId) return s.count;
        return 0;
    }
    for (const ItemSlot& s : bagList)
        if (s.itemId == itemId) return s.count;
    return 0;
}

uint8_t CWarehouseMenu::CountFreeStorePositions(uint16_t itemId) {
    const bool stacks = StackLimit(itemId) >= 2;
    size_t n = 0;
    for (const ItemSlot& s : storeList)
        if (s.itemId == 0 || (stacks && s.itemId == itemId)) ++n;
    // Capped at 255 because the result is one byte: 256 free positions would otherwise come out as
    // 0 and read as no room.
    return uint8_t(std::min<size_t>(n, 0xFF));
}

// The index counts from 1 like the positions; 0 and anything past the list are ignored.
void CWarehouseMenu::SetMark(uint8_t list, uint16_t index, uint8_t mark) {
    if (index < 1) return;
    if (list == kStoreList && index <= storeMarks.size()) storeMarks[index - 1u] = mark;
    if (list == kBagList && index <= kBagListSize) bagMarks[index - 1u] = mark;
}

uint32_t CWarehouseMenu::GetItemPrice(uint16_t position, uint8_t list) {
    return PriceValue(list == kStoreList ? StoreEntry(position) : BagEntry(position), 0, TableMgr.GetItemTable());
}

void CWarehouseMenu::ShowPage(uint8_t page) {
    if (page < 1 || page > pageCount || !controls) return;
    currentPage = page;
    for (int k = 0; k < kPlacesPerPage; ++k) {
        // The page's first position plus k: with fifty places to a page, page 2 starts at 100 - 49
        // = 51. Only the numbers in the cells change, so entries staged on other pages stay as
        // they are.
        uint16_t position = uint16_t(page * kPlacesPerPage - (kPlacesPerPage - 1) + k);
        controls[kFirstStoreCell + 2 * k].pieceNormal = position;
        controls[kFirstStoreCell + 2 * k + 1].pieceNormal = position;
    }
}

// ---------------------------------------------------------------------------------------------
// Mouse.

void CWarehouseMenu::OnMouse(int32_t x, int32_t y, uint32_t flags) {
    // Brings in bag changes that arrived since the last event before any click works on the lists.
    RebuildLists(0);
    CUIWindow::OnMouse(x, y, flags);
    if (hovered != kNoControl && ModalKind == kModalNone && !requestPending) {
        // One action per event, and the double click is tested first so that it is not also
        // handled as a plain press or release.
        if (flags & kMouseLeftDouble) OnControlDoubleClick(hovered);
        else if (flags & kMouseLeftUp) OnControlClick(hovered);
        else if (flags & kMouseLeftDown) OnControlDown(hovered);
    }
    if (manager && manager->dragActive && IsLeftReleasedInside()) manager->CancelDrag();   // a drop nothing took
}

void CWarehouseMenu::OnControlDown(uint8_t control) {
    if (!manager || !IsIconCell(control) || !ListsReady()) return;
    const uint16_t position = GetSlotValue(control);
    const bool store = IsStoreCell(control);
    const ItemSlot* entry = store ? StoreEntry(position) : BagEntry(position);
    if (!entry || entry->itemId == 0) return;
    // The side the mode moves from, or an entry staged on the other side (its undo).
    const uint8_t mark = store ? storeMarks[position - 1u] : bagMarks[position - 1u];
    const bool source = mode == (store ? kWithdraw : kDeposit);
    // When depositing, bag entries can be picked up freely but store entries only if they were
    // staged, and the other way round when withdrawing.
    if (!source && mark != kStaged) return;
    if (manager->BeginDrag(kId, control) && manager->cursor) manager->cursor->SetDragIcon(entry->itemId);
}

// Plays a whole drag and drop: it picks the entry up and clicks the first cell of the other side,
// where the usual drop code does the work.
void CWarehouseMenu::OnControlDoubleClick(uint8_t control) {
    if (!manager || !IsIconCell(control) || !ListsReady()) return;
    // An earlier press may already have begun a drag, which has to end before the new one starts.
    manager->CancelDrag();
    const uint16_t position = GetSlotValue(control);
    const ItemSlot* entry = nullptr;
    if (mode == kWithdraw && IsStoreCell(control)) entry = StoreEntry(position);
    if (mode == kDeposit && IsBagCell(control)) entry = BagEntry(position);
    if (!entry || entry->itemId == 0) return;
    manager->BeginDrag(kId, control);
    // Set only around the click. It tells DropOnStoreCell to look for a position instead of taking
    // the clicked cell as the chosen target.
    automaticPlacement = 1;
    ClickControl(mode == kWithdraw ? kFirstBagCell : kFirstStoreCell);
    automaticPlacement = 0;
}

void CWarehouseMenu::ScrollBag(int step) {
    // The cells' positions and bagScroll must move by the same step, because Close subtracts
    // bagScroll to get the cells back. The thumb counts in rows: a scroll of 8 is row 2 of 4.
    for (uint8_t c = kFirstBagCell; c <= kLastBagCell && controls; ++c)
        controls[c].pieceNormal = uint16_t(controls[c].pieceNormal + step);
    bagScroll = uint8_t(bagScroll + step);
    PositionScrollThumb(kThumb, kTrackTop, kTrackBottom, uint16_t(bagScroll / kScrollRow), 4, kThumbHeight,
                        step < 0 ? 1 : 2, 1);
}

void CWarehouseMenu::OnControlClick(uint8_t control) {
    if (control >= kControlCount || !controls || controls[control].state != kControlClicked) return;
    switch (control) {
    case kClose:
    case kCancel:
        if (manager) manager->CloseMenu(kId);
        return;
    case kConfirm:
        if (mode == kDeposit) SendDeposit();
        else if (mode == kWithdraw) SendWithdraw();
        return;
    case kScrollUp:
        if (bagScroll > 0) ScrollBag(-kScrollRow);
        return;
    case kScrollDown:
        if (bagScroll < kMaxScroll) ScrollBag(kScrollRow);
        return;
    default: break;
    }
    // The page buttons have the highest control numbers, so one comparison is enough.
    if (control >= kFirstPageButton) {
        ShowPage(uint8_t(GetSlotValue(control)));
        return;
    }
    // From here on only store and bag cells are left, and a click on them matters only as the end
    // of a drag.
    if (!manager || !manager->dragActive) return;
    if (IsIconCell(control) && IsStoreCell(control)) DropOnStoreCell(control);
    else if (IsIconCell(control)) DropOnBagCell(control);
}

void CWarehouseMenu::Notice(int line) {
    if (manager && manager->scene) manager->scene->ShowNoticeLine(line);
}

// Asks for an amount and parks the drag meanwhile. The typed-amount methods later read the source
// from the saved drag, so it is saved before the live one is cancelled. Callers must have checked
// manager, which is used here unguarded.
void CWarehouseMenu::AskAmount(int promptLine, uint8_t purpose, uint8_t control) {
    const char* prompt = TextScript ? TextScript->GetLine(promptLine) : nullptr;
    ImeInput.StartWithPrompt(prompt ? prompt : "", true, kAmountLength, nullptr);
    manager->promptPurpose = purpose;
    manager->SetDragTarget(kId, control);
    manager->SaveDrag();
    manager->CancelDrag();
}

void CWarehouseMenu::DropOnStoreCell(uint8_t control) {
    // Only this window's own cells are dragged here; a drag from another window means nothing.
    const uint8_t source = manager->dragSourceWindow == kId ? manager->dragSourceControl : 0;
    // After a drag from another window source is 0, which is no cell, so both branches below are
    // skipped and the drag is just cancelled.
    const uint16_t a = GetSlotValue(source), target = GetSlotValue(control);
    if (mode == kDeposit && IsIconCell(source) && IsBagCell(source) && ListsReady()) {
        ItemSlot* item = BagEntry(a);
        ItemSlot* dropped = StoreEntry(target);
        uint16_t to = 0;
        if (item && dropped) {
            // A drop by hand takes exactly the cell it lands on, and only if that is empty; an
            // occupied cell gives 0 and nothing moves. A double click, or a drop onto stored
            // money, searches from the first place of the shown page.
            if (!automaticPlacement && dropped->itemId != ItemSlot::kMoneyId) to = dropped->itemId == 0 ? target : 0;
            else to = FindPosition(item->itemId, kStoreList, GetSlotValue(kFirstStoreCell));
        }
        ItemSlot* into = StoreEntry(to);
        if (into && item->count != 0) {
            if (item->itemId == ItemSlot::kMoneyId && StackLimit(item->itemId) >= 2) {
                // A single coin moves at once; only a larger sum needs the question.
                if (item->count > 1) {
                    AskAmount(kAskDepositLine, kDepositPurpose, control);
                    return;
                }
                link[to - 1u] = a;
                into->itemId = item->itemId;
                into->count += 1;
                item->count -= 1;
                manager->CopyItemOptions(into, item);
                if (item->count == 0) *item = ItemSlot{};
            } else {
                // Everything else moves as a whole entry. The bag position kept in link is what
                // the undo and the request go back to.
                link[to - 1u] = a;
                *into = *item;
                *item = ItemSlot{};
            }
            SetMark(kStoreList, to, kStaged);
        }
    } else if (mode == kWithdraw && IsIconCell(source) && IsBagCell(source) && ListsReady()) {
        ItemSlot* entry = BagEntry(a);
        // The undo of a withdrawal: only a staged bag entry goes back, and only to the store
        // position it came from.
        ItemSlot* back = entry && bagMarks[a - 1u] == kStaged ? StoreEntry(link[a - 1u]) : nullptr;
        if (back) {
            back->itemId = entry->itemId;
            back->durability = entry->durability;
            // Worked out before the entry is reset. With 100 coins in the bag and 50 staged the
            // entry shows 150; 50 return to the store and the entry falls back to the bag's own
            // 100.
            back->count += StagedPart(*entry, bagMap[a - 1u] ? PlayerBagSlot(bagMap[a - 1u]) : nullptr);
            manager->CopyItemOptions(back, entry);
            const ItemSlot* behind = bagMap[a - 1u] ? PlayerBagSlot(bagMap[a - 1u]) : nullptr;
            *entry = behind && behind->itemId == entry->itemId ? *behind : ItemSlot{};
            link[a - 1u] = 0;
            SetMark(kBagList, a, kNotStaged);
        }
    }
    manager->CancelDrag();
}

// The mirror of DropOnStoreCell: when depositing it undoes a staged store entry, when withdrawing
// it stages one. The bag cell dropped on does not decide the place, since FindPosition chooses it.
void CWarehouseMenu::DropOnBagCell(uint8_t control) {
    const uint8_t source = manager->dragSourceWindow == kId ? manager->dragSourceControl : 0;
    const uint16_t a = GetSlotValue(source);
    if (mode == kDeposit && IsIconCell(source) && IsStoreCell(source) && ListsReady()) {
        ItemSlot* entry = StoreEntry(a);
        // The same undo in the other direction, with receivedStore as the server's copy: 300
        // stored and 20 staged show as 320, and 20 go back to the bag.
        ItemSlot* back = entry && storeMarks[a - 1u] == kStaged ? BagEntry(link[a - 1u]) : nullptr;
        if (back) {
            back->itemId = entry->itemId;
            back->durability = entry->durability;
            back->count += StagedPart(*entry, &receivedStore[a - 1u]);
            manager->CopyItemOptions(back, entry);
            const ItemSlot& behind = receivedStore[a - 1u];
            *entry = behind.itemId == entry->itemId ? behind : ItemSlot{};
            link[a - 1u] = 0;
            SetMark(kStoreList, a, kNotStaged);
        }
    } else if (mode == kWithdraw && IsIconCell(source) && IsStoreCell(source) && ListsReady()) {
        ItemSlot* item = StoreEntry(a);
        if (item && item->count > 0) {
            const uint16_t to = FindPosition(item->itemId, kBagList, 1);
            // Withdrawals already staged are counted against the free slots: with 3 free and 3
            // staged, a fourth is refused. Money is left out of the count.
            int staged = 0;
            for (size_t j = 0; j < kBagListSize; ++j)
                if (bagList[j].itemId != ItemSlot::kMoneyId && bagMarks[j] == kStaged) ++staged;
            const uint8_t free = CountFreeBagSlots(item->itemId);
            if (free == 0 || to == 0 || staged >= free) {
                Notice(kNoRoomLine);
            } else if (StackLimit(item->itemId) == 1) {
                link[to - 1u] = a;
                bagList[to - 1u] = *item;
                *item = ItemSlot{};
                SetMark(kBagList, to, kStaged);
            } else if (item->itemId == ItemSlot::kMoneyId && ImeInput.mode == kNoTextField) {
                AskAmount(kAskWithdrawLine, kWithdrawPurpose, control);
                // AskAmount has already saved and ended the drag, so the cancel at the end is not
                // needed.
                return;
            }
        }
    }
    manager->CancelDrag();
}

// ---------------------------------------------------------------------------------------------
// Typed amounts.

void CWarehouseMenu::DepositTypedAmount(const uint32_t* amount) {
    // Works on the drag saved by AskAmount, since the live one is over when the amount arrives.
    // The lists may have gone meanwhile, so everything is checked again.
    if (!amount || !manager || !ListsReady() || manager->savedSourceWindow != kId) return;
    if (!IsBagCell(manager->savedSourceControl)) return;
    ItemSlot* item = BagEntry(GetSlotValue(manager->savedSourceControl));
    if (!item || item->itemId == 0) return;
    const uint16_t a = GetSlotValue(manager->savedSourceControl);
    if (StackLimit(item->itemId) == 1 && item->count > 1) { Notice(kOneAtATimeLine); return; }
    if (item->count < *amount) {
        if (CountFreeBagSlots(item->itemId) > 0) Notice(kNotThatManyLine);
        return;
    }
    // Added in 64 bits, because two large sums can wrap in 32: 4,000,000,000 + 500,000,000 would
    // come out as 205,032,704 and pass the ceiling.
    if (mode == kDeposit && item->itemId == ItemSlot::kMoneyId &&
        uint64_t(GetListCount(item->itemId, kStoreList)) + *amount > kMoneyCeiling) {
        Notice(kTooMuchStoredLine);
        return;
    }
    // The cell dropped on is not used: the money joins its first entry in the store or, without
    // one, takes the first empty position.
    ItemSlot* into = StoreEntry(FindPosition(item->itemId, kStoreList, 1));
    if (!into) return;
    // Turns the pointer back into a position counted from 1.
    StageAmount(kStoreList, uint16_t(into - storeList.data() + 1), item, a, *amount);
}

void CWarehouseMenu::WithdrawTypedAmount(const uint32_t* amount) {
    if (!amount || !manager || !ListsReady() || manager->savedSourceWindow != kId) return;
    if (!IsStoreCell(manager->savedSourceControl)) return;
    const uint16_t a = GetSlotValue(manager->savedSourceControl);
    ItemSlot* item = StoreEntry(a);
    if (!item || item->itemId == 0) return;
    const uint32_t limit = StackLimit(item->itemId);
    if (limit == 1 && item->count > 1) { Notice(kOneAtATimeLine); return; }
    if (item->count < *amount) {
        if (CountFreeStorePositions(item->itemId) > 0) Notice(kNotThatManyStoredLine);
        return;
    }
    // What the bag list already shows counts toward the stack limit: with a limit of 1000 and 900
    // there, 200 more are refused. The sum is 64 bits wide so that it cannot wrap.
    if (uint64_t(limit) < uint64_t(*amount) + GetListCount(item->itemId, kBagList)) {
        Notice(kTooManyLine);
        return;
    }
    const uint16_t to = FindPosition(item->itemId, kBagList, 1);
    // FindPosition gives 0 when the list has no room, and BagEntry(0) is null, so nothing is
    // staged then.
    if (BagEntry(to)) StageAmount(kBagList, to, item, a, *amount);
}

// Shifts the amount from item to position to in the named list, then records the origin and the
// mark. It checks no limits and does not compare amount with the count, so callers must have done
// both or the subtraction would wrap.
void CWarehouseMenu::StageAmount(uint8_t list, uint16_t to, ItemSlot* item, uint16_t from, uint32_t amount) {
    ItemSlot* into = list == kStoreList ? StoreEntry(to) : BagEntry(to);
    if (!into || !item || !manager) return;
    link[to - 1u] = from;
    into->itemId = item->itemId;
    into->count += amount;
    item->count -= amount;
    // The options are copied before the source can be emptied, as an emptied entry has none left
    // to give.
    manager->CopyItemOptions(into, item);
    if (item->count == 0) *item = ItemSlot{};
    SetMark(list, to, kStaged);
}

// ---------------------------------------------------------------------------------------------
// Requests and answers.

bool CWarehouseMenu::SendDeposit() {
    std::vector<uint16_t> marked;
    // Store positions count as staged only if their link leads to a bag position with a real bag
    // slot behind it, since the request names that slot.
    for (size_t i = 0; i < storeMarks.size(); ++i)
        if (storeMarks[i] == kStaged && link[i] >= 1 && link[i] <= kBagListSize && bagMap[link[i] - 1u]) marked.push_back(uint16_t(i + 1));
    // With nothing staged, confirming acts like the cancel button.
    if (marked.empty()) {
        ClickControl(kCancel);
        return false;
    }
    if (marked.size() > 0xFF) marked.resize(0xFF);   // the count is one byte
    ByteWriter out;
    out.U16(packet::kWarehouseDeposit);
    out.U8(uint8_t(marked.size()));
    for (uint16_t i : marked) {
        const uint16_t from = link[i - 1u];
        const uint8_t slot = bagMap[from - 1u];
        const ItemSlot* held = PlayerBagSlot(slot);
        // The amount is not stored anywhere: it is what the bag holds less what the working list
        // still shows, so 100 held and 60 left sends 40.
        const uint32_t had = held ? held->count : 0, left = bagList[from - 1u].count;
        out.U8(slot);
        out.U32(had > left ? had - left : 0);
        out.U8(PageOf(i));
        out.U8(PlaceOf(i));
    }
    return SendRequestOnce(out);
}

bool CWarehouseMenu::SendWithdraw() {
    std::vector<uint8_t> marked;
    // StoreEntry serves as the range check of the link; an entry whose origin is out of range is
    // not sent.
    for (uint8_t j = 1; j <= kBagListSize && ListsReady(); ++j)
        if (bagMarks[j - 1u] == kStaged && StoreEntry(link[j - 1u])) marked.push_back(j);
    if (marked.empty()) {
        ClickControl(kCancel);
        return false;
    }
    ByteWriter out;
    out.U16(packet::kWarehouseWithdraw);
    out.U8(uint8_t(marked.size()));
    for (uint8_t j : marked) {
        const uint16_t from = link[j - 1u];
        const ItemSlot& entry = bagList[j - 1u];
        const ItemSlot* held = bagMap[j - 1u] ? PlayerBagSlot(bagMap[j - 1u]) : nullptr;
        // A copy goes out, with the count cut to the withdrawn part: 150 shown over 100 held sends
        // 50. With no bag slot behind the entry the full count is sent. The working list itself
        // stays unchanged.
        ItemSlot moved = entry;
        const uint32_t had = held ? held->count : 0;
        moved.count = held ? (entry.count > had ? entry.count - had : 0) : entry.count;
        if (manager) manager->CopyItemOptions(&moved, &entry);
        out.U8(PageOf(from));
        out.U8(PlaceOf(from));
        moved.Write(out);
    }
    return SendRequestOnce(out);
}

void CWarehouseMenu::SendClose() {
    ByteWriter request;
    request.U16(packet::kWarehouseClose);
    // Sent directly and not through SendRequestOnce, so a request still waiting for its answer
    // cannot hold the close back.
    NetClient.Send(request);
}

void CWarehouseMenu::ReadStoredItems(const uint8_t* body, uint32_t length) {
    ByteReader in(body, length);
    const uint8_t pages = in.U8();
    const uint16_t n = in.U16();
    if (!in.Ok() || in.Remaining() < size_t(n) * kEntryBytes) return;   // short: dropped whole
    pageCount = uint8_t(std::clamp<int>(pages, 1, kMaxPages));           // the window has ten page buttons
    currentPage = 1;
    // Starts from empty lists, so moves staged before a new list arrives are dropped.
    AllocLists();
    if (n <= Capacity())
        for (uint16_t i = 0; i < n; ++i) {
            const uint16_t position = in.U16();
            const ItemSlot slot = ItemSlot::Read(in);
            // Positions outside the store are passed over, but their bytes have been read, so the
            // entries after them stay aligned.
            if (position >= 1 && position <= Capacity()) receivedStore[position - 1u] = slot;
        }
    ShowPage(1);
    // Must follow the filling of receivedStore: this fresh pass makes both working lists equal to
    // the server's state.
    RebuildLists(1);
    if (manager && manager->currentMenu != kId) manager->OpenMenu(kId);   // a fresh list must not close it
}

void CWarehouseMenu::ReadChangedBagSlots(const uint8_t* body, uint32_t length) {
    ByteReader in(body, length);
    const uint8_t n = in.U8();
    // The length is checked before the first write, so a short body leaves the bag untouched
    // rather than half changed.
    if (!in.Ok() || in.Remaining() < size_t(n) * kChangedBytes) return;
    for (uint8_t i = 0; i < n; ++i) {
        const uint8_t slot = in.U8();
        const ItemSlot item = ItemSlot::Read(in);
        // Goes into the player's record only; bagList follows through RebuildLists at the next
        // mouse event.
        if (ItemSlot* into = PlayerBagSlot(slot)) *into = item;
    }
}

void CWarehouseMenu::OnPacket(uint16_t type, const uint8_t* body, uint32_t length) {
    // Any packet for this window frees the guard, so another request can be sent.
    requestPending = 0;
    switch (type) {
    case packet::kWarehouseItems: ReadStoredItems(body, length); break;
    case packet::kWarehouseDeposit:
    case packet::kWarehouseWithdraw: ReadChangedBagSlots(body, length); break;
    default: break;
    }
}

// The order matters: the cells are put back with bagScroll while it still holds its value, then
// FreeLists clears it together with the lists, and the server is told last.
void CWarehouseMenu::Close() {
    openId = 0;
    // The information box may show an entry of the lists about to be freed.
    if (manager) itemMenus->infoBoxMenu.Close();
    if (controls) {
        // Scrolled by 8, the first cell holds 9 and returns to 1.
        for (uint8_t c = kFirstBagCell; c <= kLastBagCell; ++c)
            controls[c].pieceNormal = uint16_t(controls[c].pieceNormal - bagScroll);
        controls[kThumb].rect.top = ControlRects()[kThumb].top;
        controls[kThumb].rect.bottom = ControlRects()[kThumb].bottom;
    }
    FreeLists();
    SendClose();
    // FreeLists has set currentPage to 1, so this turns the store cells back to the first page for
    // the next opening.
    ShowPage(currentPage);
    // An amount question still open must not outlive the lists it refers to.
    if (ImeInput.mode != kNoTextField) ImeInput.SetActive(false, 0xFF, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Drawing.

void CWarehouseMenu::ShowHoveredSlotInfo(uint8_t control) {
    if (!manager || manager->dragActive || !(IsStoreCell(control) || IsBagCell(control))) return;
    static constexpr int32_t kStoreRowY[5] = {16, 47, 78, 109, 140}, kBagRowY[4] = {4, 34, 66, 96};
    // Clearing the lowest bit leads from a count strip to its icon cell, so both show the same
    // information.
    const uint16_t position = GetSlotValue(uint8_t(control & ~1u));
    ItemSlot* entry = nullptr;
    int32_t x = 0, y = 0;
    if (IsStoreCell(control)) {
        const int k = (control - kFirstStoreCell) / 2;
        // The box stands further left for the five left columns and shares the bag's x for the
        // five right ones.
        x = k % 10 < 5 ? ScreenWidth - 343 : ScreenWidth - 175;
        y = kStoreRowY[k / 10];
        entry = StoreEntry(position);
    } else {
        const int k = (control - kFirstBagCell) / 2;
        x = ScreenWidth - 175;
        y = kBagRowY[k / 4];
        entry = BagEntry(position);
    }
    if (!entry || entry->itemId == 0) return;
    const ItemRecord* record = RecordOf(entry->itemId);
    if (record && record->kind == kBookKind) {
        // For kind 18 the box shows what effectValues[0] names instead of the item; with 0 there,
        // no box is opened.
        if (record->effectValues[0]) itemMenus->infoBoxMenu.ShowMoogong(x, y, record->effectValues[0], 2);
        return;
    }
    itemMenus->infoBoxMenu.ShowItem(x, y, entry,
                                             GetItemPrice(position, IsStoreCell(control) ? kStoreList : kBagList));
}

// Needs controls to be set, which Draw checks at its start. Empty entries and counts of 0 draw
// nothing.
void CWarehouseMenu::DrawCell(uint8_t control, const ItemSlot* entry) {
    if (!entry || entry->itemId == 0 || entry->count == 0 || !manager) return;
    const Rect& cell = controls[control].rect;
    CInventoryMenu& inventory = itemMenus->inventoryMenu;
    auto tint = [&](uint8_t piece) {
        const Rect* src = inventory.GetPieceRect(piece);
        Surface* sheet = inventory.GetPieceSheet(piece);
        if (src && sheet) BltFastToBackBuffer(cell.left, cell.top, sheet, src, kBltFastKeyedWait);
    };
    // A result other than 0 brings the unusable tint. Both tints are drawn before the icon, so
    // they lie behind it.
    if (CanUseItem(entry) != 0) tint(CInventoryMenu::kUnusableTint);
    if (ItemHasOption3Level20(*entry)) tint(CInventoryMenu::kGlowTint);
    manager->DrawItemIcon(entry->itemId, cell.left, cell.top, BackBuffer);
    // The control after an icon cell is its count strip, which gives the place for the number.
    DrawNumber(controls[control + 1].rect, entry->count, kDigitBase, 0);
}

void CWarehouseMenu::Draw() {
    if (!controls) return;
    if (const Rect* src = GetPieceRect(0))
        if (Surface* sheet = GetPieceSheet(0)) BltFastToBackBuffer(rect.left, rect.top, sheet, src, kBltFastKeyedWait);
    for (uint8_t c = 0; c < kControlCount; ++c) DrawControl(c);
    if (hovered != kNoControl && hovered < kControlCount) {
        if (manager) manager->ShowHelpText(kHelpX, kHelpY, controls[hovered].tooltip);
        ShowHoveredSlotInfo(hovered);
    } else if (manager) {
        // With nothing hovered the information box is closed here, at each drawing, so it does not
        // stay behind when the mouse leaves.
        itemMenus->infoBoxMenu.Close();
    }
    if (ListsReady()) {
        // Steps by two to visit the icon cells only; DrawCell reaches the count strip itself.
        for (uint8_t c = kFirstStoreCell; c <= kLastStoreCell; c += 2) DrawCell(c, StoreEntry(GetSlotValue(c)));
        for (uint8_t c = kFirstBagCell; c <= kLastBagCell; c += 2) DrawCell(c, BagEntry(GetSlotValue(c)));
    }
    // Only the pages the store really has get a button, with the current one in its own look.
    for (uint8_t page = 1; page <= pageCount; ++page) {
        const uint8_t piece = uint8_t((page == currentPage ? kCurrentPagePiece : kPagePiece) + page);
        const Rect& at = controls[kFirstPageButton + page - 1].rect;
        const Rect* src = GetPieceRect(piece);
        Surface* sheet = GetPieceSheet(piece);
        if (src && sheet) BltFastToBackBuffer(at.left, at.top, sheet, src, kBltFastKeyedWait);
    }
}
