#include "input/CImeInput.h"

#include <cstring>

#include "gfx/BackBufferDraw.h"
#include "input/EditBox.h"
#include "platform/CodePage.h"
#include "platform/FrameTime.h"
#include "platform/Input.h"

CImeInput ImeInput;

namespace {

// Copies a zero-terminated text into a fixed field, cut to the field.
void CopyField(char* out, size_t size, const char* text) {
    size_t n = text ? strnlen(text, size - 1) : 0;
    if (n) std::memcpy(out, text, n);
    out[n] = '\0';
}

}  // namespace

bool CImeInput::Init(WindowHandle) {
    font = platform::text::CreateFont(12, 6, 100, "돋움");
    return font != platform::text::kNoFont;
}

void CImeInput::Release() {
    platform::text::DeleteFont(font);
    font = platform::text::kNoFont;
}

void CImeInput::SetActive(bool on, uint8_t length, const char* initialText) {
    caretOn = on ? 1 : 0;
    caretTimer = 0;
    mode = fieldId = on ? kPlainEntryField : kNoTextField;
    if (on) SetNativeModeOn();
    else SetNativeModeOff();
    typedText[0] = compositionText[0] = prompt[0] = '\0';
    maxLength = length;
    EditBox_SetText(on, length, initialText);
}

void CImeInput::StartWithPrompt(const char* promptText, bool on, uint8_t length, const char* initialText) {
    SetActive(on, length, initialText);
    mode = fieldId = kPromptEntryField;
    CopyField(prompt, sizeof prompt, promptText);
}

void CImeInput::SetDrawPos(int32_t x, int32_t y) {
    textX = x;
    textY = y;
    EditBox_Sync(x, y);
    CopyField(typedText, sizeof typedText, EditBox_SyncedText());
}

int CImeInput::GetText(char* buffer) const {
    size_t typed = strnlen(typedText, sizeof typedText);
    // A syllable still being composed counts as typed, as far as whole characters fit the limit.
    const std::string& composing = platform::input::Composition();
    size_t room = maxLength > typed ? maxLength - typed : 0;
    if (room > sizeof typedText - 1 - typed) room = sizeof typedText - 1 - typed;
    size_t taken = platform::codepage::WholeCharPrefix(composing.data(), composing.size(), room,
                                                       platform::codepage::GameCodePage());
    if (buffer) {
        std::memcpy(buffer, typedText, typed);
        std::memcpy(buffer + typed, composing.data(), taken);
        buffer[typed + taken] = '\0';
    }
    return int(typed + taken);
}

void CImeInput::SetNativeModeOn() {
    if (fieldId == kNoTextField) return;
    compositionText[0] = '\0';
    platform::input::SetNativeMode(true);
}

void CImeInput::SetNativeModeOff() { platform::input::SetNativeMode(false); }

void CImeInput::DrawWithCaret(Surface* surface, uint32_t colour, bool masked) {
    if (fieldId == kNoTextField) return;
    DrawEntryText(surface, colour, masked);
    if (!caretOn) return;
    caretTimer += FrameSeconds;
    if (caretTimer >= 1.0f) {
        caretTimer = 0;
    } else if (caretTimer > 0 && caretTimer <= 0.5f) {
        // The original drew character 5, which its face showed as a bar; our faces draw no
        // control characters, so the bar itself stands in.
        const char caret[2] = {'|', 0};
        DrawTextBox(caretX, caretY, caret, colour, font, surface, caretX, caretY);
    }
}

void CImeInput::DrawEntryText(Surface* surface, uint32_t colour, bool masked) {
    // The composition is drawn at the caret below, so only the committed text is laid out here.
    char text[260];
    CopyField(text, sizeof text, typedText);
    if (text[0]) {
        if (masked) DrawMaskedText(surface, colour, text);
        else DrawTextBox(textX, textY, text, colour, font, surface, textX, textY);
    }
    UpdateCaretPos(surface, text);
    // The composition being typed stands at the caret until the input method commits it.
    const std::string& composing = platform::input::Composition();
    if (!composing.empty() && !masked)
        DrawTextBox(caretX, caretY, composing.c_str(), colour, font, surface, caretX, caretY);
}

void CImeInput::DrawMaskedText(Surface* surface, uint32_t colour, const char* text) {
    char stars[260];
    size_t n = strnlen(text, sizeof stars - 1);
    std::memset(stars, '*', n);
    stars[n] = '\0';
    DrawTextBox(textX, textY, stars, colour, font, surface, textX, textY);
}

void CImeInput::UpdateCaretPos(Surface*, const char* text) {
    // The caret stands after the unmasked text up to the edit line's caret, on a character boundary.
    size_t length = strnlen(text, 259);
    size_t caret = EditBox_GetSelStart();
    size_t k = 0;
    while (k < caret && k < length) {
        size_t n = platform::codepage::CharLength(text + k, length - k, platform::codepage::GameCodePage());
        if (k + n > caret) break;
        k += n;
    }
    caretX = textX + platform::text::GetTextExtent(font, text, k).cx;
    caretY = textY;
}

void CImeInput::AdvanceByTextWidth(Surface*, const char* text, int32_t* x) const {
    if (!text || !x) return;
    *x += platform::text::GetTextExtent(font, text, strlen(text)).cx;
}
