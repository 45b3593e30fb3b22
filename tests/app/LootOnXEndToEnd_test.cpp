// A monster killed and its drop picked up by a player's mouse on a private X server: the client's real
// window on SDL's x11 driver, the loopback login and game sides, and every move and click of the pointer
// sent through the server by xdotool. Skipped where Xvfb or xdotool cannot start.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>
#include <utility>

#include "app/Globals.h"
#include "data/CResourceCache.h"
#include "data/CTableMgr.h"
#include "gfx/CCamera.h"
#include "gfx/CNxdMesh.h"
#include "platform/System.h"
#include "platform/Window.h"
#include "scenes/CGameScene.h"
#include "support/ChildProcess.h"
#include "support/GameHarness.h"
#include "tools/loopback/GameWorld.h"
#include "world/CDropItem.h"
#include "world/CMonster.h"
#include "world/CMyCharacter.h"
#include "world/TilePlacement.h"

namespace {

const auto CountOf = &GameHarness::CountInBag;

TEST(LootOnX, AMonsterClickedToDeathLeavesADropThatClicksPutInTheBag) {
    XServer x;
    if (std::string why; !x.StartForClient(why)) GTEST_SKIP() << why;
    {
        GameHarness h;
        if (platform::window::IsHeadless()) GTEST_SKIP() << "no X video for SDL: " << SDL_GetError();
        h.StillGameSide();   // the monsters stay at home: nothing moves between an aim and its click
        ASSERT_TRUE(h.EnterWorld(0));
        h.PointThroughX();
        CGameScene& scene = *GameScene;
        ASSERT_TRUE(h.Await("the monsters to appear", [&] { return scene.objects.Monsters().size() == size_t(GameWorld::kMonsterCount); }));
        h.HoldFrameClock();
        const uint16_t target = GameWorld::kFirstMonsterId;
        auto monster = [&]() -> CMonster* { return scene.objects.FindMonster(target); };
        ASSERT_TRUE(monster());
        const Vector3 home = monster()->tilePos;

        // Combat mode from the skill panel's button; then the panels over the bottom right, where the
        // monster stands, are put away so that the pointer meets the world there.
        const Rect& combat = scene.menus.activeMoogongPanel.controls[CActiveMoogongPanel::kCombatControl].rect;
        h.ClickAt((combat.left + combat.right) / 2, (combat.top + combat.bottom) / 2);
        ASSERT_TRUE(h.Await("the combat button's click", [] { return LocalPlayer->combatMode == 1; }));
        scene.menus.activeMoogongPanel.openId = 0;
        scene.menus.gaugePanel.openId = 0;

        // A click walks the player two tiles off the monster, clicks there fight it to its death.
        const std::pair<int, int> from = GameHarness::TileTwoOff(home);
        ASSERT_GE(from.first, 0) << "a tile two off the monster on " << home.x << "," << home.z;
        ASSERT_TRUE(h.ClickOntoTile(Vector3{float(from.first), 0, float(from.second)}))
            << "a click walks to " << from.first << "," << from.second;
        ASSERT_TRUE(h.Await("the player stands", [] { return LocalPlayer->action == 1; }));
        ASSERT_TRUE(h.ClickMonsterToDeath(target)) << "killed by clicking";

        // It leaves a drop where it fell; its body is taken away a moment later.
        auto drop = [&] { return scene.groundItems.FindById(GameWorld::kFirstDropId); };
        ASSERT_TRUE(h.Await("the dead monster's drop lies on the ground", [&] { return drop() != nullptr; }));
        const Vector3 dropTile = drop()->tilePos;
        const ItemSlot dropped = drop()->item;
        EXPECT_TRUE(SameTile(dropTile, home)) << "where the monster stood";
        h.AdvanceStillGameSide(GameWorld::kRemoveAfterMs);
        ASSERT_TRUE(h.Await("the body is taken away", [&] { return !monster(); }));
        ASSERT_TRUE(h.Await("the attack ends with its target", [] { return LocalPlayer->action == 1; }));

        // A click walks onto the drop, a click on it underfoot picks it up, and the bag holds it.
        const CharacterRecord before = LocalPlayer->record;
        ASSERT_TRUE(h.ClickOntoTile(dropTile)) << "a click walks onto the drop; the player stands on "
                                               << LocalPlayer->tilePos.x << "," << LocalPlayer->tilePos.z;
        ASSERT_TRUE(h.Await("the player stands on the drop", [] { return LocalPlayer->action == 1; }));
        ASSERT_TRUE(h.ClickToPickUp(GameWorld::kFirstDropId, dropTile)) << "the game side takes the drop away";
        ASSERT_TRUE(h.Await("the bag changes", [&] { return LocalPlayer->record.bag != before.bag; }));
        const CharacterRecord& after = LocalPlayer->record;
        EXPECT_EQ(CountOf(after, dropped.itemId), CountOf(before, dropped.itemId) + dropped.count)
            << "the bag holds the drop's item " << dropped.itemId;
        for (size_t i = 0; i < after.bag.size(); ++i) {
            if (after.bag[i].itemId != dropped.itemId) {
                EXPECT_EQ(after.bag[i], before.bag[i]) << "bag slot " << i;
            }
        }
        EXPECT_EQ(h.account->Entries()[0].record.bag, after.bag) << "the server keeps the same bag";
        EXPECT_EQ(h.boxes.Shown(), std::vector<std::string>{});
    }
    // SDL's video stays up: quitting it unloads X libraries that still hold the renderer's blocks,
    // which the leak check then reports. CTest runs every test in a process of its own.
}

// Where an item's model is drawn on the screen: the middle of the vertices its mesh drew, placed as
// the item places it.
std::pair<int, int> DrawnModelAt(const CDropItem& drop) {
    const ItemRecord* record = TableMgr.FindItem(int(drop.item.itemId) - 1);
    CNxdMesh* mesh = record ? ResourceCache.GetItemMesh(int(record->groundModel) - 1) : nullptr;
    if (!mesh || mesh->DrawVertices().empty()) return {-1, -1};
    Vector3 sum{0, 0, 0};
    for (const LitVertex& v : mesh->DrawVertices()) sum = Vector3{sum.x + v.x, sum.y + v.y, sum.z + v.z};
    const float n = float(mesh->DrawVertices().size());
    const Vector3 at = RenderPositionOf(drop.worldPos);
    const ScreenPoint p = ProjectToScreen(at.x + sum.x / n, at.y + sum.y / n, at.z + sum.z / n);
    return {int(p.x), int(p.y)};
}

// The items the game side lays by the spawn; each lies as far towards the tile's corner as an item
// lies, where a model drawn on the corner stands on the neighbouring tile.
struct LyingCase {
    const char* name;
    uint16_t groundId;
};
const LyingCase kLying[] = {
    {"money drawn on the tile's corner is not picked where it shows", GameWorld::kFirstGroundId},
    {"a glowing weapon drawn on the tile's corner is not picked where it shows", uint16_t(GameWorld::kFirstGroundId + 1)},
};

TEST(LootOnX, APointerOnADrawnItemHighlightsIt) {
    XServer x;
    if (std::string why; !x.StartForClient(why)) GTEST_SKIP() << why;
    {
        GameHarness h;
        if (platform::window::IsHeadless()) GTEST_SKIP() << "no X video for SDL: " << SDL_GetError();
        h.StillGameSide();
        // Every item falls 149 units short of its tile's corner on both axes (150 - 299).
        platform::sys::SetRandHook([] { return 299; });
        ASSERT_TRUE(h.EnterWorld(0));
        h.PointThroughX();
        CGameScene& scene = *GameScene;
        for (const LyingCase& c : kLying)
            ASSERT_TRUE(h.Await("the items by the spawn", [&] { return scene.groundItems.FindById(c.groundId) != nullptr; }))
                << c.name;
        platform::sys::SetRandHook({});
        h.HoldFrameClock();
        h.HeldFrame();
        for (const LyingCase& c : kLying) {
            const CDropItem& drop = *scene.groundItems.FindById(c.groundId);
            ASSERT_EQ(drop.offset.x, -149.0f) << c.name;
            ASSERT_EQ(drop.offset.z, -149.0f) << c.name;
            h.HeldFrame();   // the model drawn once more where the camera now looks
            const auto [px, py] = DrawnModelAt(drop);
            ASSERT_GE(px, 0) << c.name << ": the model is drawn";
            ASSERT_LT(px, 640) << c.name;
            ASSERT_GE(py, 0) << c.name;
            ASSERT_LT(py, 480) << c.name;
            h.PointAt(px, py);
            EXPECT_TRUE(h.AwaitWithin("the pointer on the model highlights it", GameHarness::kClickEffectMs,
                                      [&] { return drop.highlight == 1; }))
                << c.name << " at " << px << "," << py << " on tile " << drop.tilePos.x << "," << drop.tilePos.z;
        }
    }
}

}  // namespace
