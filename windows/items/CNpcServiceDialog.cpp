#include "windows/items/CNpcServiceDialog.h"

CNpcServiceDialog::CNpcServiceDialog() {
    openId = 0;
    controlCount = 6;
    pieceCount = 11;
}

void CNpcServiceDialog::Open() { openId = kId; }
