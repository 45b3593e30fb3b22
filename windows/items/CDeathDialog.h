#pragma once
// The death dialog (window id 21). A member of the menu manager; until its own working is built it
// shows nothing and takes no input.
#include <cstdint>

#include "ui/CUIWindow.h"

class CDeathDialog : public CUIWindow {
public:
    static constexpr uint8_t kId = 21;

    CDeathDialog();
    void Open();   // writes the id into openId
};
