#include "windows/social/CChatWindow.h"

CChatWindow::CChatWindow() {
    openId = kId;
    controlCount = 8;
    pieceCount = 22;
}

void CChatWindow::SelectChannel(uint8_t, uint8_t) {}
