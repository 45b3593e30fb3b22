#pragma once
// The item, martial-skill and HUD windows as the windows that reach them see them. The menu manager
// owns the windows and this group of them, and hands the group to each of its windows that uses one
// (SetMenus) when it makes them; a window reaches them only while it has a manager.
#include "windows/items/CActiveMoogongPanel.h"
#include "windows/items/CDeathDialog.h"
#include "windows/items/CGaugePanel.h"
#include "windows/items/CHelpMenu.h"
#include "windows/items/CInfoBoxMenu.h"
#include "windows/items/CInventoryMenu.h"
#include "windows/items/CItemUpgradeMenu.h"
#include "windows/items/CMapMenu.h"
#include "windows/items/CMoogongExMenu.h"
#include "windows/items/CMoogongMenu.h"
#include "windows/items/CNpcMenu.h"
#include "windows/items/CNpcServiceDialog.h"
#include "windows/items/CQuickSlotBar.h"
#include "windows/items/CStatusMenu.h"
#include "windows/items/CSystemMenu.h"
#include "windows/items/CWarehouseMenu.h"

class CItemMenus {
public:
    CActiveMoogongPanel& activeMoogongPanel;
    CGaugePanel& gaugePanel;
    CMoogongMenu& moogongMenu;
    CQuickSlotBar& quickSlotBar;
    CInventoryMenu& inventoryMenu;
    CNpcMenu& npcMenu;
    CStatusMenu& statusMenu;
    CSystemMenu& systemMenu;
    CMapMenu& mapMenu;
    CHelpMenu& helpMenu;
    CInfoBoxMenu& infoBoxMenu;
    CDeathDialog& deathDialog;
    CWarehouseMenu& warehouseMenu;
    CMoogongExMenu& moogongExMenu;
    CNpcServiceDialog& npcServiceDialog;
    CItemUpgradeMenu& itemUpgradeMenu;
};
