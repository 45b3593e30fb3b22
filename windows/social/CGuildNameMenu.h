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

    bool SendApply();   // false, nothing sent, while no guild name was looked up

    char lookedUpName[14] = {};
};
