#pragma once
// The one-button message dialog of the character screens: one of eight fixed messages, drawn as an
// image of the menu art. Until its drawing and mouse handling are built it only records the kind it
// was asked to show.
#include <cstdint>

#include "ui/CUIWindow.h"

class CLoginMessageDialog : public CUIWindow {
public:
    static constexpr uint8_t kNotShown = 0xFF;

    void Show(uint8_t messageKind) { kind = messageKind; }

    uint8_t kind = kNotShown;   // the message last shown, 0..7
};
