#include "windows/items/CDeathDialog.h"

CDeathDialog::CDeathDialog() {
    openId = 0;
    controlCount = 2;
    pieceCount = 7;
}

void CDeathDialog::Open() { openId = kId; }
