#include "windows/items/CWarehouseMenu.h"

CWarehouseMenu::CWarehouseMenu() {
    openId = 0;
    controlCount = 148;
    pieceCount = 44;
}

void CWarehouseMenu::Open() { openId = kId; }
