#include "windows/items/CItemUpgradeMenu.h"

CItemUpgradeMenu::CItemUpgradeMenu() {
    openId = 0;
    controlCount = 14;
    pieceCount = 66;
}

void CItemUpgradeMenu::Open() { openId = kId; }

bool CItemUpgradeMenu::SendUpgrade() { return false; }

void CItemUpgradeMenu::ShowResult() {}

// Until the window itself is built these refuse every item, so a stone's drop opens nothing.
uint8_t CountItemOptions(const ItemSlot*) { return 4; }
uint8_t CountValidItemOptions(const ItemSlot*) { return 0; }
uint8_t ItemOptionsAtMax(const ItemSlot*) { return 1; }
