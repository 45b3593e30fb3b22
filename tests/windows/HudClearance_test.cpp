// The menu bar and the active martial-skill panel are drawn over every other window and keep their
// places on the screen, so a control we place under them would be hidden yet still take clicks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "windows/WindowsFixture.h"

namespace {

// Adds nothing to the base fixture; the separate name only groups the test.
class HudClearance : public WindowsFixture {};

// Rectangles that merely touch do not intersect: one ending at x = 10 and one starting there give
// 10 < 10, which is false. An empty rectangle lying inside another would still count as a hit, so
// callers filter those out first.
bool Intersect(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::string Show(const Rect& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ")-(" + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

// A control whose rectangle is fixed by the window itself, not by our layout.
struct Fixed {
    uint8_t window;
    uint8_t control;
    const char* reason;
};

// The exception list is enforced both ways: an unlisted control must stay clear of the HUD, and a
// listed one must still lie under it, so an outdated entry fails the test.
TEST_F(HudClearance, NoControlOfOursLiesUnderTheMenuBarOrTheSkillPanel) {
    const Fixed fixed[] = {
        {CChatWindow::kId, CChatWindow::kHide, "the chat window's controls have their given rectangles"},
        {CChatWindow::kId, CChatWindow::kScrollUp, "the chat window's controls have their given rectangles"},
        {CChatWindow::kId, CChatWindow::kScrollDown, "the chat window's controls have their given rectangles"},
        {CChatWindow::kId, CChatWindow::kThumb, "the chat window's controls have their given rectangles"},
        {CChatWindow::kId, CChatWindow::kInputLine, "the chat input line has its given rectangle"},
        {CStatusMenu::kId, 0, "every control of the status window has its given rectangle: the close button"},
        {CStatusMenu::kId, 40, "every control of the status window has its given rectangle"},
        {CStatusMenu::kId, 41, "every control of the status window has its given rectangle"},
        {CMoogongMenu::kId, 0, "the martial-skill window's close button has its given rectangle"},
        {CMoogongExMenu::kId, 0, "the special window's close button has its given rectangle"},
        {CMapMenu::kId, 0, "the region picture has its given rectangle"},
    };
    // These are copies taken before any window is opened, so the loop compares against the HUD's
    // starting position.
    const Rect hud[] = {menus.menuBar.rect, menus.activeMoogongPanel.rect};
    // Without an open HUD of real width the overlap checks could pass without proving anything, so
    // the test stops here instead.
    ASSERT_NE(menus.menuBar.openId, 0);
    ASSERT_NE(menus.activeMoogongPanel.openId, 0);
    for (const Rect& h : hud) ASSERT_LT(h.left, h.right);
    struct Window {
        const char* name;
        CUIWindow* window;
        uint8_t id;
    };
    // Every window drawn under the HUD; the quick-slot bar, the information box and help lie above it.
    const Window windows[] = {
        {"chat window", &menus.chatWindow, CChatWindow::kId},
        {"martial-skill window", &menus.moogongMenu, CMoogongMenu::kId},
        {"inventory", &menus.inventoryMenu, CInventoryMenu::kId},
        {"npc dialog and shop", &menus.npcMenu, CNpcMenu::kId},
        {"status window", &menus.statusMenu, CStatusMenu::kId},
        {"system window", &menus.systemMenu, CSystemMenu::kId},
        {"region map", &menus.mapMenu, CMapMenu::kId},
        {"trade window", &menus.tradeMenu, CTradeMenu::kId},
        {"death dialog", &menus.deathDialog, CDeathDialog::kId},
        {"party window", &menus.partyMenu, CPartyMenu::kId},
        {"guild members", &menus.guildMembersMenu, CGuildMembersMenu::kId},
        {"guild management", &menus.guildManageMenu, CGuildManageMenu::kId},
        {"guild applicants", &menus.guildApplicantsMenu, CGuildApplicantsMenu::kId},
        {"guild name", &menus.guildNameMenu, CGuildNameMenu::kId},
        {"guild directory", &menus.guildDirectoryMenu, CGuildDirectoryMenu::kId},
        {"warehouse", &menus.warehouseMenu, CWarehouseMenu::kId},
        {"special martial-skill window", &menus.moogongExMenu, CMoogongExMenu::kId},
        {"npc service dialog", &menus.npcServiceDialog, CNpcServiceDialog::kId},
        {"item upgrade", &menus.itemUpgradeMenu, CItemUpgradeMenu::kId},
    };
    for (const Window& w : windows) {
        // The chat window is not opened through OpenMenu; its controls are checked as the fixture
        // set them up.
        if (w.window != &menus.chatWindow) {
            menus.OpenMenu(w.id);
            // If OpenMenu leaves the window closed, its id is written directly so that it counts
            // as open during the check and for the CloseMenu below.
            if (w.window->openId == 0) w.window->openId = w.id;
        }
        // Stops the whole test, since the loop would otherwise index a missing control array.
        ASSERT_TRUE(w.window->controls) << w.name;
        for (uint8_t c = 0; c < w.window->controlCount; ++c) {
            const Rect& r = w.window->controls[c].rect;
            // Controls without an area cannot hide anything or take a click, and Intersect would
            // give misleading answers for them.
            if (r.right <= r.left || r.bottom <= r.top) continue;
            bool under = false;
            // A listed control only has to overlap one of the two HUD rectangles.
            for (const Rect& h : hud) under = under || Intersect(r, h);
            const Fixed* exception = nullptr;
            for (const Fixed& f : fixed)
                if (f.window == w.id && f.control == c) exception = &f;
            if (exception) {
                EXPECT_TRUE(under) << w.name << " control " << int(c) << " is listed (" << exception->reason
                                   << ") but no longer lies under the HUD";
                continue;
            }
            // Tested against each HUD rectangle separately, so a failure names the one that is in
            // the way.
            for (const Rect& h : hud)
                EXPECT_FALSE(Intersect(r, h)) << w.name << " control " << int(c) << " at " << Show(r)
                                              << " lies under the HUD's " << Show(h);
        }
        // Closed before the next window opens, so one window's state does not carry over into the
        // next check.
        menus.CloseMenu(w.id);
    }
}

}  // namespace
