#pragma once
// The guild management window (window id 24). A member of the menu manager; until its own working is
// built it shows nothing and takes no input.
#include <cstdint>

#include "ui/CUIWindow.h"

class CGuildManageMenu : public CUIWindow {
public:
    static constexpr uint8_t kId = 24;

    CGuildManageMenu();
    void Open();   // writes the id into openId

    // Rank 1 dismisses a post, 13 hands the mastership over. Each send answers whether it went out.
    bool SendSetRank(const char* name, uint8_t rank);
    bool SendRemoveMember(const char* name, uint8_t expel);   // 1 expel, 0 release
    bool SendDisband();
    void SendLeave();
};
