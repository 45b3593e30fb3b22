#pragma once
// The party window (window id 22). A member of the menu manager; until its own working is built it
// shows nothing and takes no input.
#include <cstdint>

#include "ui/CUIWindow.h"

class CPartyMenu : public CUIWindow {
public:
    static constexpr uint8_t kId = 22;

    CPartyMenu();
    void Open();   // writes the id into openId
};
