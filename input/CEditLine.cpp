/*
 * Edits one line of bytes in which a character may take more than one byte. Cuts, caret steps and
 * deletions are measured by CharLength under the game code page, so they fall between characters.
 * Insert and OnKey first bring the caret to a boundary, then change the text and move the caret
 * with it. SetLimit does not shorten text already held; the next SetText applies the new limit.
 */
#include "input/CEditLine.h"

#include <algorithm>

#include "platform/CodePage.h"
#include "platform/Input.h"

namespace {

using platform::input::VK_BACK;
using platform::input::VK_DELETE;
using platform::input::VK_END;
using platform::input::VK_HOME;
using platform::input::VK_LEFT;
using platform::input::VK_RIGHT;

// Length of the longest prefix of `bytes` made of whole characters and at most `room` bytes long.
size_t WholePrefix(const std::string& bytes, size_t room) {
    // With room for 3 bytes and two double-byte characters, the first fits and the second would
    // end at 4, so the result is 2.
    size_t at = 0;
    while (at < bytes.size()) {
        size_t n = platform::codepage::CharLength(bytes.data() + at, bytes.size() - at, platform::codepage::GameCodePage());
        if (at + n > room) break;
        at += n;
    }
    return at;
}

}  // namespace

void CEditLine::SetText(const std::string& text) {
    std::string clean = text.substr(0, text.find('\0'));
    m_text = clean.substr(0, WholePrefix(clean, m_limit));
    m_caret = m_text.size();
}

void CEditLine::SetLimit(size_t bytes) {
    m_limit = (bytes == 0 || bytes > kMaxLimit) ? kMaxLimit : bytes;
}

size_t CEditLine::CharAfter(size_t index) const {
    return index + platform::codepage::CharLength(m_text.data() + index, m_text.size() - index,
                                                  platform::codepage::GameCodePage());
}

size_t CEditLine::CharBefore(size_t index) const {
    // Walk from the start: a trail byte can look like a lead byte, so only a forward scan is sure.
    size_t at = 0, previous = 0;
    // For a single byte followed by a double-byte character, index 3 steps 0, 1, 3 and returns 1.
    while (at < index) {
        previous = at;
        at = CharAfter(at);
    }
    return previous;
}

void CEditLine::ClampCaret() {
    m_caret = std::min(m_caret, m_text.size());
    size_t at = 0;
    while (at < m_caret) {
        size_t next = CharAfter(at);
        // A caret inside a character goes back to its start: 2 within a character spanning 1 to 3
        // becomes 1.
        if (next > m_caret) { m_caret = at; break; }
        at = next;
    }
}

bool CEditLine::Insert(const std::string& bytes) {
    std::string clean = bytes.substr(0, bytes.find('\0'));
    // The limit may have been lowered below the text's length; the unsigned subtraction would then
    // wrap to a huge room.
    size_t room = m_limit > m_text.size() ? m_limit - m_text.size() : 0;
    size_t n = WholePrefix(clean, room);
    if (n == 0) return false;
    ClampCaret();
    m_text.insert(m_caret, clean, 0, n);
    m_caret += n;
    return true;
}

// The result tells whether the key is an editing key, not whether anything changed: backspace at
// the start still gives true.
bool CEditLine::OnKey(uint32_t virtualKey) {
    ClampCaret();
    switch (virtualKey) {
    case VK_BACK:
        if (m_caret > 0) {
            size_t start = CharBefore(m_caret);
            m_text.erase(start, m_caret - start);
            m_caret = start;
        }
        return true;
    case VK_DELETE:
        if (m_caret < m_text.size()) m_text.erase(m_caret, CharAfter(m_caret) - m_caret);
        return true;
    case VK_LEFT:
        if (m_caret > 0) m_caret = CharBefore(m_caret);
        return true;
    case VK_RIGHT:
        if (m_caret < m_text.size()) m_caret = CharAfter(m_caret);
        return true;
    case VK_HOME:
        m_caret = 0;
        return true;
    case VK_END:
        m_caret = m_text.size();
        return true;
    default:
        return false;
    }
}
