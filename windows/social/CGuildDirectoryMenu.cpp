#include "windows/social/CGuildDirectoryMenu.h"

CGuildDirectoryMenu::CGuildDirectoryMenu() {
    openId = 0;
    controlCount = 0;
    pieceCount = 0;
}

void CGuildDirectoryMenu::Open() { openId = kId; }
