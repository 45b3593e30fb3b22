#pragma once
// The window base of every message box and of the character screens' dialogs: a box rectangle, the
// three pieces of art (translucent backdrop, body, message image) and the kind given to the box's
// Open or Show, which selects the art and the action. One process-wide byte names the open box.
#include <cstdint>

#include "ui/CUIWindow.h"

// 0 none, 2 confirm dialog, 3 choice box, 4 input box, 5 question box or login message, 6 message box.
extern uint8_t ModalKind;

constexpr uint8_t kModalNone = 0, kModalConfirm = 2, kModalCombo = 3, kModalInput = 4, kModalText = 5,
                  kModalOkText = 6;

class CMsgBoxBase : public CUIWindow {
public:
    static constexpr uint8_t kNotShown = 0xFF;   // no kind given yet

    // The box body, then the controls; the backdrop is not blended yet.
    void Draw() override;
    void OnControlDown(uint8_t) override {}   // boxes act on the release
    uint8_t HitTest(const InputPoint* p) override;

protected:
    void SetButton(uint8_t control, Rect at, Rect normal, Rect hover, Rect pressed, uint8_t sheet);

public:
    Rect bodySrc, shadeSrc, messageSrc;
    Rect boxRect, shadeRect, messagePos;
    uint8_t kind = kNotShown;
};
