#pragma once
// The extra martial-skill window (window id 29). A member of the menu manager; until its own working
// is built it shows nothing and takes no input.
#include <cstdint>

#include "ui/CUIWindow.h"

class CMoogongExMenu : public CUIWindow {
public:
    static constexpr uint8_t kId = 29;

    CMoogongExMenu();
    void Open();   // writes the id into openId
};
