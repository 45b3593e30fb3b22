#pragma once
// The item upgrade window (window id 31). A member of the menu manager; until its own working is built
// it shows nothing and takes no input.
#include <cstdint>

#include "data/ItemSlot.h"
#include "ui/CUIWindow.h"

class CItemUpgradeMenu : public CUIWindow {
public:
    static constexpr uint8_t kId = 31;

    CItemUpgradeMenu();
    void Open();   // writes the id into openId

    bool SendUpgrade();   // the upgrade request of the current selection; false when none went out

    uint32_t dropPending = 0;    // an item was picked for the upgrade drop
    uint32_t dropReleased = 0;   // the button was let go while it was picked

    // What the inventory records for the upgrade: the stone's mode and bag slot, then the item dropped on.
    void ShowResult();        // when the inventory's flash of the upgraded slot ends
    uint32_t mode = 0;        // 1 add an option, 2 raise one; 0 closed
    ItemSlot* item = nullptr;
    uint8_t container = 0;    // 0 equipment, 1 bag
    uint8_t stoneSlot = 0;
    uint8_t itemSlot = 0;
};

// The checks of an item before the window opens on it.
uint8_t CountItemOptions(const ItemSlot* item);
uint8_t CountValidItemOptions(const ItemSlot* item);
uint8_t ItemOptionsAtMax(const ItemSlot* item);
