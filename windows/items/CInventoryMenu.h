#pragma once
// The inventory and equipment window (window id 10). A member of the menu manager; until its own
// working is built it shows nothing and takes no input.
#include <cstdint>

#include "data/ItemSlot.h"
#include "ui/CUIWindow.h"
#include "windows/items/ItemRules.h"

class CInventoryMenu : public CUIWindow {
public:
    static constexpr uint8_t kId = 10;

    CInventoryMenu();
    void Open();   // writes the id into openId

    static constexpr uint8_t kBag = 1, kEquipment = 2;
    static constexpr uint8_t kFirstBagControl = 10, kLastBagControl = 25;

    ItemSlot* GetSlot(uint8_t index, uint8_t slotKind);   // null outside the bag or the equipment
    // Takes amount off bag slot value v (1-based) and, in game, sends the discard 0x720.
    void DiscardItem(uint16_t bagSlot, uint32_t amount);
    void UseItemRequiringMoogong(uint8_t bagSlot, ItemSlot* item);
    int32_t FindExtraMoogongForBook(const ItemSlot* item);   // the 1-based skill; -1 none matches, -2 none held
    // The flash of the slot the upgrade window names; its end shows the upgrade's result.
    void StartSlotAnimation(float stepTime);
};

// Uses a bag item; the inventory's own checks come with its working.
void UseBagItem(CInventoryMenu* inventory, uint16_t bagSlot, ItemSlot* item);