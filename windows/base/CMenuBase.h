#pragma once
// The menu manager as the game's windows see it: the game scene, the message boxes, the guild data,
// the three icon banks with which windows draw item and skill icons, the drag state, the cursor,
// the one current modal window and the purpose of the chat line's prompt. What reaches into the
// windows themselves (opening one by id, the boxes' confirmed actions, the cursor's drop) is
// declared here and filled in by the menu manager above, which owns every window.
#include <cstdint>
#include <memory>
#include <vector>

#include "data/ItemSlot.h"
#include "gfx/Image16.h"
#include "windows/base/CGuildData.h"
#include "windows/base/CMsgBoxManager.h"

class CGameSceneLink;
class CMouseCursor;
class CUIWindow;
class MSGBoxOkCencelCombo;
class MSGBoxOkCencelText;
class Surface;

constexpr uint8_t kNoPrompt = 10;   // promptPurpose when no prompt is asked
// The ids of the social windows that an item window names (CTradeMenu::kId and so on): the item
// windows stand below them and cannot include them.
constexpr uint8_t kTradeMenuId = 20, kGuildNameMenuId = 26, kGuildDirectoryMenuId = 27;

class CMenuBase {
public:
    static constexpr const char* kSkillIconBank = "save\\etc\\moogong_skill.bit";
    static constexpr const char* kItemIconBank = "save\\item\\item.bit";
    static constexpr const char* kItemFullIconBank = "save\\item\\itemfull.bit";

    virtual ~CMenuBase() = default;
    CMenuBase(const CMenuBase&) = delete;
    CMenuBase& operator=(const CMenuBase&) = delete;

    virtual void OpenMenu(uint8_t id) = 0;
    virtual void CloseMenu(uint8_t id) = 0;
    // Through the system window, while its first game option (help texts) is on.
    virtual void ShowHelpText(uint16_t x, uint16_t y, const char* text) = 0;
    // The drag's end, and the item-upgrade window's drop flags with it.
    virtual void CancelUpgradeDrag() = 0;
    // A release outside every window while carrying: the bag item is discarded (a stack asks for the
    // amount first), the quick-slot entry cleared.
    virtual void DropCarried() = 0;
    // The window the carried icon comes from and whether it is an item (else a skill); null when
    // the drag's source carries no icon.
    virtual CUIWindow* CarriedFrom(bool* item) = 0;
    virtual CUIWindow* MenuBar() = 0;   // the chat and the skill panel set its buttons
    virtual void RequestWorldQuit() = 0;   // the system window asks the game server
    virtual void AskGuildName(uint8_t purpose) = 0;   // the guild name window, opened for a purpose
    // The confirmed actions of the question box and of the choice box, by their kinds: false keeps
    // the box open.
    virtual bool ConfirmQuestion(MSGBoxOkCencelText& box) = 0;
    virtual void CancelQuestion(MSGBoxOkCencelText& box) = 0;
    virtual bool ConfirmChoice(MSGBoxOkCencelCombo& box) = 0;

    // Entry index of a bank; null past its count.
    Image16* GetItemIcon(uint16_t index) { return Icon(itemIcons.get(), index); }
    Image16* GetSkillIcon(uint16_t index) { return Icon(skillIcons.get(), index); }
    Image16* GetItemFullIcon(uint16_t index) { return Icon(itemFullIcons.get(), index); }
    // The icon keyed onto the surface with its top-left at (x, y), cut to the surface. Nothing for
    // id 0, an id without a record, or an icon number of 0 or beyond the bank.
    void DrawSkillIcon(uint16_t moogongId, int32_t x, int32_t y, Surface* surface);
    void DrawItemIcon(uint16_t itemId, int32_t x, int32_t y, Surface* surface);
    void DrawItemFullIcon(uint16_t itemId, int32_t x, int32_t y, Surface* surface);
    void SetPointerOverUi(bool over);
    void RequestOptionsAndQuickSlots();
    void ToggleSortOrder(uint8_t* order);
    void CopyItemOptions(ItemSlot* destination, const ItemSlot* source);

    // The drag of an item or skill between windows, and the item-upgrade drag.
    bool BeginDrag(uint8_t window, uint8_t control);
    void SetDragTarget(uint8_t window, uint8_t control);
    void CancelDrag();
    bool BeginUpgradeDrag(uint8_t window, uint8_t control);
    void SetUpgradeDragTarget(uint8_t window, uint8_t control);   // kept as part of the menu manager's interface; nothing calls it today
    uint32_t IsUpgradeDragging() const { return upgradeDragActive; }
    // The drag's source and target kept for the window that asks for an amount.
    void SaveDrag();
    void ClearSavedDrag();

    CGameSceneLink* scene = nullptr;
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

protected:
    CMenuBase() = default;

private:
    static Image16* Icon(std::vector<Image16>* bank, uint16_t index) {
        return bank && index < bank->size() ? &(*bank)[index] : nullptr;
    }
    void DrawIcon(std::vector<Image16>* bank, uint16_t iconNumber, int32_t x, int32_t y, Surface* surface);
};
