#include "windows/items/CSystemMenu.h"

CSystemMenu::CSystemMenu() {
    openId = 0;
    controlCount = 25;
    pieceCount = 37;
}

void CSystemMenu::Open() { openId = kId; }
