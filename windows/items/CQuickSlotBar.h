#pragma once
// The quick-slot bar (window id 1). A member of the menu manager; until its own working is built it
// shows nothing and takes no input.
#include <array>
#include <cstdint>
#include <vector>

#include "data/ItemSlot.h"
#include "ui/CUIWindow.h"

class CQuickSlotBar : public CUIWindow {
public:
    static constexpr uint8_t kId = 1;

    CQuickSlotBar();

    // Even controls 2 to 16 name entries control / 2 - 1 of the shown page; -1 for the others.
    int32_t EntryFromControl(uint8_t control) const;
    void ClearEntry(int32_t entry);   // an entry outside the list is ignored
    void UseEntry(int32_t entry);     // the hotkeys' use of an entry; nothing until the bar is built
    // Re-point the item entries after the server moved items; both run before the new slots are
    // written into the character record, which still holds the old ones.
    void FollowBagMoves(const ItemSlot* newBag, int bagCount, const ItemSlot* oldBag, int oldCount);
    void FollowEquipSwap(const ItemSlot* newEquipment, int equipmentCount, const ItemSlot* newBag, int bagCount);

    uint8_t page = 0;
    std::vector<std::array<uint8_t, 4>> entries;   // as the server's list gave them
};
