#include "windows/items/CItemUpgradeMenu.h"

CItemUpgradeMenu::CItemUpgradeMenu() {
    openId = 0;
    controlCount = 14;
    pieceCount = 66;
}

void CItemUpgradeMenu::Open() { openId = kId; }

bool CItemUpgradeMenu::SendUpgrade() { return false; }
