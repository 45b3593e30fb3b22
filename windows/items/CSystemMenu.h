#pragma once
// The system window and the game options (window id 14). A member of the menu manager; until its own
// working is built it shows nothing and takes no input.
#include <cstdint>

#include "ui/CUIWindow.h"

class CSystemMenu : public CUIWindow {
public:
    static constexpr uint8_t kId = 14;

    CSystemMenu();
    void Open();   // writes the id into openId
};
