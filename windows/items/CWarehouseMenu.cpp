#include "windows/items/CWarehouseMenu.h"

CWarehouseMenu::CWarehouseMenu() {
    openId = 0;
    controlCount = 148;
    pieceCount = 44;
}

void CWarehouseMenu::Open() { openId = kId; }

void CWarehouseMenu::DepositTypedAmount(uint32_t) {}

void CWarehouseMenu::WithdrawTypedAmount(uint32_t) {}
