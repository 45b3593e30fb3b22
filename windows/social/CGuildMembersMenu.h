#pragma once
// The guild member list (window id 23). A member of the menu manager; until its own working is built
// it shows nothing and takes no input.
#include <cstdint>

#include "ui/CUIWindow.h"

class CGuildMembersMenu : public CUIWindow {
public:
    static constexpr uint8_t kId = 23;

    CGuildMembersMenu();
    void Open();   // writes the id into openId
    void SetViewerRank(uint8_t rank) { viewerRank = rank; }   // the player's guild rank

    uint8_t viewerRank = 0;
};
