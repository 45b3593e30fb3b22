#include "windows/items/CQuickSlotBar.h"

CQuickSlotBar::CQuickSlotBar() {
    openId = kId;
    controlCount = 18;
    pieceCount = 18;
}

int32_t CQuickSlotBar::EntryFromControl(uint8_t control) const {
    if (control < 2 || control > 16 || control % 2 != 0) return -1;
    return control / 2 - 1 + page * 8;
}

void CQuickSlotBar::UseEntry(int32_t) {}

void CQuickSlotBar::ClearEntry(int32_t entry) {
    if (entry < 0 || size_t(entry) >= entries.size()) return;
    entries[size_t(entry)] = {};
}

void CQuickSlotBar::FollowBagMoves(const ItemSlot*, int, const ItemSlot*, int) {}

void CQuickSlotBar::FollowEquipSwap(const ItemSlot*, int, const ItemSlot*, int) {}
