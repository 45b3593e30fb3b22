#pragma once
// The item upgrade window (window id 31). A member of the menu manager; until its own working is built
// it shows nothing and takes no input.
#include <cstdint>

#include "ui/CUIWindow.h"

class CItemUpgradeMenu : public CUIWindow {
public:
    static constexpr uint8_t kId = 31;

    CItemUpgradeMenu();
    void Open();   // writes the id into openId

    bool SendUpgrade();   // the upgrade request of the current selection; false when none went out

    uint32_t dropPending = 0;    // an item was picked for the upgrade drop
    uint32_t dropReleased = 0;   // the button was let go while it was picked
};
