#pragma once
// The active martial-skill panel of the HUD (window id 4). A member of the menu manager; until its own
// working is built it shows nothing and takes no input.
#include <cstdint>

#include "ui/CUIWindow.h"

class CActiveMoogongPanel : public CUIWindow {
public:
    static constexpr uint8_t kId = 4;

    CActiveMoogongPanel();
    // Active slot `slot` (0 or 1) := position (skill slot + 1, 0 none); nothing until the panel is built.
    void SetActiveMoogong(uint8_t position, uint8_t slot);
};
