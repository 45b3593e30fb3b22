#pragma once
// Owns every window of the game scene, draws them and offers them the mouse and the keys in fixed
// orders, keeps the one current modal window, the message boxes, the guild data, the three icon
// banks, the drag state and the purpose of the chat line's prompt.
#include <cstdint>
#include <memory>
#include <vector>

#include "data/ItemSlot.h"
#include "gfx/Image16.h"
#include "windows/CMsgBoxManager.h"
#include "windows/items/CActiveMoogongPanel.h"
#include "windows/items/CDeathDialog.h"
#include "windows/items/CGaugePanel.h"
#include "windows/items/CHelpMenu.h"
#include "windows/items/CInfoBoxMenu.h"
#include "windows/items/CInventoryMenu.h"
#include "windows/items/CItemUpgradeMenu.h"
#include "windows/items/CMapMenu.h"
#include "windows/items/CMenuBar.h"
#include "windows/items/CMoogongExMenu.h"
#include "windows/items/CMoogongMenu.h"
#include "windows/items/CNpcMenu.h"
#include "windows/items/CNpcServiceDialog.h"
#include "windows/items/CQuickSlotBar.h"
#include "windows/items/CStatusMenu.h"
#include "windows/items/CSystemMenu.h"
#include "windows/items/CWarehouseMenu.h"
#include "windows/social/CChatWindow.h"
#include "windows/social/CGuildApplicantsMenu.h"
#include "windows/social/CGuildData.h"
#include "windows/social/CGuildDirectoryMenu.h"
#include "windows/social/CGuildManageMenu.h"
#include "windows/social/CGuildMembersMenu.h"
#include "windows/social/CGuildNameMenu.h"
#include "windows/social/CPartyMenu.h"
#include "windows/social/CTradeMenu.h"

class CGameSceneLink;
class CMouseCursor;
class Surface;

constexpr uint8_t kNoPrompt = 10;   // promptPurpose when no prompt is asked

class CMenuManager {
public:
    static constexpr const char* kSkillIconBank = "save\\etc\\moogong_skill.bit";
    static constexpr const char* kItemIconBank = "save\\item\\item.bit";
    static constexpr const char* kItemFullIconBank = "save\\item\\itemfull.bit";

    CMenuManager() = default;
    virtual ~CMenuManager() { Release(); }
    CMenuManager(const CMenuManager&) = delete;
    CMenuManager& operator=(const CMenuManager&) = delete;

    void Init(CGameSceneLink* gameScene);
    void Release();
    void Draw();
    bool OnMouse(int32_t x, int32_t y, uint32_t flags);   // true when the pointer is over a window
    void OnKeyDown(uint32_t virtualKey);
    void OpenMenu(uint8_t id);
    void CloseMenu(uint8_t id);

    // Entry index of a bank; null past its count.
    Image16* GetItemIcon(uint16_t index) { return Icon(itemIcons.get(), index); }
    Image16* GetSkillIcon(uint16_t index) { return Icon(skillIcons.get(), index); }
    Image16* GetItemFullIcon(uint16_t index) { return Icon(itemFullIcons.get(), index); }
    // The icon keyed onto the surface with its top-left at (x, y), cut to the surface. Nothing for
    // id 0, an id without a record, or an icon number of 0 or beyond the bank.
    void DrawSkillIcon(uint16_t moogongId, int32_t x, int32_t y, Surface* surface);
    void DrawItemIcon(uint16_t itemId, int32_t x, int32_t y, Surface* surface);
    void DrawItemFullIcon(uint16_t itemId, int32_t x, int32_t y, Surface* surface);
    void ShowHelpText(uint16_t x, uint16_t y, const char* text);
    void SetPointerOverUi(bool over);
    void RequestOptionsAndQuickSlots();
    void ToggleSortOrder(uint8_t* order);
    void CopyItemOptions(ItemSlot* destination, const ItemSlot* source);

    // The drag of an item or skill between windows, and the item-upgrade drag.
    bool BeginDrag(uint8_t window, uint8_t control);
    void SetDragTarget(uint8_t window, uint8_t control);
    void CancelDrag();
    bool BeginUpgradeDrag(uint8_t window, uint8_t control);
    void SetUpgradeDragTarget(uint8_t window, uint8_t control);
    uint32_t IsUpgradeDragging() const { return upgradeDragActive; }
    void CancelUpgradeDrag();
    // The drag's source and target kept for the window that asks for an amount.
    void SaveDrag();
    void ClearSavedDrag();

    CGameSceneLink* scene = nullptr;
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
    std::unique_ptr<CMsgBoxManager> msgBoxes;
    std::unique_ptr<CGuildData> guildData;
    std::unique_ptr<std::vector<Image16>> itemIcons;
    uint16_t itemIconCount = 0;
    std::unique_ptr<std::vector<Image16>> skillIcons;
    uint16_t skillIconCount = 0;
    std::unique_ptr<std::vector<Image16>> itemFullIcons;
    uint16_t itemFullIconCount = 0;
    uint8_t currentMenu = 0;
    uint8_t promptPurpose = kNoPrompt;

    uint32_t dragActive = 0;
    uint8_t dragSourceWindow = 0, dragSourceControl = 0, dragTargetWindow = 0, dragTargetControl = 0;
    uint32_t upgradeDragActive = 0;
    uint8_t upgradeSourceWindow = 0, upgradeSourceControl = 0, upgradeTargetWindow = 0, upgradeTargetControl = 0;
    uint8_t savedSourceWindow = 0, savedSourceControl = 0, savedTargetWindow = 0, savedTargetControl = 0;
    ItemSlot rememberedItem;         // the dragged item while a typed amount is asked
    uint8_t rememberedSlot = 0;

    CMouseCursor* cursor = nullptr;   // set by the cursor's SetManager

private:
    static Image16* Icon(std::vector<Image16>* bank, uint16_t index) {
        return bank && index < bank->size() ? &(*bank)[index] : nullptr;
    }
    void DrawIcon(std::vector<Image16>* bank, uint16_t iconNumber, int32_t x, int32_t y, Surface* surface);
    CUIWindow* WindowById(uint8_t id);   // the menus 10 to 31 that exist, else null
    std::vector<CUIWindow*> Members();   // in table order
};
