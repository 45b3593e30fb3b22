#pragma once
// The single text-entry line of the game: which field owns the keyboard, the typed text mirrored
// from the hidden edit line every frame, the prompt, and the caret's blink.
#include <cstdint>
#include <string>

#include "gfx/CBaseObject.h"
#include "platform/System.h"
#include "platform/Text.h"

class Surface;

constexpr uint8_t kNoTextField = 0xFF;
constexpr uint8_t kPlainEntryField = 4;
constexpr uint8_t kPromptEntryField = 6;

class CImeInput : public CBaseObject {
public:
    CImeInput() = default;
    ~CImeInput() override { Release(); }

    bool Init(WindowHandle window);   // false when the entry font cannot be made
    void Release();
    void SetActive(bool on, uint8_t maxLength, const char* initialText);
    void StartWithPrompt(const char* prompt, bool on, uint8_t maxLength, const char* initialText);
    void SetDrawPos(int32_t x, int32_t y);
    // The typed text with the syllable being composed at the caret; the length of both.
    int  GetText(char* buffer) const;
    std::string EntryLine() const;
    void SetNativeModeOn();
    void SetNativeModeOff();

    // Drawing on the back buffer through a window's work surface; colour is 0x00BBGGRR.
    void DrawWithCaret(Surface* surface, uint32_t colour, bool masked);
    void DrawEntryText(Surface* surface, uint32_t colour, bool masked);
    void DrawMaskedText(Surface* surface, uint32_t colour, const char* text);
    void UpdateCaretPos(Surface* surface, const char* text);
    void AdvanceByTextWidth(Surface* surface, const char* text, int32_t* x) const;
    void DrawText(Surface* surface, const char* text, int32_t* x) const { AdvanceByTextWidth(surface, text, x); }

    platform::text::Font font = platform::text::kNoFont;
    uint32_t caretOn = 0;
    float caretTimer = 0;
    int32_t caretX = 0, caretY = 0;
    int32_t textX = 0, textY = 0;
    uint8_t mode = kNoTextField;        // 0xFF none, 4 plain entry, 6 entry with a prompt
    uint8_t fieldId = kNoTextField;     // the field that owns the keyboard; a window may claim its own
    char typedText[255] = {};
    char compositionText[4] = {};       // stays empty: the composition is drawn from the input layer
    uint8_t maxLength = 0xFF;
    char prompt[199] = {};
};

extern CImeInput ImeInput;
