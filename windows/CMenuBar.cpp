/*
 * Runs the column of nine buttons at the right edge and the keyboard shortcuts that go with it.
 * Mouse clicks and several keys meet in OnControlClick, which opens menus or toggles the side
 * panels through the menu manager. OnKeyDown handles key messages, while PollKeys reads the input
 * device once per mouse pass. That pass, in OnMouse, also drives timers of other windows and ends
 * by lighting the buttons of whatever is open.
 */
#include "windows/CMenuBar.h"

#include <cstring>

#include "data/CTextScript.h"
#include "gfx/BackBufferDraw.h"
#include "input/CImeInput.h"
#include "input/CInputDevice.h"
#include "net/CNetClient.h"
#include "net/PacketTypes.h"
#include "platform/ByteWriter.h"
#include "platform/Input.h"
#include "windows/CMenuManager.h"
#include "windows/base/CGameSceneLink.h"
#include "windows/base/CMsgBoxBase.h"
#include "world/CMyCharacter.h"

using platform::input::DIK_APOSTROPHE, platform::input::DIK_B, platform::input::DIK_L, platform::input::DIK_LBRACKET,
      platform::input::DIK_LMENU, platform::input::DIK_P, platform::input::DIK_R, platform::input::DIK_RBRACKET,
      platform::input::DIK_RMENU, platform::input::DIK_SEMICOLON, platform::input::DIK_SYSRQ, platform::input::DIK_X,
      platform::input::VK_ESCAPE, platform::input::VK_F12, platform::input::VK_LEFT, platform::input::VK_RIGHT,
      platform::input::VK_TAB;

namespace {

constexpr int32_t kHelpX = 26, kHelpY = 370;
constexpr int32_t kButtonLeft = 615, kButtonRight = 640, kButtonTop = 54, kButtonHeight = 27;
constexpr int32_t kPieceWidth = 25;
// The bar's art sits right of x 640 on its sheet, which other windows share.
constexpr int32_t kSheetLeft = 640, kButtonsLeft = 672;

// Digits, letters, Escape and the arrow keys all have codes between these two.
constexpr uint32_t kFirstHotkey = VK_TAB, kLastHotkey = VK_F12;

constexpr uint32_t kActionAttack = 3;
constexpr uint8_t kHighestSwitchableType = 14;

// Channel keys, polled in this order; the first that fires ends the pass.
struct ChannelKey {
    uint8_t key, channel;
};
constexpr ChannelKey kChannelKeys[] = {{DIK_P, 2}, {DIK_LBRACKET, 3}, {DIK_RBRACKET, 4},
                                       {DIK_APOSTROPHE, 1}, {DIK_SEMICOLON, 6}, {DIK_L, 5}};

// Piece 0 is the bar's background. Button c then owns pieces 3c + 1 to 3c + 3 for its normal,
// hover and pressed looks, a numbering that Create and UpdateButtonLooks rely on.
std::array<ImagePiece, CMenuBar::kPieceCount> BuildPieces() {
    std::array<ImagePiece, CMenuBar::kPieceCount> table{};
    table[0] = {0, {kSheetLeft, 0, kSheetLeft + 30, 327}};
    for (int c = 0; c < CMenuBar::kControlCount; ++c)
        for (int look = 0; look < 3; ++look) {
            const int32_t x = kButtonsLeft + look * kPieceWidth, y = c * kButtonHeight;
            // The hover look of button 2 is piece 8, cut from x 697 to 722 and y 54 to 81.
            table[size_t(3 * c + look + 1)] = {0, {x, y, x + kPieceWidth, y + kButtonHeight}};
        }
    return table;
}

}  // namespace

const std::array<ImagePiece, CMenuBar::kPieceCount>& CMenuBar::PieceTable() {
    // Built on the first call and shared from then on.
    static const std::array<ImagePiece, kPieceCount> table = BuildPieces();
    return table;
}

// The buttons touch without a gap: button 2 covers y 108 to 135. The x values are for a 640-pixel
// screen until AlignRight moves them.
Rect CMenuBar::ButtonRect(uint8_t c) {
    const int32_t top = kButtonTop + kButtonHeight * c;
    return {kButtonLeft, top, kButtonRight, top + kButtonHeight};
}

// The counts have to be in place before Create, because the base sizes its arrays from them.
CMenuBar::CMenuBar() {
    openId = kId;
    controlCount = kControlCount;
    pieceCount = kPieceCount;
}

platform::text::Font CMenuBar::Create() {
    platform::text::Font f = CUIWindow::Create();
    UseGameMenuSheet(0, kSheetImage);
    CopyPieces(PieceTable().data());
    for (uint8_t c = 0; c < kControlCount && controls; ++c) {
        SetButton(c, ButtonRect(c), uint16_t(3 * c + 1));
        const char* tip = TextScript ? TextScript->GetLine(kFirstTooltip + c) : nullptr;
        // Copies at most 80 bytes; the terminator is the last byte of the record, which the base
        // Create has just cleared.
        std::strncpy(controls[c].tooltip, tip ? tip : "", sizeof controls[c].tooltip - 1);
    }
    rect = {610, 5, 640, 332};
    // Comes last because it shifts the window and all button rectangles together; anything placed
    // afterwards would stay at its 640-pixel position.
    AlignRight();
    return f;
}

// Replaces the base drawing: the background goes under the buttons, and the tooltip is handed to
// the manager for a fixed place instead of being drawn beside the pointer.
void CMenuBar::Draw() {
    if (const Rect* src = GetPieceRect(0))
        if (Surface* sheet = GetPieceSheet(0)) BltFastToBackBuffer(rect.left, rect.top, sheet, src, kBltFastKeyedWait);
    for (uint8_t c = 0; c < kControlCount; ++c) DrawControl(c);
    if (manager && controls && hovered < kControlCount) manager->ShowHelpText(kHelpX, kHelpY, controls[hovered].tooltip);
}

void CMenuBar::OnControlClick(uint8_t control) {
    // OnMouse calls this on every pass over a button, so the state test is what limits it to a
    // release. Keys get through because ClickControl sets the clicked state first.
    if (!manager || !controls || control >= kControlCount || controls[control].state != kControlClicked) return;
    CMenuManager& m = *menus;
    switch (control) {
    case 0: m.OpenMenu(CInventoryMenu::kId); break;
    case 1: m.OpenMenu(CStatusMenu::kId); break;
    case 2: m.OpenMenu(CMoogongMenu::kId); break;
    case 3: m.OpenMenu(CPartyMenu::kId); break;
    case 5:
        // An open panel is closed through its own hide button, so that panel's click handling
        // runs; a closed one is opened by setting its id.
        if (m.quickSlotBar.openId == CQuickSlotBar::kId) m.quickSlotBar.ClickControl(CQuickSlotBar::kHideButton);
        else if (m.quickSlotBar.openId == 0) m.quickSlotBar.openId = CQuickSlotBar::kId;
        break;
    case 6:
        if (m.chatWindow.openId == CChatWindow::kId) {
            m.chatWindow.ClickControl(CChatWindow::kHide);
        } else if (m.chatWindow.openId == 0) {
            m.chatWindow.openId = CChatWindow::kId;
            // The packet goes out only on this opening path, not when the chat window is hidden.
            ByteWriter request;
            request.U16(packet::kShowChat);
            NetClient.Send(request);
        }
        break;
    case 7:
        if (m.activeMoogongPanel.openId == CActiveMoogongPanel::kId) {
            m.activeMoogongPanel.ClickControl(CActiveMoogongPanel::kHideControl);
        } else if (m.activeMoogongPanel.openId == 0) {
            // Opening this panel closes the gauge panel.
            m.gaugePanel.openId = 0;
            m.activeMoogongPanel.openId = CActiveMoogongPanel::kId;
        }
        break;
    case 8: m.OpenMenu(CSystemMenu::kId); break;
    default: break;   // button 4 does nothing
    }
}

// Clears slot 0 locally and then tells the server. Refused while the player is attacking with a
// slot 0 type above 14; types up to 14 can be cleared even then.
void CMenuBar::ClearActiveSlot0() {
    CMyCharacter* player = LocalPlayer.get();
    if (!manager || !player) return;
    if (player->GetMoogongType(0) > kHighestSwitchableType && player->action == kActionAttack) return;
    ClearActiveMoogong(0);
    SendClearActiveMoogong(0);
}

// Shortcuts rest while a text field has the input or a modal box is up, so typed letters and
// digits do not trigger them.
void CMenuBar::OnKeyDown(uint32_t key) {
    if (!manager || ImeInput.mode != kNoTextField || ModalKind != kModalNone) return;
    if (key < kFirstHotkey || key > kLastHotkey) return;
    CMenuManager& m = *menus;
    const bool helpOpen = m.helpMenu.openId != 0;
    switch (key) {
    case VK_TAB: m.OpenMenu(CMapMenu::kId); break;
    // Escape peels off one layer at a time: help first, then the current menu, and with neither
    // open it brings up the system menu. A trade is not closed here but sent its cancel step.
    case VK_ESCAPE:
        if (helpOpen) m.CloseMenu(CHelpMenu::kId);
        else if (m.currentMenu == 0) m.OpenMenu(CSystemMenu::kId);
        else if (m.currentMenu == CDeathDialog::kId) {}   // no way out of death but its buttons
        else if (m.currentMenu == CTradeMenu::kId) m.tradeMenu.SendTradeStep(CTradeMenu::kStepCancel);
        else m.CloseMenu(m.currentMenu);
        break;
    case VK_LEFT: if (helpOpen) m.helpMenu.TurnPage(0); break;
    case VK_RIGHT: if (helpOpen) m.helpMenu.TurnPage(1); break;
    case '1': m.OpenMenu(CInventoryMenu::kId); break;
    case '2': m.OpenMenu(CStatusMenu::kId); break;
    case '3': m.OpenMenu(CMoogongMenu::kId); break;
    case '4':
        // The guild member list counts as part of the party button, so the key closes either of
        // them.
        if (m.currentMenu == CPartyMenu::kId || m.currentMenu == CGuildMembersMenu::kId) m.CloseMenu(m.currentMenu);
        else m.OpenMenu(CPartyMenu::kId);
        break;
    case '6':
        // The digit is one above the button index, so key 6 stands for button 5. ClickControl is
        // used because a direct OnControlClick would fail its state test.
        if (m.quickSlotBar.openId != 0) m.quickSlotBar.ClickControl(CQuickSlotBar::kHideButton);
        else ClickControl(5);
        break;
    case '7':
        if (m.chatWindow.openId != 0) m.chatWindow.ClickControl(CChatWindow::kHide);
        else ClickControl(6);
        break;
    case '8':
        if (m.activeMoogongPanel.openId != 0) m.activeMoogongPanel.ClickControl(CActiveMoogongPanel::kHideControl);
        else ClickControl(7);
        break;
    case '9': m.OpenMenu(CSystemMenu::kId); break;
    case 'G': ClearActiveSlot0(); break;
    // The eight letters A S D F Z X C V use the even controls 2 to 16 of the quick slot bar, in
    // that order.
    case 'A': m.quickSlotBar.UseEntry(m.quickSlotBar.EntryFromControl(2)); break;
    case 'S': m.quickSlotBar.UseEntry(m.quickSlotBar.EntryFromControl(4)); break;
    case 'D': m.quickSlotBar.UseEntry(m.quickSlotBar.EntryFromControl(6)); break;
    case 'F': m.quickSlotBar.UseEntry(m.quickSlotBar.EntryFromControl(8)); break;
    case 'Z': m.quickSlotBar.UseEntry(m.quickSlotBar.EntryFromControl(10)); break;
    case 'X': m.quickSlotBar.UseEntry(m.quickSlotBar.EntryFromControl(12)); break;
    case 'C': m.quickSlotBar.UseEntry(m.quickSlotBar.EntryFromControl(14)); break;
    case 'V': m.quickSlotBar.UseEntry(m.quickSlotBar.EntryFromControl(16)); break;
    case VK_F12: m.OpenMenu(CHelpMenu::kId); break;
    default: break;
    }
}

// The base call has to come first, since it finds the hovered button and sets its state. The
// timers and key polling below run even when a modal box or a pending request holds back the
// click.
void CMenuBar::OnMouse(int32_t x, int32_t y, uint32_t flags) {
    CUIWindow::OnMouse(x, y, flags);
    if (hovered != kNoControl && ModalKind == kModalNone && !requestPending) OnControlClick(hovered);
    if (!manager) return;
    menus->tradeMenu.TickRequestTimeout();
    menus->partyMenu.TickInvitation();
    menus->systemMenu.PollReturnToSelect();
    PollKeys();
    // Last, so that the buttons already show what the clicks and keys of this pass opened or
    // closed.
    UpdateButtonLooks();
}

// Handles the keys read from device state. A channel key or the screenshot key ends the pass, so
// the checks after it wait for the next one. Open help, the death dialog or an active text field
// switches all of it off.
void CMenuBar::PollKeys() {
    CInputDevice* input = InputDevice.get();
    if (!manager || !input) return;
    CMenuManager& m = *menus;
    if (m.helpMenu.openId != 0 || m.deathDialog.openId != 0 || ImeInput.mode != kNoTextField) return;
    for (const ChannelKey& k : kChannelKeys)
        if (input->keyReleased[k.key]) {
            m.chatWindow.SelectChannel(k.channel, 1);
            return;
        }
    if (input->keyReleased[DIK_SYSRQ]) {
        if (m.scene) m.scene->SaveScreenshot();
        return;
    }
    if (input->keyState[DIK_LMENU] || input->keyState[DIK_RMENU]) {
        if (input->keyPressed[DIK_R]) {
            m.systemMenu.ClickControl(CSystemMenu::kReturnButton);
        } else if (input->keyPressed[DIK_X]) {
            // With the system menu open and its confirm question up, Alt+X withdraws both.
            // Otherwise it makes sure the menu is showing and presses its quit button.
            if (m.systemMenu.openId == CSystemMenu::kId && ModalKind == kModalConfirm) {
                m.CloseMenu(CSystemMenu::kId);
                ModalKind = kModalNone;
            } else {
                // Opening again would toggle the window shut and leave the question up unseen.
                if (m.currentMenu != CSystemMenu::kId) m.OpenMenu(CSystemMenu::kId);
                m.systemMenu.ClickControl(CSystemMenu::kQuitButton);
            }
        }
    }
    // Restricted mode blocks only the two panel keys below; channels, screenshot and the Alt keys
    // have been handled by now. Without scene flags the keys work.
    CSceneFlags* sceneFlags = m.scene ? m.scene->SceneFlags() : nullptr;
    if (sceneFlags && sceneFlags->restrictedMode) return;
    if (input->keyReleased[DIK_B]) m.activeMoogongPanel.ClickControl(CActiveMoogongPanel::kCombatControl);
    else if (input->keyReleased[DIK_R]) m.activeMoogongPanel.ClickControl(CActiveMoogongPanel::kRunControl);
}

// Lights a button by using its hover piece as its normal look, for example piece 11 instead of 10
// for button 3. The hover and pressed looks stay as they are.
void CMenuBar::UpdateButtonLooks() {
    if (!manager || !controls) return;
    // Every button is reset first, so one whose window has closed goes dark again. Button 4 is
    // never lit and keeps the look Create gave it.
    for (uint8_t c = 0; c < kControlCount; ++c)
        if (c != 4) SetPieceNormal(c, uint8_t(3 * c + 1));
    auto light = [this](uint8_t c) { SetPieceNormal(c, uint8_t(3 * c + 2)); };
    // The manager has one current menu, so at most one button of this group is lit. Related
    // windows share a button.
    switch (manager->currentMenu) {
    case CInventoryMenu::kId: light(0); break;
    case CStatusMenu::kId: light(1); break;
    case CMoogongMenu::kId: case CMoogongExMenu::kId: light(2); break;
    case CSystemMenu::kId: light(8); break;
    case CPartyMenu::kId: case CGuildMembersMenu::kId: light(3); break;
    default: break;
    }
    // These panels can be open beside a menu and beside each other, so each is tested separately.
    if (menus->quickSlotBar.openId == CQuickSlotBar::kId) light(5);
    if (menus->chatWindow.openId == CChatWindow::kId) light(6);
    if (menus->activeMoogongPanel.openId == CActiveMoogongPanel::kId) light(7);
}
