#pragma once
// The chat window with its channels and the chat line (window id 2). A member of the menu manager;
// until its own working is built it shows nothing and takes no input.
#include <cstdint>

#include "ui/CUIWindow.h"

class CChatWindow : public CUIWindow {
public:
    static constexpr uint8_t kId = 2;

    CChatWindow();
    // Channel 1..6 with mode 1 toggling, 2 keeping; nothing until the chat window is built.
    void SelectChannel(uint8_t channel, uint8_t mode);
};
