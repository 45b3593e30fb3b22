#pragma once
// The non-player-character dialog and shop (window id 15). A member of the menu manager; until its own
// working is built it shows nothing and takes no input.
#include <cstdint>
#include <vector>

#include "data/ItemSlot.h"
#include "ui/CUIWindow.h"

class CNpcMenu : public CUIWindow {
public:
    static constexpr uint8_t kId = 15;

    CNpcMenu();
    void Open();   // writes the id into openId

    struct SellEntry {
        uint8_t bagSlot = 0;
        uint32_t count = 0;
    };
    bool SendSell();   // 0x715 for the listed items; false when nothing is listed
    uint32_t SellUnitPrice(const ItemSlot* slot);   // the shop's price for one of the item
    void OnBagAmountTyped(uint32_t count);     // inert until the shop is built
    void OnStoreAmountTyped(uint32_t count);   // inert until the shop is built

    uint16_t npcId = 0;
    uint8_t shopMode = 0;   // 8 buying from the store list, 9 and 10 the bag list
    std::vector<SellEntry> sellList;
};
