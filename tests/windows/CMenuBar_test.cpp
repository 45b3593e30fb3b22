/*
 * Checks how the menu bar and the menu set react to keys and clicks, judged by the current menu,
 * the windows' openId, the modal box and the packets collected in sent. Keys arrive by two paths:
 * OnKeyDown takes single virtual-key codes, while Alt combinations and Print Screen are polled
 * from InputDevice during the bar's OnMouse pass. The fixture swaps in its own input device, so a
 * test sets key flags and then runs one pass with Poll.
 */
#include "windows/CMenuBar.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <vector>

#include "input/CInputDevice.h"
#include "platform/Input.h"
#include "platform/Registry.h"
#include "support/ScratchDir.h"
#include "windows/WindowsFixture.h"

namespace {

class Bar : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        // The registry is pointed at a file in the scratch directory, so settings stored by a test
        // stay out of other runs.
        platform::registry::SetFilePath(dir.HostPath("registry"));
        previousInput = std::move(InputDevice);
        InputDevice = std::make_unique<CInputDevice>();
    }
    // Undoes SetUp before the base fixture tears down. The text-field mode is reset here too,
    // because some tests leave it changed.
    void TearDown() override {
        InputDevice = std::move(previousInput);
        ImeInput.mode = kNoTextField;
        platform::registry::SetFilePath("");
        WindowsFixture::TearDown();
    }
    // One frame of the bar with the polled keys as given; the edges are cleared afterwards.
    void Poll() {
        // A pass at the corner without buttons is enough to make the bar read the keys. The device
        // is then replaced whole, held keys included, so a test must set Alt again before each
        // Poll.
        bar.OnMouse(0, 0, 0);
        *InputDevice = CInputDevice{};
    }
    // A click needs two passes, since the release is what counts as the click. One pixel in from
    // the corner is inside the button.
    void ClickButton(uint8_t c) {
        const Rect& r = bar.controls[c].rect;
        bar.OnMouse(r.left + 1, r.top + 1, kMouseLeftDown);
        bar.OnMouse(r.left + 1, r.top + 1, kMouseLeftUp);
    }

    ScratchDir dir;
    std::unique_ptr<CInputDevice> previousInput;
    // This refers into the fixture's own menus object, a base-class member that is built before
    // it.
    CMenuBar& bar = menus.menuBar;
};

// One key press from a known starting state, with the menu and the number of trade cancels
// expected afterwards.
struct HotkeyCase {
    const char* name;
    uint8_t current;      // the menu current before the key
    bool help;            // the help book is opened first
    uint32_t key;
    uint8_t after;        // the menu current afterwards
    size_t tradeSteps;    // cancel requests the trade window got
};

TEST_F(Bar, HotkeysOpenCloseAndCancel) {
    const HotkeyCase cases[] = {
        {"Esc with nothing open opens the system window", 0, false, platform::input::VK_ESCAPE, 14, 0},
        {"Esc with the trade current cancels the trade instead", 20, false, platform::input::VK_ESCAPE, 20, 1},
        {"Esc closes the current window", 10, false, platform::input::VK_ESCAPE, 0, 0},
        {"Esc with help open closes it", 0, true, platform::input::VK_ESCAPE, 0, 0},
        {"4 with the guild list current closes it", 23, false, '4', 0, 0},
        {"4 with the party current closes it", 22, false, '4', 0, 0},
        {"4 opens the party window", 0, false, '4', 22, 0},
        {"1 opens the inventory", 0, false, '1', 10, 0},
        {"1 again closes it", 10, false, '1', 0, 0},
        {"2 opens the status window", 0, false, '2', 11, 0},
        {"9 opens the system window", 0, false, '9', 14, 0},
        {"Tab with the inventory open shows the map", 10, false, platform::input::VK_TAB, 17, 0},
        {"Tab with the map open closes it", 17, false, platform::input::VK_TAB, 0, 0},
        {"F12 opens help", 0, false, platform::input::VK_F12, 18, 0},
        {"5 does nothing", 10, false, '5', 10, 0},
        {"a code below 9 does nothing", 0, false, 8, 0, 0},
    };
    for (const HotkeyCase& c : cases) {
        // The cases share one menu set, so whatever the last one left open is closed first.
        menus.CloseMenu(menus.currentMenu);
        if (c.current) menus.OpenMenu(c.current);
        if (c.help) menus.OpenMenu(CHelpMenu::kId);
        menus.tradeMenu.requestPending = 0;   // the cancel a closed trade sent was answered
        // Cleared after the preparation, so packets sent by opening or closing windows are not
        // counted against the key.
        sent.clear();
        menus.OnKeyDown(c.key);
        EXPECT_EQ(menus.currentMenu, c.after) << c.name;
        // Only packets equal to these two bytes count, so other requests a key may cause do not
        // disturb the check.
        const size_t cancels = size_t(std::count(sent.begin(), sent.end(), std::vector<uint8_t>{0x1B, 0x07}));
        EXPECT_EQ(cancels, c.tradeSteps) << c.name << ": the trade's cancel step";
    }
    // The table only looks at currentMenu; this part also confirms that the inventory itself was
    // closed rather than left open behind the map.
    menus.CloseMenu(menus.currentMenu);
    menus.OpenMenu(CInventoryMenu::kId);
    menus.OnKeyDown(platform::input::VK_TAB);
    EXPECT_EQ(menus.inventoryMenu.openId, 0) << "the map replaces the inventory";
    EXPECT_EQ(menus.mapMenu.openId, CMapMenu::kId);
}

TEST_F(Bar, NothingActsWhileTypingOrABoxIsUpOrDeathIsCurrent) {
    ImeInput.mode = 4;
    menus.OnKeyDown(platform::input::VK_ESCAPE);
    EXPECT_EQ(menus.currentMenu, 0) << "the chat line has the keyboard";
    ImeInput.mode = kNoTextField;
    ModalKind = kModalText;
    menus.OnKeyDown('1');
    EXPECT_EQ(menus.currentMenu, 0) << "a message box is open";
    ModalKind = kModalNone;
    menus.OpenMenu(CDeathDialog::kId);
    // This goes to the bar directly, while the next key goes through the menu set, so both entry
    // points are covered with the death dialog up.
    bar.OnKeyDown(platform::input::VK_ESCAPE);
    EXPECT_EQ(menus.currentMenu, CDeathDialog::kId) << "Esc does not close the death dialog";
    menus.OnKeyDown('1');
    EXPECT_EQ(menus.currentMenu, CDeathDialog::kId) << "nothing opens over it";
}

TEST_F(Bar, HelpPagesTurnWithTheArrows) {
    menus.OpenMenu(CHelpMenu::kId);
    menus.OnKeyDown(platform::input::VK_LEFT);
    EXPECT_EQ(menus.helpMenu.page, 8u) << "Left on page 0 shows page 8";
    // There are nine pages, 0 to 8, and the arrows wrap at both ends.
    menus.OnKeyDown(platform::input::VK_RIGHT);
    EXPECT_EQ(menus.helpMenu.page, 0u) << "Right on page 8 shows page 0";
    menus.OnKeyDown(platform::input::VK_RIGHT);
    EXPECT_EQ(menus.helpMenu.GetPieceNormal(0), 1) << "the control shows the page";
    // The book is closed on page 1, so page 0 after reopening shows a real reset.
    menus.OnKeyDown(platform::input::VK_ESCAPE);
    menus.OpenMenu(CHelpMenu::kId);
    EXPECT_EQ(menus.helpMenu.page, 0u) << "reopening starts at page 0";
}

TEST_F(Bar, ButtonsOpenTheirWindowsAndLightWhileOpen) {
    // The expected pieces come in threes per button: button c shows 3c + 1 normally and 3c + 2
    // while lit. Button 8 therefore goes from 25 to 26, and button 3 lit is 11.
    ClickButton(0);
    EXPECT_EQ(menus.currentMenu, CInventoryMenu::kId);
    EXPECT_EQ(bar.GetPieceNormal(0), 2) << "the inventory's button lit";
    EXPECT_EQ(bar.GetPieceNormal(8), 25);
    ClickButton(8);
    EXPECT_EQ(menus.currentMenu, CSystemMenu::kId);
    EXPECT_EQ(bar.GetPieceNormal(0), 1) << "back to normal once closed";
    EXPECT_EQ(bar.GetPieceNormal(8), 26);
    menus.OpenMenu(23);
    // OpenMenu is called without a click here, so an idle pass lets the bar update its buttons
    // before they are read.
    bar.OnMouse(0, 0, 0);
    EXPECT_EQ(bar.GetPieceNormal(3), 11) << "the guild list lights the party button";
    EXPECT_EQ(bar.GetPieceNormal(6), 20) << "the chat window is shown from the start";
    EXPECT_EQ(bar.GetPieceNormal(5), 17) << "so is the quick-slot bar";
}

TEST_F(Bar, ShowingTheChatSendsItsRequestEveryTime) {
    for (int round = 0; round < 2; ++round) {
        // Writing openId hides the chat without its hide request, so each round adds exactly one
        // packet. sent is not cleared, which is why the count grows to 2 and then 3.
        menus.chatWindow.openId = 0;
        ClickButton(6);
        EXPECT_EQ(menus.chatWindow.openId, CChatWindow::kId);
        ASSERT_EQ(sent.size(), size_t(round + 1));
        EXPECT_EQ(sent.back(), (std::vector<uint8_t>{0x3C, 0x07}));
    }
    // The chat is still open from the last round, so this click hides it.
    ClickButton(6);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent.back(), (std::vector<uint8_t>{0x3D, 0x07})) << "hiding is the chat window's own request";
    menus.activeMoogongPanel.openId = 0;
    menus.gaugePanel.openId = CGaugePanel::kId;
    ClickButton(7);
    EXPECT_EQ(menus.activeMoogongPanel.openId, CActiveMoogongPanel::kId);
    EXPECT_EQ(menus.gaugePanel.openId, 0) << "the panel takes the gauges' place";
}

TEST_F(Bar, AltXAsksToQuitOrTakesTheQuestionAway) {
    // Alt is read as a held key from keyState, and X as a fresh press from keyPressed.
    InputDevice->keyState[platform::input::DIK_LMENU] = 0x80;
    InputDevice->keyPressed[platform::input::DIK_X] = 1;
    Poll();
    EXPECT_EQ(menus.currentMenu, CSystemMenu::kId) << "the system window opens";
    EXPECT_EQ(ModalKind, kModalConfirm) << "with the quit question";

    InputDevice->keyState[platform::input::DIK_LMENU] = 0x80;
    InputDevice->keyPressed[platform::input::DIK_X] = 1;
    Poll();
    EXPECT_EQ(menus.currentMenu, 0) << "Alt+X with the question up closes the window";
    EXPECT_EQ(ModalKind, kModalNone);

    menus.OpenMenu(CSystemMenu::kId);
    InputDevice->keyState[platform::input::DIK_LMENU] = 0x80;
    InputDevice->keyPressed[platform::input::DIK_X] = 1;
    Poll();
    EXPECT_EQ(menus.currentMenu, CSystemMenu::kId) << "an open system window stays to show its question";
    EXPECT_EQ(ModalKind, kModalConfirm);
    // The question is removed by hand but the system window stays current, so the last step proves
    // that X alone does not bring it back.
    ModalKind = kModalNone;

    InputDevice->keyPressed[platform::input::DIK_X] = 1;
    Poll();
    EXPECT_EQ(ModalKind, kModalNone) << "X without Alt asks nothing";
}

TEST_F(Bar, AltRAsksToReturnOnce) {
    InputDevice->keyState[platform::input::DIK_LMENU] = 0x80;
    InputDevice->keyPressed[platform::input::DIK_R] = 1;
    Poll();
    // An ASSERT, because reading sent[0] from an empty vector would be undefined.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (std::vector<uint8_t>{0xEA, 0x03}));
}

// The keys released in one pass, the conditions that may block polling, and the number of
// screenshots expected.
struct PollCase {
    const char* name;
    std::vector<uint8_t> released;
    bool help, typing, restricted;
    uint32_t screenshots;
};

TEST_F(Bar, PrintScreenUnlessAChannelKeyOrABlockCameFirst) {
    const PollCase cases[] = {
        {"Print Screen saves one", {platform::input::DIK_SYSRQ}, false, false, false, 1},
        {"a channel key first ends the pass", {platform::input::DIK_P, platform::input::DIK_SYSRQ}, false, false, false, 0},
        {"nothing is polled under the help book", {platform::input::DIK_SYSRQ}, true, false, false, 0},
        {"nothing is polled while typing", {platform::input::DIK_SYSRQ}, false, true, false, 0},
        {"restricted mode still saves", {platform::input::DIK_SYSRQ}, false, false, true, 1},
    };
    for (const PollCase& c : cases) {
        scene.screenshots = 0;
        menus.CloseMenu(menus.currentMenu);
        if (c.help) menus.OpenMenu(CHelpMenu::kId);
        ImeInput.mode = c.typing ? 4 : kNoTextField;
        scene.flags.restrictedMode = c.restricted ? 1 : 0;
        // The flags are all set before the single pass, so the order in the list has no effect;
        // the channel key wins because the bar handles it first and ends the pass.
        for (uint8_t k : c.released) InputDevice->keyReleased[k] = 1;
        Poll();
        EXPECT_EQ(scene.screenshots, c.screenshots) << c.name;
    }
}

}  // namespace
