// The moves of the NPC shop view between its two lists: drags, double clicks, the buy right click
// and the typed amounts, each checked against money, bag room, second-store room and stack limits.
#include <algorithm>

#include "data/CTableMgr.h"
#include "data/CTextScript.h"
#include "data/ItemPrices.h"
#include "input/CImeInput.h"
#include "windows/base/CMenuBase.h"
#include "windows/base/CMouseCursor.h"
#include "windows/items/CNpcMenu.h"
#include "world/CCharacter.h"
#include "world/CSceneLink.h"
#include "world/ItemRules.h"

namespace {

// Refusal lines.
constexpr int kNotStackableLine = 72, kStoreOutNoRoomLine = 105, kStoreInLimitLine = 108, kStoreOutTooManyLine = 110,
              kSellPromptLine = 232, kSellMoneyLimitLine = 233, kRepairMoneyLine = 234, kStoreInNoRoomLine = 235,
              kStoreInPromptLine = 236, kBuyMoneyLine = 237, kBuyNoRoomLine = 238, kBuyStackLine = 239,
              kStoreOutFeeLine = 240, kStoreOutPromptLine = 241, kSellAmountLimitLine = 250,
              kSellTooManyLine = 251, kStoreInTooManyLine = 252, kStoreOutAmountFeeLine = 253, kStoreOutStackLine = 254;
// The purpose is stored in the manager together with the saved drag, so that the amount typed
// later can be matched with the move that asked for it.
constexpr uint8_t kSellPurpose = 4, kStoreInPurpose = 5, kStoreOutPurpose = 6;
constexpr uint8_t kPromptLength = 8;
// Values for the second argument of GetFirstStackCount; anything other than 1 reads the second
// store.
constexpr uint8_t kInBag = 1, kInSecondStore = 2;

// Item ids in slots are one-based and 0 marks an empty slot, so id 1 looks up table entry 0. The
// result is null for an empty slot and must be checked before use.
const ItemRecord* RecordOf(uint16_t itemId) { return itemId ? TableMgr.FindItem(itemId - 1) : nullptr; }

// An id without a record gets limit 1, which makes the moves treat it as an item that does not
// stack.
uint32_t StackLimit(uint16_t itemId) {
    const ItemRecord* r = RecordOf(itemId);
    return r ? r->stackLimit : 1;
}

// Stacking as the moves see it: any limit but 1.
bool Stacks(uint16_t itemId) { return StackLimit(itemId) != 1; }

// The most money a player may hold, read from the stack limit of the money item. Without that
// record it is 0, so a sale with a price above 0 is refused rather than left unchecked.
uint32_t MoneyLimit() {
    const ItemRecord* r = RecordOf(ItemSlot::kMoneyId);
    return r ? r->stackLimit : 0;
}

// Subtraction that stops at 0. The totals and counts are unsigned, so 3 - 5 would otherwise wrap
// to 4294967294; here it gives 0.
uint32_t Less(uint32_t a, uint32_t b) { return a > b ? a - b : 0; }

CharacterRecord* PlayerRecord() {
    CCharacter* player = SceneLink().Player();
    return player ? &player->record : nullptr;
}

}  // namespace

// Only the first matching slot is read, so several stacks of one item are not added up. The stack
// checks below compare this single count with the limit.
uint32_t GetFirstStackCount(uint16_t itemId, uint8_t where) {
    const CharacterRecord* p = PlayerRecord();
    if (!p || itemId == 0) return 0;
    const auto& slots = where == kInBag ? p->bag : p->storage;
    for (const ItemSlot& s : slots)
        if (s.itemId == itemId) return s.count;
    return 0;
}

uint8_t CountStoreSlotsFor(uint16_t itemId) {
    const CharacterRecord* p = PlayerRecord();
    if (!p) return 0;
    // Unlike Stacks, this asks for a limit of at least 2, so an item with limit 0 counts as
    // stacking there but not here.
    const bool stacks = StackLimit(itemId) >= 2;
    uint8_t n = 0;
    for (const ItemSlot& s : p->storage)
        if (s.itemId == 0 || (stacks && s.itemId == itemId)) ++n;
    return n;
}

// Picks the row a move lands on. A row already holding a stacking item wins even over an earlier
// empty one: with row 1 taken, row 2 empty and the item in row 3, the answer is 3, or 2 if the
// item does not stack. The result 0 means no row fits, and callers must give up the move.
uint8_t CNpcMenu::FindListRow(uint16_t itemId, uint8_t list, uint8_t startRow) const {
    const bool stacks = Stacks(itemId);
    uint8_t empty = 0;
    // The search ends at row 32 although the list has 64 entries, so drops never land on the later
    // rows.
    for (uint16_t t = std::max<uint16_t>(startRow, 1); t <= 32; ++t) {
        const ItemSlot* r = Row(list, t);
        if (!r) return 0;
        if (stacks && r->itemId == itemId) return uint8_t(t);
        if (r->itemId == 0 && empty == 0) empty = uint8_t(t);
    }
    return empty;
}

// Counts the filled rows. Given an item, it leaves out rows where that item stacks, since more of
// it can join them. With two rows of other goods and one of the same stacking item, the result is
// 2; with a null item it is 3.
uint8_t CNpcMenu::CountListRows(uint8_t list, const uint16_t* itemId) const {
    uint8_t n = 0;
    for (uint16_t t = 1; t <= kRows; ++t) {
        const ItemSlot* r = Row(list, t);
        if (!r || r->itemId == 0) continue;
        if (!itemId || r->itemId != *itemId || !Stacks(r->itemId)) ++n;
    }
    return n;
}

// How many more units of the item can be bought: the stack limit less what the list and the first
// bag stack already hold. With limit 100, 30 listed and 50 in the bag, 20 are left. Items with
// limit 1 give 1, and unknown ids give 0.
uint32_t CNpcMenu::RoomForMore(uint8_t list, uint16_t itemId) const {
    const ItemRecord* r = RecordOf(itemId);
    if (!r) return 0;
    if (r->stackLimit == 1) return 1;
    uint32_t listed = 0;
    for (uint16_t t = 1; t <= kRows; ++t)
        if (const ItemSlot* s = Row(list, t); s && s->itemId == itemId) {
            // One row is enough, because FindListRow sends a stacking item to the row that already
            // holds it.
            listed = s->count;
            break;
        }
    // Never below 0: a list or bag already past the limit leaves no room.
    return Less(Less(r->stackLimit, listed), GetFirstStackCount(itemId, kInBag));
}

// ---------------------------------------------------------------------------------------------

void CNpcMenu::MoveUnit(uint8_t sourceList, uint8_t r, uint8_t targetList, uint8_t t, uint32_t amount) {
    // Moves part of a row and adds it to the target, which must be empty or hold the same item.
    // Moving 4 from a row of 10 onto a row of 3 leaves 6 and 7. Callers check that the amount is
    // no larger than the source count, because only the subtraction is clamped.
    ItemSlot* source = Row(sourceList, r);
    ItemSlot* target = Row(targetList, t);
    if (!source || !target || t == 0) return;
    // Remembers where the units came from, so that DropBackToSource can return them to the same
    // row.
    originRow[t - 1u] = r;
    target->itemId = source->itemId;
    target->durability = source->durability;
    target->count += amount;
    target->optionType = source->optionType;
    target->optionLevel = source->optionLevel;
    target->upgradeCount = source->upgradeCount;
    source->count = Less(source->count, amount);
    // An emptied row is wiped completely, since a leftover item id would make it count as filled.
    if (source->count == 0) *source = ItemSlot{};
}

// Replaces the target instead of adding to it. The copy has to come before the source is cleared.
void CNpcMenu::MoveWholeRow(uint8_t sourceList, uint8_t r, uint8_t targetList, uint8_t t) {
    ItemSlot* source = Row(sourceList, r);
    ItemSlot* target = Row(targetList, t);
    if (!source || !target) return;
    *target = *source;
    originRow[t - 1u] = r;
    *source = ItemSlot{};
}

void CNpcMenu::AskAmount(int promptLine, uint8_t purpose, uint8_t targetControl) {
    const char* prompt = TextScript ? TextScript->GetLine(promptLine) : nullptr;
    ImeInput.StartWithPrompt(prompt ? prompt : "", true, kPromptLength, nullptr);
    if (!manager) return;
    // The move is finished only after the amount is typed, so its source and target must outlive
    // the drag. The drag is saved before it is cancelled because the typed-amount handlers read
    // their row from the saved copy.
    manager->promptPurpose = purpose;
    manager->SetDragTarget(kId, targetControl);
    manager->SaveDrag();
    manager->CancelDrag();
}

// Decides by mode which way a drop goes. Buying and taking out of the store move from list 1 to
// list 2; repairing, selling and storing move from list 2 to list 1. A drop against that direction
// undoes an earlier move, and a drop within one list does nothing.
void CNpcMenu::DropRow(uint8_t sourceRow, uint8_t sourceList, uint8_t targetList, uint8_t targetControl) {
    const uint8_t mode = ShopMode();
    if (sourceList == targetList || !Row(sourceList, sourceRow)) return;
    uint8_t modeSource = 0;
    switch (mode) {
    case kBuy: case kStoreOut: modeSource = 1; break;
    case kRepair: case kSell: case kStoreIn: modeSource = 2; break;
    default: return;
    }
    if (sourceList == modeSource) DropTowardDestination(sourceRow, targetControl);
    else DropBackToSource(sourceRow);
}

void CNpcMenu::DropTowardDestination(uint8_t r, uint8_t targetControl) {
    const uint8_t mode = ShopMode();
    // The lists are numbered 1 and 2, so 3 minus one gives the other.
    const uint8_t source = mode == kBuy || mode == kStoreOut ? 1 : 2, destination = uint8_t(3 - source);
    ItemSlot* row = Row(source, r);
    if (!row || row->itemId == 0) return;
    const uint16_t item = row->itemId;
    const bool stacks = Stacks(item);
    switch (mode) {
    case kBuy: {
        const uint32_t price = ShopPrice(r, 1, 1);
        // The sum is made in 64 bits; in 32 bits a total near 4294967295 could wrap to a small
        // number and pass the check.
        if (uint64_t(total) + price > money) return Notice(kBuyMoneyLine);
        const uint8_t t = FindListRow(item, destination, 1);
        const uint8_t free = CountFreeBagSlots(item);
        if (free == 0 || free < CountListRows(destination, &item)) return Notice(kBuyNoRoomLine);
        if (t == 0) return;
        ItemSlot* cart = Row(destination, t);
        if (stacks) {
            // Bag and cart together must be below the limit before one more is added. With limit
            // 100 and 60 in the bag, a cart of 39 still accepts a unit and a cart of 40 does not.
            if (uint64_t(StackLimit(item)) <= uint64_t(GetFirstStackCount(item, kInBag)) + cart->count)
                return Notice(kBuyStackLine);
            total += price;
            originRow[t - 1u] = r;
            cart->itemId = item;
            cart->durability = row->durability;
            cart->count += 1;   // the goods row keeps its count
            cart->optionType = row->optionType;
            cart->optionLevel = row->optionLevel;
            cart->upgradeCount = row->upgradeCount;
        } else {
            total += price;
            *cart = *row;
            originRow[t - 1u] = r;
        }
        return;
    }
    case kRepair: {
        const uint32_t price = ShopPrice(r, 1, 1);
        if (uint64_t(total) + price > money) return Notice(kRepairMoneyLine);
        if (row->count == 0) return;
        // Rows 1 to 4 map to the same row in the destination, and other rows take a place from row
        // 5 on. An occupied target ends the move, so repair rows never merge.
        const uint8_t t = r <= 4 ? r : FindListRow(item, destination, 5);   // equipment rows keep their row
        if (t == 0 || Row(destination, t)->itemId != 0) return;
        total += price;
        MoveWholeRow(source, r, destination, t);
        return;
    }
    case kStoreOut: {
        if (row->count == 0) return;
        const uint8_t free = CountFreeBagSlots(item);
        // Each row already listed will need a bag slot of its own, so there must be one more free
        // than listed: 3 free slots allow a third row but not a fourth.
        if (free == 0 || free <= CountListRows(destination, nullptr)) return Notice(kStoreOutNoRoomLine);
        const uint8_t t = FindListRow(item, destination, 1);
        if (t == 0) return;
        if (stacks) {
            // A prompt cannot be opened while another text field is in use.
            if (ImeInput.mode != kNoTextField) return;
            if (row->count > 1) return AskAmount(kStoreOutPromptLine, kStoreOutPurpose, targetControl);
        }
        const uint32_t fee = StoreFee(r, 1, 1);
        if (fee > money) {
            total = 0;
            return Notice(kStoreOutFeeLine);
        }
        if (stacks && uint64_t(StackLimit(item)) < uint64_t(GetFirstStackCount(item, kInBag)) + 1)
            return Notice(kStoreOutStackLine);
        total += fee;
        MoveWholeRow(source, r, destination, t);
        return;
    }
    case kSell: {
        if (row->count == 0) return;
        const uint8_t t = FindListRow(item, destination, 1);
        if (t == 0) return;
        // A larger stack goes through the prompt, and OnBagAmountTyped then repeats the checks
        // with the typed amount.
        if (stacks && row->count > 1) return AskAmount(kSellPromptLine, kSellPurpose, targetControl);
        const uint32_t price = ShopPrice(r, 1, 1);
        // Tests the money the player would hold after the whole sale, not just this item: 900
        // held, 80 listed and a price of 30 need a limit of at least 1010.
        if (uint64_t(money) + total + price > MoneyLimit()) return Notice(kSellMoneyLimitLine);
        total += price;
        // A stacking item may land on a row that already has units. MoveUnit adds to them, whereas
        // MoveWholeRow would overwrite their count.
        if (stacks) MoveUnit(source, r, destination, t, 1);
        else MoveWholeRow(source, r, destination, t);
        return;
    }
    case kStoreIn: {
        if (row->count == 0) return;
        const uint8_t t = FindListRow(item, destination, 1);
        const uint8_t slots = CountStoreSlotsFor(item);
        if (slots == 0 || slots <= CountListRows(destination, nullptr)) return Notice(kStoreInNoRoomLine);
        if (t == 0) return;
        if (stacks && row->count > 1) return AskAmount(kStoreInPromptLine, kStoreInPurpose, targetControl);
        total += ShopPrice(r, 1, 1);
        if (stacks) MoveUnit(source, r, destination, t, 1);
        else MoveWholeRow(source, r, destination, t);
        return;
    }
    default: return;
    }
}

// Takes a row out of the destination list and lowers the total by its price or fee. A bought stack
// shrinks by one unit per drop; in the other modes the whole row returns to its origin.
void CNpcMenu::DropBackToSource(uint8_t r) {
    const uint8_t mode = ShopMode();
    const uint8_t source = mode == kBuy || mode == kStoreOut ? 1 : 2, destination = uint8_t(3 - source);
    ItemSlot* row = Row(destination, r);
    if (!row || row->itemId == 0) return;
    if (mode == kBuy) {
        total = Less(total, ShopPrice(r, 2, 1));
        if (Stacks(row->itemId) && row->count > 1) {
            row->count -= 1;
            return;
        }
        *row = ItemSlot{};
        // Nothing is handed back to list 1 here, because buying left the goods row's count
        // unchanged.
        originRow[r - 1u] = 0;
        return;
    }
    const uint8_t origin = originRow[r - 1u];
    ItemSlot* back = Row(source, origin);
    if (!back) return;   // no origin: the row stays where it is rather than vanish
    // The fee and price are worked out from the destination row, so this must come before the row
    // is cleared.
    if (mode == kStoreOut) total = Less(total, StoreFee(r, row->count, 2));
    else total = Less(total, uint32_t(std::min<uint64_t>(uint64_t(ShopPrice(r, 2, 1)) * row->count, 0xFFFFFFFFu)));
    back->itemId = row->itemId;
    back->durability = row->durability;
    // The count is added because the origin row may still hold the rest of a split stack: 6 left
    // plus 4 returned makes 10 again.
    back->count += row->count;
    back->optionType = row->optionType;
    back->optionLevel = row->optionLevel;
    back->upgradeCount = row->upgradeCount;
    *row = ItemSlot{};
    originRow[r - 1u] = 0;
}

// ---------------------------------------------------------------------------------------------
// Typed amounts: the row is the source of the drag saved before the prompt.

void CNpcMenu::OnBagAmountTyped(const uint32_t* amount) {
    // Finishes a sale or a deposit once the amount is known. Mode, window, list and row are
    // checked again, since the prompt may be answered after the shop view has changed.
    const uint8_t mode = ShopMode();
    if (!amount || *amount == 0 || !manager || (mode != kSell && mode != kStoreIn)) return;
    if (manager->savedSourceWindow != kId || ListOfControl(manager->savedSourceControl) != 2) return;
    const uint8_t r = uint8_t(GetSlotValue(manager->savedSourceControl));
    ItemSlot* row = Row(2, r);
    if (!row || row->itemId == 0) return;
    const uint16_t item = row->itemId;
    const uint32_t n = *amount;
    if (StackLimit(item) == 1 && row->count > 1) return Notice(kNotStackableLine);
    if (row->count < n) {
        if (CountFreeBagSlots(item) != 0) Notice(mode == kSell ? kSellTooManyLine : kStoreInTooManyLine);
        return;
    }
    // The product is kept in 64 bits so that a large amount cannot wrap before the limit check:
    // 70000 units at 70000 is 4900000000, more than 32 bits hold.
    const uint64_t price = mode == kSell ? uint64_t(ShopPrice(r, 1, 1)) * n : uint64_t(kStoreFeeEach) * n;
    if (mode == kSell && uint64_t(money) + total + price > MoneyLimit()) return Notice(kSellAmountLimitLine);
    // The first stack in the second store and the typed amount must fit one stack together. With
    // limit 100 and 80 stored, 20 passes and 21 is refused.
    if (mode == kStoreIn && uint64_t(GetFirstStackCount(item, kInSecondStore)) + n > StackLimit(item))
        return Notice(kStoreInLimitLine);
    const uint8_t t = FindListRow(item, 1, 1);
    if (t == 0) return;
    // The total stops at the largest 32-bit value instead of wrapping round to a small one.
    total = uint32_t(std::min<uint64_t>(uint64_t(total) + price, 0xFFFFFFFFu));
    MoveUnit(2, r, 1, t, n);
}

// The counterpart of OnBagAmountTyped for taking items out: the row comes from list 1, the units
// go to list 2, and the fee must be covered by the player's money.
void CNpcMenu::OnStoreAmountTyped(const uint32_t* amount) {
    CharacterRecord* player = Player();
    if (!amount || *amount == 0 || !manager || !player || ShopMode() != kStoreOut) return;
    if (manager->savedSourceWindow != kId || ListOfControl(manager->savedSourceControl) != 1) return;
    const uint8_t r = uint8_t(GetSlotValue(manager->savedSourceControl));
    ItemSlot* row = Row(1, r);
    if (!row || row->itemId == 0) return;
    const uint16_t item = row->itemId;
    const uint32_t n = *amount;
    // The second-store slot the row shows, not the row number.
    const uint8_t storeSlot = sourceSlot[r - 1u];
    // The slot number is one-based, and its range is tested first because it indexes the storage
    // array.
    if (StackLimit(item) == 1 && storeSlot >= 1 && storeSlot <= 32 && player->storage[storeSlot - 1u].count > 1)
        return Notice(kNotStackableLine);
    if (row->count < n) {
        if (CountStoreSlotsFor(item) != 0) Notice(kStoreOutTooManyLine);
        return;
    }
    const uint8_t t = FindListRow(item, 2, 1);
    if (t == 0) return;
    // Units already listed, the first bag stack and the typed amount share one stack limit. With
    // limit 100, 20 listed and 50 in the bag, up to 30 can be taken.
    if (uint64_t(StackLimit(item)) < uint64_t(Row(2, t)->count) + GetFirstStackCount(item, kInBag) + n)
        return Notice(kStoreOutStackLine);
    const uint32_t fee = StoreFee(r, n, 1);
    if (fee > money) return Notice(kStoreOutAmountFeeLine);
    total = uint32_t(std::min<uint64_t>(uint64_t(total) + fee, 0xFFFFFFFFu));
    MoveUnit(1, r, 2, t, n);
}

// ---------------------------------------------------------------------------------------------
// Mouse: the press starts a drag, a double click drops on the other list's first cell, the right
// click buys as many as fit and are paid for, or takes a cart row back.

void CNpcMenu::OnControlDown(uint8_t control) {
    if (view != kShopView || !manager || !controls || controls[control].state != kControlPressed) return;
    const uint8_t list = ListOfControl(control);
    // Controls that are not list cells give list 0 and so no row, which keeps buttons and scroll
    // thumbs from starting a drag.
    const ItemSlot* row = list ? Row(list, GetSlotValue(control)) : nullptr;
    if (!row || row->itemId == 0) return;
    if (manager->BeginDrag(kId, control) && manager->cursor) manager->cursor->SetDragIcon(row->itemId);
}

// Runs the same path as a drag and drop, so a double click obeys the same checks and may open the
// same amount prompt.
void CNpcMenu::OnControlDoubleClick(uint8_t control) {
    const uint8_t list = view == kShopView ? ListOfControl(control) : 0;
    const ItemSlot* row = list ? Row(list, GetSlotValue(control)) : nullptr;
    if (!row || row->itemId == 0 || !manager) {
        // Outside a filled cell the second press counts as an ordinary click, so quick clicks on
        // buttons are not lost.
        ClickControl(control);
        return;
    }
    manager->CancelDrag();
    // A drag is started even though the mouse does not move, because AskAmount saves the current
    // drag as the source of the typed amount.
    manager->BeginDrag(kId, control);
    const uint8_t target = list == 1 ? 2 : 1;
    DropRow(uint8_t(GetSlotValue(control)), list, target, target == 1 ? kFirstCell1 : kFirstCell2);
    manager->CancelDrag();
}

// Works only while buying and only for stacking items. On the cart it removes the whole row and
// its price at once, unlike a drop back, which takes one unit.
void CNpcMenu::OnControlRightClick(uint8_t control) {
    if (view != kShopView || ShopMode() != kBuy || !controls || controls[control].state == kControlDisabled) return;
    const uint8_t list = ListOfControl(control);
    const uint8_t r = uint8_t(GetSlotValue(control));
    ItemSlot* row = list ? Row(list, r) : nullptr;
    if (!row || row->itemId == 0 || !Stacks(row->itemId)) return;
    const uint16_t item = row->itemId;
    if (list == 2) {
        total = Less(total, ShopPrice(r, 2, row->count));
        *row = ItemSlot{};
        originRow[r - 1u] = 0;
        return;
    }
    uint32_t n = RoomForMore(2, item);
    if (n == 0) return Notice(kBuyStackLine);
    // As many as the money left pays for, at the unit price.
    const uint32_t unit = ShopPrice(r, 1, 1);
    // Cuts the amount to what the remaining money covers: 1000 held, 400 listed and a unit price
    // of 70 pay for 600 / 70 = 8. A price of 0 is kept out of the division and leaves the amount
    // limited by stack room alone.
    if (total > money) n = 0;
    else if (unit != 0) n = std::min<uint32_t>(n, (money - total) / unit);
    if (n == 0) return Notice(kBuyMoneyLine);
    const uint8_t free = CountFreeBagSlots(item);
    if (free == 0 || free < CountListRows(2, &item)) return Notice(kBuyNoRoomLine);
    const uint8_t t = FindListRow(item, 2, 1);
    if (t == 0) return;
    // Changed only after every refusal has been passed, so a rejected click leaves total and cart
    // as they were.
    total = uint32_t(std::min<uint64_t>(uint64_t(total) + ShopPrice(r, 1, n), 0xFFFFFFFFu));
    ItemSlot* cart = Row(2, t);
    originRow[t - 1u] = r;
    cart->itemId = item;
    cart->durability = row->durability;
    cart->optionType = row->optionType;
    cart->optionLevel = row->optionLevel;
    cart->upgradeCount = row->upgradeCount;
    // Added rather than assigned, since the chosen row may already hold units of this item.
    cart->count += n;
}
