#pragma once
// The window base of every message box and of the character screens' dialogs: the kind given to the
// box's Open or Show selects its message and its action. The backdrop, body and message art are not
// drawn yet.
#include <cstdint>

#include "ui/CUIWindow.h"

// 0 none, 2 confirm dialog, 3 choice box, 4 input box, 5 question box or login message, 6 message box.
extern uint8_t ModalKind;

constexpr uint8_t kModalNone = 0, kModalConfirm = 2, kModalCombo = 3, kModalInput = 4, kModalText = 5,
                  kModalOkText = 6;

class CMsgBoxBase : public CUIWindow {
public:
    static constexpr uint8_t kNotShown = 0xFF;   // no kind given yet

    uint8_t kind = kNotShown;
};
