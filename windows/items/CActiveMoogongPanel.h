#pragma once
// The active martial-skill panel of the HUD (window id 4). A member of the menu manager; until its own
// working is built it shows nothing and takes no input.
#include <cstdint>

#include "ui/CUIWindow.h"

class CActiveMoogongPanel : public CUIWindow {
public:
    static constexpr uint8_t kId = 4;

    CActiveMoogongPanel();
};
