#pragma once
// The item, martial-skill and HUD windows of the game scene. The menu manager derives from this and
// owns them by value; a window reaches its siblings through its manager, as ItemMenus (manager).
#include "windows/base/CMenuBase.h"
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

class CItemMenus : public CMenuBase {
public:
    CActiveMoogongPanel activeMoogongPanel;
    CGaugePanel gaugePanel;
    CMoogongMenu moogongMenu;
    CQuickSlotBar quickSlotBar;
    CInventoryMenu inventoryMenu;
    CNpcMenu npcMenu;
    CStatusMenu statusMenu;
    CSystemMenu systemMenu;
    CMapMenu mapMenu;
    CHelpMenu helpMenu;
    CInfoBoxMenu infoBoxMenu;
    CDeathDialog deathDialog;
    CWarehouseMenu warehouseMenu;
    CMoogongExMenu moogongExMenu;
    CNpcServiceDialog npcServiceDialog;
    CItemUpgradeMenu itemUpgradeMenu;

protected:
    CItemMenus() = default;
};

// A window's manager with these windows: every manager is the whole menu manager.
inline CItemMenus* ItemMenus(CMenuBase* manager) { return static_cast<CItemMenus*>(manager); }
