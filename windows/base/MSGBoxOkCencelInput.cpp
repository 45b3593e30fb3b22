/*
 * Runs a box with one text field, whose typing is done by the shared ImeInput. A click on the
 * field starts entry, each OnMouse call copies the typed text into enteredText, and a click on OK
 * or Cancel ends entry. From then on Draw shows the copy instead of the live text. For the delete
 * check, OK sends the copy to the server and the box stays open with requestPending set, which
 * leaves Cancel as the only control that responds.
 */
#include "windows/base/MSGBoxOkCencelInput.h"

#include <cstring>
#include <string>

#include "data/CResourceCache.h"
#include "gfx/BackBufferDraw.h"
#include "gfx/CGraphicsDevice.h"
#include "input/CImeInput.h"
#include "net/CNetClient.h"
#include "net/PacketTypes.h"
#include "platform/ByteWriter.h"

namespace {

// Controls 0 and 1 are OK and Cancel.
constexpr uint8_t kFieldControl = 2;

}  // namespace

platform::text::Font MSGBoxOkCencelInput::Create() {
    platform::text::Font f = CUIWindow::Create();
    TakeSheet(0, ResourceCache.GetGameMenuImage(kArtImage));
    TakeSheet(1, ResourceCache.GetExternMenuImage(kDeleteCheckImage));
    LayOutControls();
    return f;
}

void MSGBoxOkCencelInput::LayOutControls() {
    bodySrc = boxRect = {165, 130, 475, 222};
    shadeSrc = messageSrc = shadeRect = messagePos = {};
    ClearControls();
    SetButton(0, {320, 196, 377, 211}, {}, {12, 15, 69, 30}, {12, 44, 69, 59}, 0);
    SetButton(1, {383, 196, 440, 211}, {}, {86, 15, 143, 30}, {86, 44, 143, 59}, 0);
    SetButton(kFieldControl, {210, 197, 306, 210}, {}, {}, {}, 0);
    // SetButton does not set the kind, so the field is marked as a label afterwards; Open does the
    // same when it places the field anew.
    if (controls) controls[kFieldControl].kind = kLabelControl;
}

void MSGBoxOkCencelInput::Open(uint8_t boxKind) {
    kind = boxKind;
    ModalKind = kModalInput;
    requestPending = 0;
    textTaken = 0;
    std::memset(enteredText, 0, sizeof enteredText);
    if (boxKind == 0) {
        messageSrc = {438, 379, 581, 397};
        messagePos = {253, 148, 253, 148};
    } else if (boxKind == 1) {
        messageSrc = {438, 418, 581, 436};
        messagePos = {253, 148, 253, 148};
    } else if (boxKind == kDeleteCheck) {
        bodySrc = {132, 178, 487, 264};
        boxRect = {133, 179, 486, 263};
        shadeSrc = {20, 15, 373, 99};
        // Draw takes only the left and top of shadeRect and messagePos, so both hold a point and
        // the size comes from the source rectangle.
        shadeRect = {133, 179, 133, 179};
        messageSrc = {133, 294, 441, 340};
        messagePos = {155, 186, 155, 186};
        const Rect field{200, 141, 365, 158};
        SetButton(kFieldControl, {173, 236, 338, 253}, field, field, field, 1);
        if (controls) controls[kFieldControl].kind = kLabelControl;
        SetButton(0, {345, 236, 390, 253}, {372, 141, 417, 158}, {494, 43, 539, 61}, {494, 62, 539, 80}, 1);
        SetButton(1, {395, 236, 440, 253}, {422, 141, 467, 158}, {567, 42, 612, 60}, {567, 61, 612, 79}, 1);
    }
}

// The limit handed to ImeInput when entry starts.
uint8_t MSGBoxOkCencelInput::GetMaxLength() const {
    if (kind == 0 || kind == 1 || kind == 3) return 10;
    return kind == kDeleteCheck ? 7 : 0;
}

InputPoint MSGBoxOkCencelInput::GetFieldPos() const {
    if ((kind == 0 || kind == 1 || kind == 3) && controls)
        return {controls[kFieldControl].rect.left, controls[kFieldControl].rect.top};
    // The delete check types at its own fixed point near the middle of the field, which spans 173
    // to 338, not at the left edge.
    if (kind == kDeleteCheck) return {257, 236};
    return {0, 0};
}

bool MSGBoxOkCencelInput::OkAction() {
    // The result is false with or without a request, so an OK click never closes the box through
    // this path.
    if (kind != kDeleteCheck || !enteredText[0]) return false;   // nothing typed: nothing sent
    ByteWriter out;
    out.U16(packet::kDeleteCheckRequest);
    out.U32(LoginTicket);
    out.FixedString(std::string(enteredText, strnlen(enteredText, sizeof enteredText)), 14);
    NetClient.Send(out);
    // Also blocks a second OK click, and with it a second packet, while the answer is due.
    requestPending = 1;   // the box waits for the answer
    return false;
}

// RouteClick is not used here because it would block Cancel during a pending request.
void MSGBoxOkCencelInput::OnMouse(int32_t x, int32_t y, uint32_t flags) {
    CMsgBoxBase::OnMouse(x, y, flags);
    // Cancel closes the box also while its request waits for the answer.
    if (hovered != kNoControl && (requestPending == 0 || hovered == 1) && IsClickInside()) OnControlClick(hovered);
    // The click is handled before this copy, so OkAction sends the text gathered by an earlier
    // call.
    if (ImeInput.fieldId == kPlainEntryField) {
        InputPoint at = GetFieldPos();
        ImeInput.SetDrawPos(at.x, at.y);
        // Has room for the finished and the composing text plus a terminator; the copy below then
        // cuts it to what enteredText can hold.
        char typed[sizeof ImeInput.typedText + sizeof ImeInput.compositionText + 1] = {};
        ImeInput.GetText(typed);
        std::memset(enteredText, 0, sizeof enteredText);
        std::memcpy(enteredText, typed, strnlen(typed, sizeof enteredText - 1));
    }
}

void MSGBoxOkCencelInput::StopEntry() {
    // Entry that is not running is left alone, so this can be called at any time, as Release does.
    if (ImeInput.fieldId != kNoTextField) ImeInput.SetActive(false, 0xFF, nullptr);
}

void MSGBoxOkCencelInput::EndEntry() {
    ModalKind = kModalNone;
    StopEntry();
    std::memset(enteredText, 0, sizeof enteredText);
    textTaken = 0;
}

void MSGBoxOkCencelInput::OnControlClick(uint8_t control) {
    if (control >= controlCount || !controls || controls[control].state != kControlClicked) return;
    // OK and Cancel both end the typing first. textTaken is set only when something was typed, and
    // it makes Draw keep showing the copy once the live field is gone.
    if (control != kFieldControl && ImeInput.fieldId == kPlainEntryField) {
        char typed[sizeof ImeInput.typedText + sizeof ImeInput.compositionText + 1] = {};
        if (ImeInput.GetText(typed) > 0) textTaken = 1;
        ImeInput.SetActive(false, 0xFF, nullptr);
    }
    if (control == 0) {
        if (OkAction()) EndEntry();
    } else if (control == 1) {
        EndEntry();
    } else {
        // A second click on the field throws the ended entry away and starts again.
        if (enteredText[0] && textTaken == 1) textTaken = 0;
        // A click on the field always begins with an empty text, limited to the length for the
        // current kind.
        std::memset(enteredText, 0, sizeof enteredText);
        ImeInput.SetActive(true, GetMaxLength(), nullptr);
    }
}

void MSGBoxOkCencelInput::DrawMaskedText(int32_t x, int32_t y, const char* text) {
    // One star stands for each byte, and the bound on strnlen keeps the count within the buffer's
    // size. A null text gives no stars.
    std::string stars(text ? strnlen(text, sizeof enteredText) : 0, '*');
    DrawTextToWorkSurface(x, y, stars.c_str(), kLabelColour);
}

void MSGBoxOkCencelInput::Draw() {
    const bool check = kind == kDeleteCheck;
    const uint8_t sheet = check ? 1 : 0;
    if (check) DrawTranslucent(BackBuffer, shadeRect.left, shadeRect.top, sheets[1], &shadeSrc);
    Blit(sheet, bodySrc, boxRect.left, boxRect.top);
    DrawControls();
    Blit(sheet, messageSrc, messagePos.left, messagePos.top);
    // The live text with its caret is drawn while the entry runs, and the taken copy after it has
    // ended; the delete check masks that copy with stars.
    if (ImeInput.fieldId == kPlainEntryField) ImeInput.DrawWithCaret(WorkSurface(), kLabelColour, check);
    if (textTaken == 1 && controls) {
        const Rect& field = controls[kFieldControl].rect;
        if (check) DrawMaskedText(field.left, field.top, enteredText);
        else DrawTextToWorkSurface(field.left, field.top, enteredText, kLabelColour);
    }
}

void MSGBoxOkCencelInput::Release() {
    // ImeInput is shared and outlives the box, so its entry is ended before the box lets go of its
    // resources.
    StopEntry();
    CMsgBoxBase::Release();
}
