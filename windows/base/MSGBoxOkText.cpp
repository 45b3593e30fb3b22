/*
 * Runs a modal message box with a single OK button, its wording cut from a menu sheet by kind.
 * Open picks the picture, the label and, for two kinds, a countdown. OnMouse then serves both
 * clicks and the countdown, and both end in OnControlClick, which runs OkAction and closes the
 * box.
 */
#include "windows/base/MSGBoxOkText.h"

#include "data/CResourceCache.h"
#include "gfx/BackBufferDraw.h"
#include "platform/FrameTime.h"
#include "windows/base/CMenuBase.h"
#include "windows/base/SaveLastPlayerAndQuit.h"

namespace {

// Row 0 is a real message here, so valid kinds run from 0 to kLastKind.
struct OkKind {
    Rect message;
    int32_t x, y;
};

// The message of each kind on its sheet (kinds 10 to 20 on sheet 1) and where it is shown.
const OkKind kKinds[MSGBoxOkText::kLastKind + 1] = {
    {{166, 239, 386, 258}, 235, 147}, {{166, 260, 386, 279}, 215, 146}, {{166, 281, 386, 300}, 228, 147},
    {{166, 322, 416, 341}, 201, 147}, {{166, 343, 416, 362}, 209, 146}, {{166, 364, 386, 398}, 213, 148},
    {{166, 400, 386, 434}, 230, 147}, {{166, 451, 454, 470}, 176, 153}, {{1, 81, 269, 115}, 184, 147},
    {{1, 15, 268, 62}, 185, 141},     {{313, 13, 601, 32}, 176, 153},   {{313, 33, 601, 52}, 176, 153},
    {{313, 53, 601, 72}, 176, 153},   {{313, 73, 601, 92}, 176, 153},   {{3, 11, 271, 45}, 184, 147},
    {{3, 46, 271, 80}, 184, 147},     {{3, 278, 271, 312}, 184, 147},   {{3, 81, 271, 115}, 184, 147},
    {{3, 243, 271, 277}, 184, 147},   {{313, 93, 601, 112}, 176, 153},  {{3, 331, 291, 350}, 176, 153},
};

constexpr float kAutoOkSeconds = 10.0f;

}  // namespace

platform::text::Font MSGBoxOkText::Create() {
    platform::text::Font f = CUIWindow::Create();
    TakeSheet(0, ResourceCache.GetGameMenuImage(kOkImage));
    TakeSheet(1, ResourceCache.GetGameMenuImage(kItemImage));
    LayOutControls();
    return f;
}

void MSGBoxOkText::LayOutControls() {
    bodySrc = boxRect = {165, 130, 475, 222};
    messageSrc = shadeSrc = messagePos = shadeRect = {};
    ClearControls();
    SetButton(0, {291, 195, 350, 212}, {}, {507, 130, 566, 147}, {507, 163, 566, 180}, 0);
    SetLabel(1, {}, nullptr);
}

void MSGBoxOkText::Open(uint8_t boxKind, const char* text) {
    kind = boxKind;
    ModalKind = kModalOkText;
    requestPending = 0;
    ClearLabel(1);
    if (boxKind <= kLastKind) {
        messageSrc = kKinds[boxKind].message;
        messagePos = {kKinds[boxKind].x, kKinds[boxKind].y, kKinds[boxKind].x, kKinds[boxKind].y};
        if (boxKind == 4) SetLabel(1, {190, 149, 265, 164}, text);
        if (boxKind == 6) SetLabel(1, {209, 150, 284, 165}, text);
        // The countdown restarts at the full time on every opening of these kinds, whatever an
        // earlier one left over.
        if (boxKind == 8 || boxKind == 9) autoOkTimer = kAutoOkSeconds;
    }
    CenterOnScreen();
}

void MSGBoxOkText::OnMouse(int32_t x, int32_t y, uint32_t flags) {
    CMsgBoxBase::OnMouse(x, y, flags);
    RouteClick();
    // The countdown comes after the click, so an OK pressed in this pass is not followed by a
    // second one.
    TickAutoOk();
}

void MSGBoxOkText::TickAutoOk() {
    if (kind != 8 && kind != 9) return;
    if (ModalKind != kModalOkText) return;   // a click this pass has closed it already
    // Time passes only when OnMouse is called, so the box needs a call each frame: at 0.02 s a
    // frame, OK is pressed after about 500 calls. It goes through the button, so it takes the same
    // path as a click.
    autoOkTimer -= FrameSeconds;
    if (autoOkTimer <= 0) ClickControl(0);
}

void MSGBoxOkText::OnControlClick(uint8_t control) {
    if (control != 0 || control >= controlCount || !controls || controls[0].state != kControlClicked) return;
    OkAction();
    ModalKind = kModalNone;
}

bool MSGBoxOkText::OkAction() {
    // A missing manager is passed on as a null scene, which still quits but saves nothing.
    if (kind == 8 || kind == 9) SaveLastPlayerAndQuit(manager ? manager->scene : nullptr);
    return true;
}

void MSGBoxOkText::Draw() {
    // Body and message come from the same sheet, so kinds 10 to 20 draw their frame from sheet 1
    // as well.
    uint8_t sheet = kind >= 10 && kind <= kLastKind ? 1 : 0;
    Blit(sheet, bodySrc, boxRect.left, boxRect.top);
    DrawControls();
    Blit(sheet, messageSrc, messagePos.left, messagePos.top);
    DrawLabel(1);
}
