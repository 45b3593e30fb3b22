#pragma once
// The gauge panel shown in place of the active martial-skill panel (window id 5). A member of the menu
// manager; until its own working is built it shows nothing and takes no input.
#include <cstdint>

#include "ui/CUIWindow.h"

class CGaugePanel : public CUIWindow {
public:
    static constexpr uint8_t kId = 5;

    CGaugePanel();
};
