#pragma once
// The martial-skill list (window id 12). A member of the menu manager; until its own working is built
// it shows nothing and takes no input.
#include <cstdint>

#include "ui/CUIWindow.h"

class CMoogongMenu : public CUIWindow {
public:
    static constexpr uint8_t kId = 12;

    CMoogongMenu();
    void Open();   // writes the id into openId
    void SendClearActiveMoogong(uint8_t slot);   // 0x736; nothing until the window is built
};
