/*
 * Builds the windows of the game scene, wires them together, and passes them the mouse, the keys
 * and the drawing in fixed orders that differ from one another. The constructor only hands out
 * links; Init must run before the rest, because it creates the windows, the message boxes, the
 * guild data and the icon banks, and Release undoes it. OpenMenu and CloseMenu keep at most one
 * modal window current through currentMenu, where 0 means none. The drag functions read or clear
 * the shared drag state that the windows and the cursor work on.
 */
#include "windows/CMenuManager.h"

#include "data/CTextScript.h"
#include "gfx/CGraphicsDevice.h"
#include "gfx/ImageArchive.h"
#include "input/CImeInput.h"
#include "net/PacketTypes.h"
#include "platform/Input.h"
#include "windows/base/CGameSceneLink.h"
#include "windows/base/CMouseCursor.h"
#include "windows/base/CMsgBoxBase.h"
#include "windows/base/MSGBoxOkCencelCombo.h"
#include "windows/base/MSGBoxOkCencelInput.h"
#include "windows/base/MSGBoxOkCencelText.h"
#include "windows/base/MSGBoxOkText.h"
#include "windows/items/GameOptions.h"

namespace {

constexpr uint32_t kHelpTextColour = 0xDFF2FF;
constexpr uint8_t kFirstModalMenu = 10;   // below it the HUD windows

// One pass of the mouse to an open window; true when it lies under the pointer.
bool Offer(CUIWindow& w, int32_t x, int32_t y, uint32_t flags) {
    // A closed window gets no event and never counts as being under the pointer.
    if (w.openId == 0) return false;
    // The window handles the event before the hit test, so the answer reflects where it stands
    // afterwards, for instance when the handler has just moved or closed it.
    w.OnMouse(x, y, flags);
    InputPoint p{x, y};
    return w.HitTest(&p) != 0;
}

}  // namespace

// The body runs after all member windows and both groups are constructed, so the addresses handed
// out here point to finished objects and stay valid as long as the manager lives.
CMenuManager::CMenuManager() {
    // Each window that reaches another is handed the group of that window's room.
    activeMoogongPanel.SetMenus(&itemMenus);
    gaugePanel.SetMenus(&itemMenus);
    chatWindow.SetMenus(&itemMenus, &socialMenus);
    menuBar.SetMenus(this);
    moogongMenu.SetMenus(&itemMenus);
    quickSlotBar.SetMenus(&itemMenus);
    inventoryMenu.SetMenus(&itemMenus);
    npcMenu.SetMenus(&itemMenus);
    systemMenu.SetMenus(&itemMenus);
    infoBoxMenu.SetMenus(&itemMenus);
    tradeMenu.SetMenus(&itemMenus);
    deathDialog.SetMenus(&itemMenus);
    partyMenu.SetMenus(&socialMenus);
    warehouseMenu.SetMenus(&itemMenus);
    moogongExMenu.SetMenus(&itemMenus);
    itemUpgradeMenu.SetMenus(&itemMenus);
}

// The order carries meaning: Init creates the list in two parts, split at index 16. Indices 0 to
// 15 run from activeMoogongPanel to partyMenu, and 16 onwards from guildMembersMenu to
// itemUpgradeMenu. A window inserted in the first part shifts the split, so the 16 in both loops
// of Init must move with it.
std::vector<CUIWindow*> CMenuManager::Members() {
    return {&activeMoogongPanel, &gaugePanel,       &chatWindow,          &menuBar,          &moogongMenu,
            &quickSlotBar,       &inventoryMenu,    &npcMenu,             &statusMenu,       &systemMenu,
            &mapMenu,            &helpMenu,         &infoBoxMenu,         &tradeMenu,        &deathDialog,
            &partyMenu,          &guildMembersMenu, &guildManageMenu,     &guildApplicantsMenu, &guildNameMenu,
            &guildDirectoryMenu, &warehouseMenu,    &moogongExMenu,       &npcServiceDialog, &itemUpgradeMenu};
}

void CMenuManager::Init(CGameSceneLink* gameScene) {
    scene = gameScene;
    dragActive = 0;
    dragSourceWindow = dragSourceControl = dragTargetWindow = dragTargetControl = 0;
    upgradeDragActive = 0;
    upgradeSourceWindow = upgradeSourceControl = upgradeTargetWindow = upgradeTargetControl = 0;
    // A missing bank is reported by its loader and leaves the bank empty.
    skillIcons = LoadImageArchive(kSkillIconBank, &skillIconCount, 0);
    // Count and pointer are kept in agreement: with a null bank the count is 0, so an index
    // checked against the count is refused before the pointer is used.
    if (!skillIcons) skillIconCount = 0;
    itemIcons = LoadImageArchive(kItemIconBank, &itemIconCount, 0);
    if (!itemIcons) itemIconCount = 0;
    itemFullIcons = LoadImageArchive(kItemFullIconBank, &itemFullIconCount, 0);
    if (!itemFullIcons) itemFullIconCount = 0;
    std::vector<CUIWindow*> members = Members();
    for (size_t i = 0; i < 16; ++i) {
        // The manager is set before Create, so a window can already reach it while it creates
        // itself.
        members[i]->SetManager(this);
        members[i]->Create();
    }
    // The boxes and the guild data are made between the two halves of the list, so the windows
    // from guildMembersMenu onwards are created with both already in place.
    msgBoxes = std::make_unique<CMsgBoxManager>();
    msgBoxes->CreateAll();
    if (msgBoxes->combo) msgBoxes->combo->SetManager(this);
    if (msgBoxes->input) msgBoxes->input->SetManager(this);
    if (msgBoxes->text) msgBoxes->text->SetManager(this);
    if (msgBoxes->okText) msgBoxes->okText->SetManager(this);
    guildData = std::make_unique<CGuildData>();
    for (size_t i = 16; i < members.size(); ++i) {
        members[i]->SetManager(this);
        members[i]->Create();
    }
    // Set last, so that Init ends with no box showing whatever the Create calls did.
    ModalKind = kModalNone;
}

// The destructor calls this too, so it can run a second time after an explicit call. The boxes are
// then null and skipped, but each window's Release must bear being repeated.
void CMenuManager::Release() {
    // Windows go first, while the boxes, the guild data and the icon banks they may refer to still
    // exist.
    for (CUIWindow* w : Members()) w->Release();
    if (msgBoxes) msgBoxes->ReleaseAll();
    msgBoxes.reset();
    guildData.reset();
    skillIcons.reset();
    skillIconCount = 0;
    itemIcons.reset();
    itemIconCount = 0;
    itemFullIcons.reset();
    itemFullIconCount = 0;
    scene = nullptr;
}

void CMenuManager::Draw() {
    // Drawn from back to front: a later entry paints over an earlier one. The chat window lies at
    // the bottom, the menu bar and the panels come above the modal windows, and helpMenu is the
    // topmost window.
    CUIWindow* order[] = {&chatWindow,       &moogongMenu,        &inventoryMenu,      &npcMenu,
                          &statusMenu,       &systemMenu,         &mapMenu,            &tradeMenu,
                          &deathDialog,      &partyMenu,          &guildMembersMenu,   &guildManageMenu,
                          &guildApplicantsMenu, &guildNameMenu,   &guildDirectoryMenu, &warehouseMenu,
                          &moogongExMenu,    &npcServiceDialog,   &itemUpgradeMenu,    &menuBar,
                          &activeMoogongPanel, &gaugePanel,       &quickSlotBar,       &infoBoxMenu,
                          &helpMenu};
    for (CUIWindow* w : order)
        if (w->openId != 0) w->Draw();
    // Boxes come after all windows, so an open question is not covered by one.
    if (msgBoxes && ModalKind != kModalNone) msgBoxes->Draw();
}

// Each open window is offered the event, even when an earlier one already lies under the pointer.
// That is why the calls read "Offer(...) || over": with the operands swapped, the first hit would
// short-circuit and the later windows would miss the event.
bool CMenuManager::OnMouse(int32_t x, int32_t y, uint32_t flags) {
    bool over = false;
    CSceneFlags* flagsOfScene = scene ? scene->SceneFlags() : nullptr;
    // This branch returns early, so the message boxes and the upgrade drop take no part and the
    // result travels only through the return value.
    if (flagsOfScene && flagsOfScene->cursorHidden) {
        // Only the chat line and the menu bar work while the cursor is hidden.
        activeMoogongPanel.SetControlState(0, kControlNormal);
        if (chatWindow.openId != 0) over = Offer(chatWindow, x, y, flags) || over;
        else ImeInput.SetActive(false, 0xFF, nullptr);
        over = Offer(menuBar, x, y, flags) || over;
        return over;
    }
    // Marked before the windows are offered the release, so they can see it during this same pass.
    // The comparison is exact: a button-up combined with other flag bits does not count.
    if (itemUpgradeMenu.dropPending && flags == kMouseLeftUp) itemUpgradeMenu.dropReleased = 1;
    over = Offer(activeMoogongPanel, x, y, flags) || over;
    over = Offer(gaugePanel, x, y, flags) || over;
    // While the chat line is closed, each mouse event switches the text input off.
    if (chatWindow.openId != 0) over = Offer(chatWindow, x, y, flags) || over;
    else ImeInput.SetActive(false, 0xFF, nullptr);
    CUIWindow* rest[] = {&moogongMenu,      &inventoryMenu,      &npcMenu,            &statusMenu,
                         &systemMenu,       &mapMenu,            &helpMenu,           &menuBar,
                         &quickSlotBar,     &tradeMenu,          &deathDialog,        &partyMenu,
                         &guildManageMenu,  &guildApplicantsMenu, &guildMembersMenu,  &guildNameMenu,
                         &guildDirectoryMenu, &warehouseMenu,    &moogongExMenu,      &npcServiceDialog,
                         &itemUpgradeMenu};
    for (CUIWindow* w : rest) over = Offer(*w, x, y, flags) || over;
    // ModalKind is read after the windows had their turn, so if a handler opens a box during this
    // pass, the box is offered the same event.
    if (msgBoxes && ModalKind != kModalNone) {
        msgBoxes->OnMouse(x, y, flags);
        InputPoint p{x, y};
        over = msgBoxes->HitTest(&p) != 0 || over;
    }
    SetPointerOverUi(over);
    // A release that is still marked after the pass, with the pointer over some window, ends the
    // drag. If a window cleared the mark while handling the event, nothing is cancelled; a release
    // over no window leaves the mark set.
    if (over && itemUpgradeMenu.dropReleased) CancelUpgradeDrag();
    return over;
}

void CMenuManager::OnKeyDown(uint32_t virtualKey) {
    // Enter under an open box would open the chat line behind it.
    const bool enterUnderBox = ModalKind != kModalNone && virtualKey == platform::input::VK_RETURN;
    // The chat window comes before the death dialog test, so it still gets keys while that dialog
    // is current.
    if (chatWindow.openId != 0 && !enterUnderBox) chatWindow.OnKeyDown(virtualKey);
    if (currentMenu == CDeathDialog::kId) return;
    CUIWindow* order[] = {&activeMoogongPanel, &gaugePanel, &menuBar,   &moogongMenu, &quickSlotBar,
                          &inventoryMenu,      &npcMenu,    &statusMenu, &systemMenu, &mapMenu,
                          &helpMenu,           &partyMenu,  &guildMembersMenu, &guildNameMenu};
    // openId is tested at each window's turn, not beforehand. If menuBar, third in the list, opens
    // the inventory on a key, the inventory, sixth, gets that key as well.
    for (CUIWindow* w : order)
        if (w->openId != 0) w->OnKeyDown(virtualKey);
}

// Returns null for an id that belongs to no member window, so callers must test the result, as
// CloseMenu does.
CUIWindow* CMenuManager::WindowById(uint8_t id) {
    switch (id) {
    case CQuickSlotBar::kId: return &quickSlotBar;
    case CChatWindow::kId: return &chatWindow;
    case CMenuBar::kId: return &menuBar;
    case CActiveMoogongPanel::kId: return &activeMoogongPanel;
    case CGaugePanel::kId: return &gaugePanel;
    case CInventoryMenu::kId: return &inventoryMenu;
    case CStatusMenu::kId: return &statusMenu;
    case CMoogongMenu::kId: return &moogongMenu;
    case CSystemMenu::kId: return &systemMenu;
    case CNpcMenu::kId: return &npcMenu;
    case CMapMenu::kId: return &mapMenu;
    case CHelpMenu::kId: return &helpMenu;
    case CInfoBoxMenu::kId: return &infoBoxMenu;
    case CTradeMenu::kId: return &tradeMenu;
    case CDeathDialog::kId: return &deathDialog;
    case CPartyMenu::kId: return &partyMenu;
    case CGuildMembersMenu::kId: return &guildMembersMenu;
    case CGuildManageMenu::kId: return &guildManageMenu;
    case CGuildApplicantsMenu::kId: return &guildApplicantsMenu;
    case CGuildNameMenu::kId: return &guildNameMenu;
    case CGuildDirectoryMenu::kId: return &guildDirectoryMenu;
    case CWarehouseMenu::kId: return &warehouseMenu;
    case CMoogongExMenu::kId: return &moogongExMenu;
    case CNpcServiceDialog::kId: return &npcServiceDialog;
    case CItemUpgradeMenu::kId: return &itemUpgradeMenu;
    default: return nullptr;
    }
}

void CMenuManager::OpenMenu(uint8_t id) {
    if (currentMenu == CDeathDialog::kId) return;   // nothing opens over the death dialog
    // Asking for the window that is already current closes it, so one key or button works as a
    // toggle.
    if (id == currentMenu) {
        CloseMenu(id);
        return;
    }
    // The old window is closed before the new one opens, which keeps two modal windows from being
    // current together. With nothing open this is CloseMenu(0), which closes no window.
    CloseMenu(currentMenu);
    switch (id) {
    case CInventoryMenu::kId: inventoryMenu.Open(); break;
    case CStatusMenu::kId: statusMenu.Open(); break;
    case CMoogongMenu::kId: moogongMenu.Open(); break;
    case CSystemMenu::kId: systemMenu.Open(); break;
    case CNpcMenu::kId: npcMenu.Open(); break;
    case CMapMenu::kId: mapMenu.Open(); break;
    case CHelpMenu::kId: helpMenu.Open(); break;
    case CInfoBoxMenu::kId: infoBoxMenu.Open(); break;
    case CTradeMenu::kId: tradeMenu.Open(); break;
    case CDeathDialog::kId: deathDialog.Open(); break;
    case CPartyMenu::kId: partyMenu.Open(); break;
    case CGuildMembersMenu::kId: guildMembersMenu.Open(); break;
    case CGuildManageMenu::kId: guildManageMenu.Open(); break;
    case CGuildApplicantsMenu::kId: guildApplicantsMenu.Open(); break;
    case CGuildNameMenu::kId: guildNameMenu.Open(); break;
    case CGuildDirectoryMenu::kId: guildDirectoryMenu.Open(); break;
    case CWarehouseMenu::kId: warehouseMenu.Open(); break;
    case CMoogongExMenu::kId: moogongExMenu.Open(); break;
    case CNpcServiceDialog::kId: npcServiceDialog.Open(); break;
    default: break;   // 13, 16, 31 and ids outside the menus open nothing
    }
    // Recorded after Open, so currentMenu is still 0 from the CloseMenu above when Open starts.
    currentMenu = id;
}

void CMenuManager::CloseMenu(uint8_t id) {
    // The HUD windows are never current, and the item-upgrade window opens itself and is never
    // current either: closing them only forgets the id.
    if (id >= kFirstModalMenu && id < CItemUpgradeMenu::kId)
        if (CUIWindow* w = WindowById(id)) w->Close();
    // Cleared for whatever id was passed, and only after Close has run, so a Close handler can
    // still see which menu was current.
    currentMenu = 0;
}

void CMenuManager::ShowHelpText(uint16_t x, uint16_t y, const char* text) {
    // The bounds are tested on the position as passed in, before the shift below.
    if (!text || !text[0] || x > ScreenWidth || y > ScreenHeight || GameOptions[0] == 0) return;
    // Callers give y for a screen 480 high, and the text keeps its distance from the bottom edge.
    // With a ScreenHeight of 768, y = 400 becomes 688; at 480 it stays 400.
    systemMenu.DrawTextToWorkSurface(x, y + ScreenHeight - 480, text, kHelpTextColour);
}

// Clears every trace of the upgrade drag together: the slots, the cursor's icon, both drop marks
// and the mouse capture. OnMouse tests dropPending and dropReleased on later events, so a mark
// left behind would act on a drag that no longer exists.
void CMenuManager::CancelUpgradeDrag() {
    upgradeDragActive = 0;
    upgradeSourceWindow = upgradeSourceControl = upgradeTargetWindow = upgradeTargetControl = 0;
    if (cursor) cursor->upgradeIcon = 0;
    itemUpgradeMenu.dropPending = 0;
    itemUpgradeMenu.dropReleased = 0;
    MouseCaptureId = 0;
}

void CMenuManager::DropCarried() {
    const uint8_t source = dragSourceWindow, control = dragSourceControl;
    if (source == CInventoryMenu::kId && control >= CInventoryMenu::kFirstBagControl &&
        control <= CInventoryMenu::kLastBagControl) {
        // Slot values count from 1, while GetSlot takes an index from 0: value 5 reads slot 4, and
        // DiscardItem is given the 5. Zero would wrap when reduced by one, and a value above 0xFF
        // would be cut by the cast, so both are refused.
        uint16_t v = inventoryMenu.GetSlotValue(control);
        ItemSlot* item = v >= 1 && v <= 0xFF ? inventoryMenu.GetSlot(uint8_t(v - 1), CInventoryMenu::kBag) : nullptr;
        if (item && item->count == 1) {
            inventoryMenu.DiscardItem(v, 1);
        } else if (item && item->count >= 2) {
            // A stack asks for the amount on the chat line; the source stays for the answer.
            ImeInput.StartWithPrompt(TextScript ? TextScript->GetLine(CMouseCursor::kAmountPromptLine) : nullptr, true,
                                     CMouseCursor::kAmountPromptLength, nullptr);
            promptPurpose = 0;
            rememberedItem = *item;
            // The slot number is stored in its form counted from 1, beside a copy of the item as
            // it was when the question was asked.
            rememberedSlot = uint8_t(v);
            if (cursor) cursor->dragIcon = 0;
            // The return skips CancelDrag on purpose; just the icon and the active flag are
            // cleared here.
            dragActive = 0;
            return;
        }
    }
    // Dropping from the quick slot bar clears only the shortcut entry; no item is discarded.
    if (source == CQuickSlotBar::kId) {
        const uint8_t entry = quickSlotBar.EntryFromControl(control);
        if (entry != CQuickSlotBar::kNone) quickSlotBar.ClearEntry(entry);
    }
    CancelDrag();
}

// Tells which window the drag began in and whether an item is carried. The flag is preset to true
// and stays so when null is returned, so test the pointer before relying on it. dragActive is not
// looked at.
CUIWindow* CMenuManager::CarriedFrom(bool* item) {
    *item = true;
    switch (dragSourceWindow) {
    // This bar can hold items and other entries, so the cursor's own flag decides; without a
    // cursor the answer is false.
    case CQuickSlotBar::kId: *item = cursor && cursor->dragIsItem; return &quickSlotBar;
    case CActiveMoogongPanel::kId: *item = false; return &activeMoogongPanel;
    case CInventoryMenu::kId: return &inventoryMenu;
    case CMoogongMenu::kId: *item = false; return &moogongMenu;
    case CNpcMenu::kId: return &npcMenu;
    case CTradeMenu::kId: return &tradeMenu;
    case CWarehouseMenu::kId: return &warehouseMenu;
    case CMoogongExMenu::kId: *item = false; return &moogongExMenu;
    default: return nullptr;
    }
}

void CMenuManager::RequestWorldQuit() { systemMenu.SendBareRequest(packet::kQuit); }

void CMenuManager::AskGuildName(uint8_t purpose) {
    // Stored before OpenMenu, so that the window has its purpose when it opens. OpenMenu's rules
    // still apply: if the name window is already current this closes it, and under the death
    // dialog it does not open.
    guildNameMenu.purpose = purpose;
    OpenMenu(CGuildNameMenu::kId);
}
