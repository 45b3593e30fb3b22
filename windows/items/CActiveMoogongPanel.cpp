#include "windows/items/CActiveMoogongPanel.h"

CActiveMoogongPanel::CActiveMoogongPanel() {
    openId = kId;
    controlCount = 15;
    pieceCount = 35;
}
