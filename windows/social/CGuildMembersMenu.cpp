#include "windows/social/CGuildMembersMenu.h"

CGuildMembersMenu::CGuildMembersMenu() {
    openId = 0;
    controlCount = 0;
    pieceCount = 0;
}

void CGuildMembersMenu::Open() { openId = kId; }
