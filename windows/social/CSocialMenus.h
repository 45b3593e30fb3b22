#pragma once
// The chat, party, trade and guild windows of the game scene, above the item windows they reach.
// The menu manager derives from this and owns them by value; a window reaches its siblings through
// its manager, as SocialMenus (manager).
#include "windows/items/CItemMenus.h"
#include "windows/social/CChatWindow.h"
#include "windows/social/CGuildApplicantsMenu.h"
#include "windows/social/CGuildDirectoryMenu.h"
#include "windows/social/CGuildManageMenu.h"
#include "windows/social/CGuildMembersMenu.h"
#include "windows/social/CGuildNameMenu.h"
#include "windows/social/CPartyMenu.h"
#include "windows/social/CTradeMenu.h"

class CSocialMenus : public CItemMenus {
public:
    CChatWindow chatWindow;
    CTradeMenu tradeMenu;
    CPartyMenu partyMenu;
    CGuildMembersMenu guildMembersMenu;
    CGuildManageMenu guildManageMenu;
    CGuildApplicantsMenu guildApplicantsMenu;
    CGuildNameMenu guildNameMenu;
    CGuildDirectoryMenu guildDirectoryMenu;

protected:
    CSocialMenus() = default;
};

// A window's manager with these windows and the item windows: every manager is the whole menu
// manager.
inline CSocialMenus* SocialMenus(CMenuBase* manager) { return static_cast<CSocialMenus*>(manager); }
