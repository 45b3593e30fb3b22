#include "input/CImeInput.h"

#include <cstring>

#include "input/EditBox.h"

namespace {

// Copies a zero-terminated text into a fixed field, cut to the field.
void CopyField(char* out, size_t size, const char* text) {
    size_t n = text ? strnlen(text, size - 1) : 0;
    if (n) std::memcpy(out, text, n);
    out[n] = '\0';
}

}  // namespace

bool CImeInput::Init(WindowHandle) {
    font = text::CreateFont(12, 6, 100, "돋움");
    return font != text::kNoFont;
}

void CImeInput::Release() {
    text::DeleteFont(font);
    font = text::kNoFont;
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
    size_t composing = strnlen(compositionText, sizeof compositionText);
    if (buffer) {
        std::memcpy(buffer, typedText, typed);
        std::memcpy(buffer + typed, compositionText, composing);
        buffer[typed + composing] = '\0';
    }
    return int(typed + composing);
}

// The input method's conversion mode is the desktop's own: SDL gives no way to switch it, so
// turning native entry on or off only drops a composition in progress.
void CImeInput::SetNativeModeOn() {
    if (fieldId == kNoTextField) return;
    compositionText[0] = '\0';
}

void CImeInput::SetNativeModeOff() {}
