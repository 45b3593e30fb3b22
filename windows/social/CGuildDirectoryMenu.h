#pragma once
// The guild directory (window id 27). A member of the menu manager; until its own working is built it
// shows nothing and takes no input.
#include <cstdint>

#include "ui/CUIWindow.h"

class CGuildDirectoryMenu : public CUIWindow {
public:
    static constexpr uint8_t kId = 27;

    CGuildDirectoryMenu();
    void Open();   // writes the id into openId
};
