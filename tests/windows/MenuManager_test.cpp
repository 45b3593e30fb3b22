/*
 * Exercises the menu manager that the fixture supplies as `menus`: which window is current, which
 * windows get the mouse, and how drags begin and end. The tests drive it through calls such as
 * OpenMenu, CloseMenu and OnMouse, then read its public fields and those of its windows. Some also
 * set or check state outside the manager, namely ModalKind, MouseCaptureId, ImeInput and the
 * scene's flags, so the order of steps within a test matters.
 */
#include <gtest/gtest.h>

#include "gfx/CGraphicsDevice.h"
#include "windows/WindowsFixture.h"
#include "windows/base/MSGBoxOkText.h"

namespace {

class Menus : public WindowsFixture {};

TEST_F(Menus, OpenMenuSwitchesTheOneCurrentWindow) {
    // One call and the state expected right after it. A window's openId equals its id while open
    // and 0 when shut: opening 10 and then 11 takes the inventory from 10 to 0 and the status
    // window from 0 to 11.
    struct Step { uint8_t open; uint8_t current; uint8_t inventoryOpen; uint8_t statusOpen; };
    struct Case { const char* name; std::vector<Step> steps; };
    const Case cases[] = {
        {"the same id twice toggles shut", {{10, 10, 10, 0}, {10, 0, 0, 0}}},
        {"another id closes the current one", {{10, 10, 10, 0}, {11, 11, 0, 11}}},
        {"an id without a window closes the current and is current", {{10, 10, 10, 0}, {13, 13, 0, 0}, {13, 0, 0, 0}}},
        {"nothing opens over the death dialog", {{21, 21, 0, 0}, {10, 21, 0, 0}, {21, 21, 0, 0}}},
        {"the upgrade window is not opened through the table", {{31, 31, 0, 0}}},
    };
    for (const auto& c : cases) {
        // The rows share one fixture, so each must start with nothing open. The death dialog row
        // ends with 21 current, which would refuse the next row's 31.
        menus.currentMenu = 0;
        menus.inventoryMenu.openId = menus.statusMenu.openId = menus.deathDialog.openId = 0;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            menus.OpenMenu(c.steps[i].open);
            EXPECT_EQ(menus.currentMenu, c.steps[i].current) << c.name << " step " << i;
            EXPECT_EQ(menus.inventoryMenu.openId, c.steps[i].inventoryOpen) << c.name << " step " << i;
            EXPECT_EQ(menus.statusMenu.openId, c.steps[i].statusOpen) << c.name << " step " << i;
        }
        EXPECT_EQ(menus.itemUpgradeMenu.openId, 0) << c.name;
    }
}

// The manager finds the HUD windows by id too, but they are never current: closing their id only
// forgets the current one.
TEST_F(Menus, ClosingAHudIdLeavesItsWindowOpen) {
    struct Case { const char* name; uint8_t id; CUIWindow* window; };
    const Case cases[] = {
        {"quick-slot bar", 1, &menus.quickSlotBar},          {"chat window", 2, &menus.chatWindow},
        {"menu bar", 3, &menus.menuBar},                      {"active martial-skill panel", 4, &menus.activeMoogongPanel},
        {"gauge panel", 5, &menus.gaugePanel},
    };
    for (const auto& c : cases) {
        c.window->openId = c.id;
        // Making the HUD id current by hand forces OpenMenu(10) to replace it, the moment at which
        // an ordinary window would be shut.
        menus.currentMenu = c.id;
        menus.OpenMenu(10);
        EXPECT_EQ(c.window->openId, c.id) << c.name;
        EXPECT_EQ(menus.currentMenu, 10) << c.name;
        // Window 10 is current here, yet closing the HUD id still resets currentMenu to 0.
        menus.CloseMenu(c.id);
        EXPECT_EQ(c.window->openId, c.id) << c.name;
        EXPECT_EQ(menus.currentMenu, 0) << c.name;
        EXPECT_EQ(menus.WindowById(c.id), c.window) << c.name;
    }
}

TEST_F(Menus, WithTheCursorHiddenOnlyTheChatWindowAndTheMenuBarGetTheMouse) {
    menus.OpenMenu(10);
    menus.inventoryMenu.rect = {100, 100, 300, 300};
    // A marker no click here produces: a mouse pass stores the pointer's x, so -1 surviving proves
    // the window was skipped.
    menus.inventoryMenu.mouseX = -1;
    scene.flags.cursorHidden = 1;
    EXPECT_FALSE(Click(150, 150));
    EXPECT_EQ(menus.inventoryMenu.mouseX, -1) << "the inventory got no pass";
    menus.msgBoxes->okText->Open(3, nullptr);
    const Rect& ok = menus.msgBoxes->okText->controls[0].rect;
    Click((ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2);
    EXPECT_EQ(ModalKind, kModalOkText) << "the box gets no mouse";
    scene.flags.cursorHidden = 0;
    EXPECT_TRUE(Click(150, 150)) << "an open box covers the screen";
    // Dismisses the box directly, so the same click now reaches the inventory; (50, 50) then
    // misses its 100 to 300 rectangle.
    ModalKind = 0;
    EXPECT_TRUE(Click(150, 150));
    EXPECT_EQ(menus.inventoryMenu.mouseX, 150);
    EXPECT_FALSE(Click(50, 50));
}

TEST_F(Menus, AClosedChatWindowStopsAnyTextEntry) {
    ImeInput.SetActive(true, 10, nullptr);
    menus.chatWindow.openId = 0;
    menus.OnMouse(5, 5, 0);
    EXPECT_EQ(ImeInput.fieldId, kNoTextField);
}

TEST_F(Menus, SortOrderAndItemOptions) {
    // Orders 1 and 2 swap, while 0 and 3 stay as they are.
    const uint8_t before[] = {0, 1, 2, 3}, after[] = {0, 2, 1, 3};
    for (int i = 0; i < 4; ++i) {
        uint8_t order = before[i];
        menus.ToggleSortOrder(&order);
        EXPECT_EQ(order, after[i]);
    }
    ItemSlot from, to;
    from.itemId = 7;
    from.count = 9;
    // The values are all distinct, so a shifted copy would show. The three arrays take 4 + 4 + 5 =
    // 13 bytes, which is 8 to 20 inclusive.
    from.optionType = {1, 2, 3, 4};
    from.optionLevel = {5, 6, 7, 8};
    from.upgradeCount = {9, 10, 11, 12, 13};
    from.reserved = {14, 15, 16};
    to.itemId = 3;
    menus.CopyItemOptions(&to, &from);
    EXPECT_EQ(to.optionType, from.optionType);
    EXPECT_EQ(to.optionLevel, from.optionLevel);
    EXPECT_EQ(to.upgradeCount, from.upgradeCount);
    EXPECT_EQ(to.itemId, 3) << "only bytes 8 to 20";
    EXPECT_EQ(to.reserved, (std::array<uint8_t, 3>{})) << "only bytes 8 to 20";
}

TEST_F(Menus, OptionsAndQuickSlotsAreAskedWithTheBareType) {
    menus.RequestOptionsAndQuickSlots();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (std::vector<uint8_t>{0x40, 0x07}));
}

TEST_F(Menus, DragsAreOneAtATime) {
    EXPECT_TRUE(menus.BeginDrag(10, 12));
    EXPECT_FALSE(menus.BeginDrag(28, 3)) << "a second drag is refused";
    menus.SetDragTarget(1, 4);
    EXPECT_EQ(menus.dragSourceWindow, 10);
    EXPECT_EQ(menus.dragTargetControl, 4);
    menus.CancelDrag();
    EXPECT_EQ(menus.dragActive, 0u);
    // Target window 0 afterwards also shows that CancelDrag cleared the 1 set earlier.
    menus.SetDragTarget(1, 4);
    EXPECT_EQ(menus.dragTargetWindow, 0) << "no target without a drag";
    EXPECT_TRUE(menus.BeginUpgradeDrag(10, 11));
    menus.itemUpgradeMenu.dropPending = 1;
    MouseCaptureId = 31;
    // Puts a window under (10, 10), so that the release lands on one.
    menus.menuBar.rect = {0, 0, 50, 50};
    menus.OnMouse(10, 10, kMouseLeftUp);
    EXPECT_EQ(menus.IsUpgradeDragging(), 0u) << "a release over a window ends the upgrade drag";
    EXPECT_EQ(menus.itemUpgradeMenu.dropPending, 0u);
    EXPECT_EQ(MouseCaptureId, 0);
}

}  // namespace
