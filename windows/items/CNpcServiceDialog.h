#pragma once
// The non-player-character service dialog (window id 30). A member of the menu manager; until its own
// working is built it shows nothing and takes no input.
#include <cstdint>

#include "ui/CUIWindow.h"

class CNpcServiceDialog : public CUIWindow {
public:
    static constexpr uint8_t kId = 30;

    CNpcServiceDialog();
    void Open();   // writes the id into openId

    uint16_t service = 0x104;   // 0x101 or 0x104; set by the NPC dialog before it asks
};
