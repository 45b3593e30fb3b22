#pragma once
// The player-to-player trade window (window id 20). A member of the menu manager; until its own
// working is built it shows nothing and takes no input.
#include <cstdint>

#include "ui/CUIWindow.h"

class CTradeMenu : public CUIWindow {
public:
    static constexpr uint8_t kId = 20;

    CTradeMenu();
    void Open();   // writes the id into openId
};
