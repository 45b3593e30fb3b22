#pragma once
// The guild name dialog (window id 26). A member of the menu manager; until its own working is built
// it shows nothing and takes no input.
#include <cstdint>

#include "ui/CUIWindow.h"

class CGuildNameMenu : public CUIWindow {
public:
    static constexpr uint8_t kId = 26;

    CGuildNameMenu();
    void Open();   // writes the id into openId

    uint8_t purpose = 0;   // 0xF6 create, 0xF8 look up and apply; set by the NPC dialog

    bool SendApply();   // false, nothing sent, while no guild name was looked up

    char lookedUpName[14] = {};
};
