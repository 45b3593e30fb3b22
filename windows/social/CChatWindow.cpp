#include "windows/social/CChatWindow.h"

CChatWindow::CChatWindow() {
    openId = kId;
    controlCount = 8;
    pieceCount = 22;
}
