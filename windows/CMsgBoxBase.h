#pragma once
// The window base of every message box and of the character screens' dialogs: the kind given to the
// box's Open or Show selects its message and its action. The backdrop, body and message art are not
// drawn yet.
#include <cstdint>

#include "ui/CUIWindow.h"

class CMsgBoxBase : public CUIWindow {
public:
    static constexpr uint8_t kNotShown = 0xFF;   // no kind given yet

    uint8_t kind = kNotShown;
};
