/*
 * Starts open, with its own id in openId from construction.
 */
#include "windows/items/CMenuBar.h"

CMenuBar::CMenuBar() {
    openId = kId;
    controlCount = 9;
    pieceCount = 28;
}
