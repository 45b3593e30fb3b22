#pragma once
// The help book (window id 18). A member of the menu manager; until its own working is built it shows
// nothing and takes no input.
#include <cstdint>

#include "ui/CUIWindow.h"

class CHelpMenu : public CUIWindow {
public:
    static constexpr uint8_t kId = 18;

    CHelpMenu();
    void Open();   // writes the id into openId
};
