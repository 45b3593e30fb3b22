#pragma once
// The in-game system window. Only the call the quit question makes is here yet: the window itself,
// its options and its answers come with the in-game windows.
#include <cstdint>

#include "ui/CUIWindow.h"

class CSystemMenu : public CUIWindow {
public:
    static constexpr uint16_t kQuitRequest = 0x03F0, kReturnToSelectRequest = 0x03EA;

    // The type alone as a request, through SendRequestOnce (dropped while one is pending).
    void SendBareRequest(uint16_t type);
};
