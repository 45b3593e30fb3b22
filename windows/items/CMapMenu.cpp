#include "windows/items/CMapMenu.h"

CMapMenu::CMapMenu() {
    openId = 0;
    controlCount = 2;
    pieceCount = 2;
}

void CMapMenu::Open() { openId = kId; }
