#include "windows/items/CMoogongExMenu.h"

CMoogongExMenu::CMoogongExMenu() {
    openId = 0;
    controlCount = 11;
    pieceCount = 54;
}

void CMoogongExMenu::Open() { openId = kId; }
