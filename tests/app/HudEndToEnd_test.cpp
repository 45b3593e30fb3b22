// The menu bar's hotkeys, the status window and the death dialog in the running client.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>

#include "scenes/CGameScene.h"
#include "support/GameHarness.h"
#include "tools/loopback/GameWorld.h"
#include "windows/base/MSGBoxOkCencelText.h"
#include "world/CMonster.h"
#include "world/CMyCharacter.h"

namespace {

// The script has to be set before the client enters the world, since it decides what the game side
// plays from then on. A null script keeps the one the harness already has.
void Enter(GameHarness& h, const char* script) {
    if (script) h.gameSide->SetScript(GameHarness::GameScript(script));
    ASSERT_TRUE(h.EnterWorld(0));
}

struct Point { int x, y; };
// The centre of a control's rectangle, for tests that go through the mouse instead of calling
// ClickControl. A control spanning 10 to 30 gives 20.
Point Middle(const CUIWindow& w, uint8_t control) {
    const Rect& r = w.controls[control].rect;
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// One frame runs with the key down and one with it up, so the same key pressed twice in a row
// counts as two presses, as the two Esc rows below need.
void Press(GameHarness& h, int scancode) {
    h.HoldKey(scancode, true);
    h.Frame();
    h.HoldKey(scancode, false);
    h.Frame();
}

TEST(HudEndToEnd, HotkeysOpenTheWindows) {
    GameHarness h;
    Enter(h, nullptr);
    CMenuManager& m = GameScene->menus;
    struct KeyCase { const char* name; int scancode; uint8_t current; };
    // The order matters: each row starts from the window the row before left open. Esc opens
    // window 14 only because nothing is open, and the next Esc brings currentMenu back to 0, which
    // means no window. Tab and 2 each replace the window shown before them.
    const KeyCase cases[] = {
        {"Esc opens the system window", SDL_SCANCODE_ESCAPE, 14},
        {"Esc again closes it", SDL_SCANCODE_ESCAPE, 0},
        {"1 opens the inventory", SDL_SCANCODE_1, 10},
        {"Tab shows the map in its place", SDL_SCANCODE_TAB, 17},
        {"2 opens the status window", SDL_SCANCODE_2, 11},
        {"F12 opens help", SDL_SCANCODE_F12, 18},
        {"Esc closes help", SDL_SCANCODE_ESCAPE, 0},
    };
    for (const KeyCase& c : cases) {
        Press(h, c.scancode);
        EXPECT_EQ(m.currentMenu, c.current) << c.name;
    }
}

TEST(HudEndToEnd, StatusRaisesAStatThroughTheServer) {
    GameHarness h;
    Enter(h, nullptr);
    CMenuManager& m = GameScene->menus;
    m.OpenMenu(CStatusMenu::kId);
    // Both values are copied before the click, because the record itself changes under the test.
    const uint16_t points = LocalPlayer->record.freeStatPoints;
    const int16_t stat2 = LocalPlayer->record.stats[1];
    ASSERT_GT(points, 0) << "the sample character has points to spend";
    m.statusMenu.ClickControl(32);
    EXPECT_EQ(LocalPlayer->record.freeStatPoints, points - 1) << "spent at once";
    ASSERT_TRUE(h.Await("the answer", [&] { return LocalPlayer->record.stats[1] == stat2 + 1; }));
    // The point is taken at the click and the stat rises only with the answer, so the answer must
    // not take a second point.
    EXPECT_EQ(LocalPlayer->record.freeStatPoints, points - 1);
    // The derived value follows the new stat at twice its size: a stat of 10 becomes 11 and gives
    // 22.
    EXPECT_EQ(LocalPlayer->derivedStats[1], uint16_t((stat2 + 1) * 2));
    EXPECT_EQ(m.statusMenu.requestPending, 0u);
}

// The reset clears the world's monsters, npc and other player; the game side shows them again, and
// the world goes on.
TEST(HudEndToEnd, AScriptedDeathShowsTheDialogAndReviveStandsThePlayerUpInTheWorldShownAgain) {
    GameHarness h;
    Enter(h, "death.txt");
    CMenuManager& m = GameScene->menus;
    const CObjectManager& objects = GameScene->objects;
    // Asked once before the death and again after the revival, so both waits mean the same full
    // set of monsters, npc and other player.
    auto everybody = [&] {
        return objects.Monsters().size() == size_t(GameWorld::kMonsterCount) && objects.Npcs().size() == 1 &&
               objects.Characters().size() == 1;
    };
    ASSERT_TRUE(h.Await("the world around the player", everybody));
    ASSERT_TRUE(h.Await("0x640 with health 0", [&] { return m.currentMenu == CDeathDialog::kId; }));
    // This key opens the inventory when no dialog is up, as the hotkey test shows.
    Press(h, SDL_SCANCODE_1);
    EXPECT_EQ(m.currentMenu, CDeathDialog::kId) << "nothing opens over the dialog";
    m.deathDialog.ClickControl(0);
    // The dialog closes at the click itself; standing up waits for the server.
    EXPECT_EQ(m.currentMenu, 0);
    ASSERT_TRUE(h.Await("the reset stands the player up", [&] { return LocalPlayer->action == 1 && LocalPlayer->record.hp > 0; }));
    EXPECT_EQ(h.GameFrames(0x5DD).size(), 1u);
    EXPECT_TRUE(h.Await("the monsters, the npc and the other player shown again", everybody));
    // Being listed is not enough: one monster must also reach the moving action, which shows that
    // the objects shown again are being driven.
    auto stepping = [&] {
        for (const auto& monster : objects.Monsters())
            if (monster->action == kMonsterMoving) return true;
        return false;
    };
    EXPECT_TRUE(h.Await("a monster to take a step", stepping));
}

TEST(HudEndToEnd, AQuickSlotItemThatAsksFirstIsTheOneItsOkUses) {
    GameHarness h;
    Enter(h, nullptr);
    CMenuManager& m = GameScene->menus;
    // The array counts from 0 and the slots from 1, so bag[5] is slot 6 and bag[4] is slot 5. The
    // items are copied so that the later comparison does not depend on what using one does to the
    // bag.
    const ItemSlot herb = LocalPlayer->record.bag[5], potion = LocalPlayer->record.bag[4];
    ASSERT_NE(herb.itemId, 0) << "the sample bag holds two items that ask before use in slots 5 and 6";
    ASSERT_NE(potion.itemId, 0);
    // With equal ids, a use of the neighbouring slot would pass the item check at the end.
    ASSERT_NE(herb.itemId, potion.itemId);

    Press(h, SDL_SCANCODE_1);
    ASSERT_EQ(m.inventoryMenu.openId, CInventoryMenu::kId);
    // Bag slot n is inventory control n + 9, so slot 6 is control 15. Control 2 of the bar is its
    // entry 0.
    const Point from = Middle(m.inventoryMenu, 15), to = Middle(m.quickSlotBar, 2);   // bag slot 6, the first entry
    h.DragAt(from.x, from.y, to.x, to.y);
    ASSERT_EQ(m.quickSlotBar.GetKind(0), kQuickSlotBag);
    // The bar stores the slot number counted from 1, not the array index.
    ASSERT_EQ(m.quickSlotBar.GetIndex(0), 6);
    Press(h, SDL_SCANCODE_1);   // the inventory closed again: the bar works on its own

    Press(h, SDL_SCANCODE_A);
    ASSERT_EQ(ModalKind, kModalText) << "the herb asks first";
    EXPECT_TRUE(h.GameFrames(0x722).empty()) << "nothing used before the answer";
    const Point ok = Middle(*m.msgBoxes->text, 0);
    h.ClickAt(ok.x, ok.y);
    EXPECT_EQ(ModalKind, kModalNone);
    ASSERT_TRUE(h.Await("the OK uses an item", [&] { return !h.GameFrames(0x722).empty(); }));
    const std::vector<uint8_t> use = h.GameFrames(0x722).front();
    // The checks below read up to byte 4, so a shorter frame has to stop the test here.
    ASSERT_GE(use.size(), 5u);
    EXPECT_EQ(use[2], 6) << "bag slot 6, not the slot before it";
    // The item id follows the slot byte, low byte first: bytes 34 12 make 0x1234.
    EXPECT_EQ(uint16_t(use[3] | use[4] << 8), herb.itemId) << "the herb, not the potion beside it";
    EXPECT_EQ(h.GameFrames(0x722).size(), 1u);
}

}  // namespace
