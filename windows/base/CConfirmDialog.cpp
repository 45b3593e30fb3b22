/*
 * Runs a modal question from opening to answer. Create loads four sheets and places the two
 * buttons, then Show picks the question's rectangles and sets the shared ModalKind. The base
 * OnMouse runs first, then the hovered control goes to OnControlClick: OK calls OnOk, whose result
 * decides whether ModalKind is cleared, and cancel clears it directly. Draw paints the base box
 * first and the question over it.
 */
#include "windows/base/CConfirmDialog.h"

#include <cstring>
#include <string>

#include "data/CResourceCache.h"
#include "gfx/BackBufferDraw.h"
#include "gfx/CGraphicsDevice.h"
#include "net/CNetClient.h"
#include "net/PacketTypes.h"
#include "platform/ByteWriter.h"
#include "platform/MessageQueue.h"
#include "windows/base/CMenuBase.h"
#include "windows/base/LoginDialogLayout.h"

namespace {

struct QuestionArt {
    Rect source;
    Rect position;   // only the top-left corner is used
};

const QuestionArt kQuestions[CConfirmDialog::kKindCount] = {
    {{329, 286, 602, 304}, {172, 199, 445, 217}},   // 0 delete
    {{27, 318, 300, 335}, {172, 199, 445, 216}},    // 1 quit
    {{}, {}},                                       // 2 the body carries the question
    {{133, 369, 441, 415}, {155, 186, 463, 232}},   // 3 delete, after the check word
};

constexpr size_t kNameField = 14;

}  // namespace

CConfirmDialog::CConfirmDialog() { controlCount = 2; }

platform::text::Font CConfirmDialog::Create() {
    platform::text::Font f = CMsgBoxBase::Create();
    // DrawText picks from these by index, so the order here and its switch must change together.
    sheets[0] = ResourceCache.GetExternMenuImage(2);
    sheets[1] = ResourceCache.GetExternMenuImage(5);
    sheets[2] = ResourceCache.GetGameMenuImage(12);
    sheets[3] = ResourceCache.GetExternMenuImage(0);
    for (int i = 0; i < 4; ++i)
        if (sheets[i]) SetSurfaceColorKey(sheets[i], 0);
    login_dialog::LayOut(*this);
    SetButton(0, {261, 236, 306, 253}, login_dialog::kOkNormal, login_dialog::kOkHover, login_dialog::kOkPressed, 0);
    SetButton(1, {314, 236, 359, 253}, {579, 298, 624, 315}, {567, 42, 612, 60}, {567, 61, 612, 79}, 0);
    return f;
}

void CConfirmDialog::Show(uint8_t questionKind) {
    kind = questionKind;
    ModalKind = kModalConfirm;
    requestPending = 0;   // a delete answer that never came must not leave the buttons dead
    // A kind past the table has changed kind and ModalKind by now but keeps the old rectangles;
    // DrawText skips it and OnOk returns false, so cancel is what closes it.
    if (questionKind >= kKindCount) return;
    messageSrc = kQuestions[questionKind].source;
    messagePos = kQuestions[questionKind].position;
    if (questionKind != kWorldQuitKind) return;

    // The in-world question: a smaller body, centred, whose buttons show only when hovered.
    shadeSrc = shadeRect = Rect{};
    bodySrc = {24, 375, 254, 438};
    boxRect = {205, 147, 435, 210};
    // Centred across the screen only: the width is 230, so on a screen 800 wide the box runs from
    // 285 to 515. The buttons follow its left edge but have fixed heights.
    const int32_t w = boxRect.right - boxRect.left;
    boxRect.left = ScreenWidth / 2 - w / 2;
    boxRect.right = ScreenWidth / 2 + w / 2;
    SetButton(0, {boxRect.left + 67, 178, boxRect.left + 110, 196}, {}, {26, 330, 69, 348}, {25, 291, 68, 309}, 2);
    SetButton(1, {boxRect.left + 120, 178, boxRect.left + 163, 196}, {}, {70, 330, 113, 348}, {69, 291, 112, 309}, 2);
}

void CConfirmDialog::OnMouse(int32_t x, int32_t y, uint32_t flags) {
    CMsgBoxBase::OnMouse(x, y, flags);
    // A pending request blocks both buttons, cancel included, since the check stands before the
    // click is handed on.
    if (hovered != kNoControl && !requestPending) OnControlClick(hovered);
}

void CConfirmDialog::OnControlClick(uint8_t control) {
    // Hovering alone is not enough: the control must be in the clicked state.
    if (control >= controlCount || !controls || controls[control].state != kControlClicked) return;
    if (control == 0) {
        if (OnOk()) ModalKind = kModalNone;
    } else if (control == 1) {
        ModalKind = kModalNone;
    }
}

bool CConfirmDialog::OnOk() {
    switch (kind) {
    case kDeleteAnyKind:
    case kDeleteKind: {
        auto* target = static_cast<CDeleteTarget*>(owner);
        if (!target) return true;   // nothing to delete: the question just closes
        const int16_t slot = target->DeleteSlot();
        const char* name = target->DeleteName(slot);
        // The order of writes is the wire layout: 2 + 4 + 2 + 14 bytes make the 22 of
        // kDeleteRequestSize.
        ByteWriter w;
        w.U16(packet::kDeleteCharacterRequest);
        w.U32(LoginTicket);
        w.I16(slot);
        // Always terminated: a name that fills its field loses its last byte.
        w.FixedString(name ? std::string(name, strnlen(name, kNameField - 1)) : std::string(), kNameField);
        // The target is told only when SendRequestOnce reports success; the dialog closes either
        // way.
        if (SendRequestOnce(w)) target->OnDeleteSent(slot);
        return true;
    }
    case kQuitKind:
        platform::messagequeue::PostQuitMessage(0);
        // False leaves ModalKind set, so the question stays up while the quit message is handled.
        return false;
    case kWorldQuitKind:
        // Stays open until the server's answer ends the game.
        if (manager) manager->RequestWorldQuit();
        return false;
    default:
        return false;
    }
}

void CConfirmDialog::Draw() {
    CMsgBoxBase::Draw();
    DrawText();
}

void CConfirmDialog::DrawText() {
    uint8_t sheet;
    switch (kind) {
    case kDeleteAnyKind:
    case kWorldQuitKind: sheet = 3; break;
    case kQuitKind: sheet = 1; break;
    case kDeleteKind: sheet = 0; break;
    default: return;
    }
    BltFastToBackBuffer(messagePos.left, messagePos.top, sheets[sheet], &messageSrc, kBltFastKeyedWait);
}
