#pragma once
// The creation sub-screen's window. Its controls, preview changes and requests are not built yet;
// it takes the name-check and creation answers the scene routes to it and clears its pending mark.
#include <cstdint>

#include "ui/CUIWindow.h"
#include "windows/CLoginMessageDialog.h"

class CCharCreateMenu : public CUIWindow {
public:
    void OnPacket(uint16_t type, const uint8_t* body, uint32_t length) override;

    CLoginMessageDialog messageDialog;
    uint16_t lastAnswerType = 0;   // the type of the last answer taken
};
