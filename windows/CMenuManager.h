#pragma once
// Owns every window of the game scene, draws them and offers them the mouse and the keys in fixed
// orders, keeps the one current modal window, and does for the windows below what reaches into
// other windows: opening and closing them by id, the boxes' confirmed actions, the cursor's drop.
// The message boxes, the guild data, the icon banks, the drag state and the prompt's purpose are
// its base's (CMenuBase). A window reaches the others it uses through the groups of its rooms
// (CItemMenus, CSocialMenus), which the manager hands it when it makes it.
#include <cstdint>
#include <vector>

#include "windows/CMenuBar.h"
#include "windows/base/CMenuBase.h"
#include "windows/items/CItemMenus.h"
#include "windows/social/CSocialMenus.h"

class CGameSceneLink;

class CMenuManager final : public CMenuBase {
public:
    CMenuManager();
    ~CMenuManager() override { Release(); }

    void Init(CGameSceneLink* gameScene);
    void Release();
    void Draw();
    bool OnMouse(int32_t x, int32_t y, uint32_t flags);   // true when the pointer is over a window
    void OnKeyDown(uint32_t virtualKey);

    void OpenMenu(uint8_t id) override;
    void CloseMenu(uint8_t id) override;
    void ShowHelpText(uint16_t x, uint16_t y, const char* text) override;
    void CancelUpgradeDrag() override;
    void DropCarried() override;
    CUIWindow* CarriedFrom(bool* item) override;
    CUIWindow* MenuBar() override { return &menuBar; }
    void RequestWorldQuit() override;
    void AskGuildName(uint8_t purpose) override;
    bool ConfirmQuestion(MSGBoxOkCencelText& box) override;   // CMenuManagerBoxes.cpp
    void CancelQuestion(MSGBoxOkCencelText& box) override;
    bool ConfirmChoice(MSGBoxOkCencelCombo& box) override;

    // The windows in the order in which they are made and created (and destroyed in reverse).
    CActiveMoogongPanel activeMoogongPanel;
    CGaugePanel gaugePanel;
    CChatWindow chatWindow;
    CMenuBar menuBar;
    CMoogongMenu moogongMenu;
    CQuickSlotBar quickSlotBar;
    CInventoryMenu inventoryMenu;
    CNpcMenu npcMenu;
    CStatusMenu statusMenu;
    CSystemMenu systemMenu;
    CMapMenu mapMenu;
    CHelpMenu helpMenu;
    CInfoBoxMenu infoBoxMenu;
    CTradeMenu tradeMenu;
    CDeathDialog deathDialog;
    CPartyMenu partyMenu;
    CGuildMembersMenu guildMembersMenu;
    CGuildManageMenu guildManageMenu;
    CGuildApplicantsMenu guildApplicantsMenu;
    CGuildNameMenu guildNameMenu;
    CGuildDirectoryMenu guildDirectoryMenu;
    CWarehouseMenu warehouseMenu;
    CMoogongExMenu moogongExMenu;
    CNpcServiceDialog npcServiceDialog;
    CItemUpgradeMenu itemUpgradeMenu;

    CUIWindow* WindowById(uint8_t id);   // the member window with that menu id, else null

private:
    CItemMenus itemMenus{activeMoogongPanel, gaugePanel,    moogongMenu,     quickSlotBar,  inventoryMenu, npcMenu,
                         statusMenu,         systemMenu,    mapMenu,         helpMenu,      infoBoxMenu,   deathDialog,
                         warehouseMenu,      moogongExMenu, npcServiceDialog, itemUpgradeMenu};
    CSocialMenus socialMenus{chatWindow,       tradeMenu,           partyMenu,     guildMembersMenu,
                             guildManageMenu,  guildApplicantsMenu, guildNameMenu, guildDirectoryMenu};

    std::vector<CUIWindow*> Members();   // in table order
    bool UseAskedItem();   // the question about the bag item the scene's flags name
};
