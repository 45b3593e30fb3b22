#include "windows/base/CLoginMessageDialog.h"

#include "data/CResourceCache.h"
#include "gfx/BackBufferDraw.h"
#include "windows/base/LoginDialogLayout.h"

namespace {

struct MessageArt {
    Rect source;
    Rect position;   // only the top-left corner is used
};

const MessageArt kMessages[CLoginMessageDialog::kKindCount] = {
    {{16, 251, 289, 269}, {172, 199, 445, 217}},    // 0 an empty name
    {{27, 337, 300, 355}, {172, 199, 445, 217}},    // 1 the name is free
    {{329, 306, 602, 324}, {172, 199, 445, 217}},   // 2 refused: the name or the slot is taken
    {{329, 266, 602, 284}, {172, 199, 445, 217}},   // 3 the character was deleted
    {{329, 326, 602, 344}, {172, 199, 445, 217}},   // 4 any other refusal
    {{16, 231, 289, 249}, {172, 199, 445, 217}},    // 5 a name of the wrong length or characters
    {{27, 297, 300, 315}, {172, 199, 445, 217}},    // 6 start with an empty slot
    {{13, 16, 296, 52}, {169, 188, 452, 224}},      // 7 the delete check word was wrong
};

constexpr int kExternSheets[] = {2, 5, 0};

}  // namespace

CLoginMessageDialog::CLoginMessageDialog() { controlCount = 1; }

platform::text::Font CLoginMessageDialog::Create() {
    platform::text::Font f = CMsgBoxBase::Create();
    for (int i = 0; i < 3; ++i) {
        sheets[i] = ResourceCache.GetExternMenuImage(kExternSheets[i]);
        if (sheets[i]) SetSurfaceColorKey(sheets[i], 0);
    }
    login_dialog::LayOut(*this);
    SetButton(0, {286, 236, 331, 253}, login_dialog::kOkNormal, login_dialog::kOkHover, login_dialog::kOkPressed, 0);
    return f;
}

void CLoginMessageDialog::Show(uint8_t messageKind) {
    kind = messageKind;
    ModalKind = kModalText;
    if (messageKind >= kKindCount) return;
    messageSrc = kMessages[messageKind].source;
    messagePos = kMessages[messageKind].position;
}

void CLoginMessageDialog::OnMouse(int32_t x, int32_t y, uint32_t flags) {
    CMsgBoxBase::OnMouse(x, y, flags);
    if (hovered != kNoControl) OnControlClick(hovered);
}

void CLoginMessageDialog::OnControlClick(uint8_t control) {
    if (control == 0 && controls && controls[0].state == kControlClicked) ModalKind = kModalNone;
}

void CLoginMessageDialog::Draw() {
    CMsgBoxBase::Draw();
    const uint8_t sheet = kind == 1 || kind == 6 ? 1 : 2;
    BltFastToBackBuffer(messagePos.left, messagePos.top, sheets[sheet], &messageSrc, kBltFastKeyedWait);
}
