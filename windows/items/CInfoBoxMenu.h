#pragma once
// The item and martial-skill information box (window id 19). A member of the menu manager; until its
// own working is built it shows nothing and takes no input.
#include <cstdint>

#include "ui/CUIWindow.h"

class CInfoBoxMenu : public CUIWindow {
public:
    static constexpr uint8_t kId = 19;

    CInfoBoxMenu();
    void Open();   // writes the id into openId
};
