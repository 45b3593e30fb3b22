#pragma once
// The two-button confirm dialog: one of four fixed questions whose OK runs the action of its kind
// (delete the selected character, quit). Until its drawing and actions are built it only records the
// kind it was asked to show.
#include <cstdint>

#include "ui/CUIWindow.h"

class CConfirmDialog : public CUIWindow {
public:
    static constexpr uint8_t kNotShown = 0xFF;

    void Show(uint8_t questionKind) { kind = questionKind; }

    uint8_t kind = kNotShown;   // the question last shown, 0..3
};
