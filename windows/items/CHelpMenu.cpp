#include "windows/items/CHelpMenu.h"

CHelpMenu::CHelpMenu() {
    openId = 0;
    controlCount = 0;
    pieceCount = 0;
}

void CHelpMenu::Open() { openId = kId; }
