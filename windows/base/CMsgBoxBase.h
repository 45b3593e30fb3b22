#pragma once
// The window base of every message box and of the character screens' dialogs: a box rectangle, the
// three pieces of art (translucent backdrop, body, message image) and the kind given to the box's
// Open, which selects the art and the action. One process-wide byte names the open box.
#include <cstdint>

#include "ui/CUIWindow.h"

// 0 none, 2 confirm dialog, 3 choice box, 4 input box, 5 question box or login message, 6 message box.
extern uint8_t ModalKind;

constexpr uint8_t kModalNone = 0, kModalConfirm = 2, kModalCombo = 3, kModalInput = 4, kModalText = 5,
                  kModalOkText = 6;
constexpr uint8_t kLabelControl = 5;       // control kind of a text label or the input box's field
constexpr uint32_t kLabelColour = 0x6C8A9C;
constexpr int kCancelNoticeLine = 378;

class CMsgBoxBase : public CUIWindow {
public:
    static constexpr uint8_t kNotShown = 0xFF;   // no kind given yet

    ~CMsgBoxBase() override;

    void OnMouse(int32_t x, int32_t y, uint32_t flags) override { CUIWindow::OnMouse(x, y, flags); }
    void Draw() override;
    void Release() override;
    void OnControlDown(uint8_t) override {}   // boxes act on the release
    uint8_t HitTest(const InputPoint* p) override;

    // Blends source half-transparently onto destination at (x, y), clipped to the screen; source
    // pixels of 0 leave the destination as it was. False when the scratch surface cannot be made.
    static bool DrawTranslucent(Surface* destination, int32_t x, int32_t y, Surface* source, const Rect* sourceRect);
    void CenterOnScreen();
    bool IsClickInside();
    // Notice line 0 of the game scene, default place: what an action confirmed by the box reports.
    void ShowNotice(const char* text);
    void ShowNoticeLine(int textLine);
    const char* LabelText(uint8_t control) const;   // "" for a control the box does not have

    Rect bodySrc, shadeSrc, messageSrc;
    Rect boxRect, shadeRect, messagePos;
    uint8_t kind = kNotShown;

protected:
    // The common protocol: a release over a control of this box runs its click, unless a request is
    // pending.
    void RouteClick();
    // Cancel's notice, text-script line 378 on line 0.
    void ShowCancelNotice();
    void ClearControls();   // every control cleared, id = index
    void DrawControls();    // every control's look; a label's text is no tooltip
    void SetButton(uint8_t control, Rect at, Rect normal, Rect hover, Rect pressed, uint8_t sheet);
    void SetLabel(uint8_t control, Rect at, const char* text);   // the text cut to 80 bytes
    void ClearLabel(uint8_t control);
    void DrawLabel(uint8_t control);                             // centred, when it holds a text
    void Blit(uint8_t sheet, const Rect& source, int32_t x, int32_t y);
    void TakeSheet(uint8_t index, Surface* art);   // borrowed, keyed with colour 0
};
