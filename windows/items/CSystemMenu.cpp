#include "windows/items/CSystemMenu.h"

CSystemMenu::CSystemMenu() {
    openId = 0;
    controlCount = 25;
    pieceCount = 37;
}

void CSystemMenu::Open() { openId = kId; }

void CSystemMenu::SendBareRequest(uint16_t type) {
    const uint8_t payload[2] = {uint8_t(type), uint8_t(type >> 8)};
    SendRequestOnce(payload, sizeof payload);
}
