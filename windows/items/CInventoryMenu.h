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

    // For the quick-slot bar. Kind 2: the equipment control 1..9 whose slot value equals *slot + 1;
    // kind 1: the bag control showing bag slot *slot; 0 when none.
    uint8_t ControlOfSlot(const uint8_t* slot, uint8_t slotKind);
    // Kind 1: the bag control showing the first empty bag slot (0 when the bag is full); kind 2: 0.
    uint8_t FirstFreeBagControl(uint8_t slotKind);
    void ResetBagScroll();
    // The equip request for bag slot value bagSlot onto equipment control 1..9.
    void EquipFromBag(uint8_t bagSlot, uint8_t equipmentControl);
};

// Uses a bag item; the inventory's own checks come with its working.
void UseBagItem(CInventoryMenu* inventory, uint16_t bagSlot, ItemSlot* item);