#include "windows/items/CStatusMenu.h"

CStatusMenu::CStatusMenu() {
    openId = 0;
    controlCount = 57;
    pieceCount = 61;
}

void CStatusMenu::Open() { openId = kId; }
