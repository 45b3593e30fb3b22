#include "windows/items/CActiveMoogongPanel.h"

CActiveMoogongPanel::CActiveMoogongPanel() {
    openId = kId;
    controlCount = 15;
    pieceCount = 35;
}

void CActiveMoogongPanel::SetActiveMoogong(uint8_t, uint8_t) {}
