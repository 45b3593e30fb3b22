#pragma once
// The status window (window id 11). A member of the menu manager; until its own working is built it
// shows nothing and takes no input.
#include <cstdint>

#include "ui/CUIWindow.h"

class CStatusMenu : public CUIWindow {
public:
    static constexpr uint8_t kId = 11;

    CStatusMenu();
    void Open();   // writes the id into openId
};
