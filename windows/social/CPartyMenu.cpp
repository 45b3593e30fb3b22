#include "windows/social/CPartyMenu.h"

CPartyMenu::CPartyMenu() {
    openId = 0;
    controlCount = 0;
    pieceCount = 0;
}

void CPartyMenu::Open() { openId = kId; }
