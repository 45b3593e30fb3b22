#include "input/CImeInput.h"

#include <algorithm>
#include <cstring>
#include <string>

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

std::string CImeInput::EntryLine() const {
    const size_t typed = strnlen(typedText, sizeof typedText);
    // The input method composes inside the edit line: the syllable still being composed stands at
    // the line's caret and counts as typed, as far as whole characters of it fit the limit.
    const std::string& composing = platform::input::Composition();
    size_t room = maxLength > typed ? maxLength - typed : 0;
    if (room > sizeof typedText - 1 - typed) room = sizeof typedText - 1 - typed;
    const size_t taken = platform::codepage::WholeCharPrefix(composing.data(), composing.size(), room,
                                                             platform::codepage::GameCodePage());
    const size_t at = std::min(EditBox_GetSelStart(), typed);
    std::string line(typedText, at);
    line.append(composing, 0, taken);
    line.append(typedText + at, typed - at);
    return line;
}

int CImeInput::GetText(char* buffer) const {
    const std::string line = EntryLine();
    if (buffer) std::memcpy(buffer, line.c_str(), line.size() + 1);
    return int(line.size());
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
    const std::string line = EntryLine();
    if (!line.empty()) {
        if (masked) DrawMaskedText(surface, colour, line.c_str());
        else DrawTextBox(textX, textY, line.c_str(), colour, font, surface, textX, textY);
    }
    UpdateCaretPos(surface, line.c_str());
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
    // A syllable being composed stands at that caret and the input method keeps its own caret after
    // it, so the caret moves on by what the entry holds beyond the typed text.
    size_t length = strnlen(text, 259);
    const size_t typed = strnlen(typedText, sizeof typedText);
    size_t caret = std::min(EditBox_GetSelStart(), typed) + (length > typed ? length - typed : 0);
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
