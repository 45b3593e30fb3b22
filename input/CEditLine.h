#pragma once
// The hidden one-line edit control behind every text field: bytes in the game's code page, a limit
// counted in bytes, and a caret that always stands on a character boundary.
#include <cstddef>
#include <cstdint>
#include <string>

class CEditLine {
public:
    void SetText(const std::string& text);        // cut to the limit; the caret goes to the end
    const std::string& Text() const { return m_text; }
    void SetLimit(size_t bytes);                  // EM_LIMITTEXT; 0 means the control's maximum
    size_t Limit() const { return m_limit; }
    size_t Caret() const { return m_caret; }      // byte index, never inside a double-byte character

    // Typed text at the caret, whole characters only, as far as the limit allows; false when
    // nothing fitted.
    bool Insert(const std::string& bytes);
    // The editing keys of a one-line edit control, by virtual-key code; false for other keys.
    bool OnKey(uint32_t virtualKey);

    static constexpr size_t kMaxLimit = 255;      // the typed-text buffer holds 255 bytes

private:
    size_t CharBefore(size_t index) const;         // start of the character that ends at index
    size_t CharAfter(size_t index) const;          // end of the character that starts at index
    void ClampCaret();

    std::string m_text;
    size_t m_limit = kMaxLimit;
    size_t m_caret = 0;
};
