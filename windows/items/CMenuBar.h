#pragma once
// The menu bar with its hotkeys (window id 3). A member of the menu manager; until its own working is
// built it shows nothing and takes no input.
#include <cstdint>

#include "ui/CUIWindow.h"

class CMenuBar : public CUIWindow {
public:
    static constexpr uint8_t kId = 3;

    CMenuBar();
};
