#pragma once
// Records every message box as "caption: text" while it lives, in place of showing it.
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

private:
    std::vector<std::string> m_shown;
};
