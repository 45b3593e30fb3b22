#include "windows/items/CMoogongMenu.h"

CMoogongMenu::CMoogongMenu() {
    openId = 0;
    controlCount = 22;
    pieceCount = 90;
}

void CMoogongMenu::Open() { openId = kId; }

void CMoogongMenu::SendClearActiveMoogong(uint8_t) {}
