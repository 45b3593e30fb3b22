#pragma once
// Records every message box as "caption: text" while it lives, in place of showing it, and tells
// the boxes a test brought about on purpose (Expect) from the others.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/System.h"

class MessageBoxes {
public:
    MessageBoxes() {
        platform::sys::SetMessageBoxHook([this](WindowHandle, const std::string& text, const std::string& caption) {
            m_shown.push_back(caption + ": " + text);
        });
    }
    ~MessageBoxes() { platform::sys::SetMessageBoxHook({}); }
    MessageBoxes(const MessageBoxes&) = delete;
    MessageBoxes& operator=(const MessageBoxes&) = delete;

    const std::vector<std::string>& Shown() const { return m_shown; }
    // A box ("caption: text") the test brings about on purpose, as often as it shows.
    void Expect(const std::string& box) { m_expected.push_back(box); }
    // The boxes shown that no Expect named, in the order they showed.
    std::vector<std::string> Unexpected() const {
        std::vector<std::string> out;
        for (const std::string& box : m_shown)
            if (std::find(m_expected.begin(), m_expected.end(), box) == m_expected.end()) out.push_back(box);
        return out;
    }

private:
    std::vector<std::string> m_shown;
    std::vector<std::string> m_expected;
};
