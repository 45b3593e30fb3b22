#include "windows/items/CInfoBoxMenu.h"

CInfoBoxMenu::CInfoBoxMenu() {
    openId = 0;
    controlCount = 1;
    pieceCount = 87;
}

void CInfoBoxMenu::Open() { openId = kId; }
