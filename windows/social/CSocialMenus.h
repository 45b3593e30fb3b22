#pragma once
// The chat, party, trade and guild windows as the windows that reach them see them. The menu manager
// owns the windows and this group of them, and hands the group to each of its windows that uses one
// (SetMenus) when it makes them; a social window that uses an item window gets the item group too.
#include "windows/social/CChatWindow.h"
#include "windows/social/CGuildApplicantsMenu.h"
#include "windows/social/CGuildDirectoryMenu.h"
#include "windows/social/CGuildManageMenu.h"
#include "windows/social/CGuildMembersMenu.h"
#include "windows/social/CGuildNameMenu.h"
#include "windows/social/CPartyMenu.h"
#include "windows/social/CTradeMenu.h"

class CSocialMenus {
public:
    CChatWindow& chatWindow;
    CTradeMenu& tradeMenu;
    CPartyMenu& partyMenu;
    CGuildMembersMenu& guildMembersMenu;
    CGuildManageMenu& guildManageMenu;
    CGuildApplicantsMenu& guildApplicantsMenu;
    CGuildNameMenu& guildNameMenu;
    CGuildDirectoryMenu& guildDirectoryMenu;
};
