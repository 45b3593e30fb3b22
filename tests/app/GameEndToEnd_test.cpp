// The client from the logo to walking in the world, against both loopback sides in one process.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <array>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>
#include <utility>

#include "effects/CHSEffectEngine.h"
#include "effects/CHSEffectInstance.h"
#include "gfx/CCamera.h"
#include "platform/Files.h"
#include "platform/Input.h"
#include "platform/System.h"
#include "scenes/CGameScene.h"
#include "scenes/CSelectScene.h"
#include "scenes/GameState.h"
#include "support/CatalogueChecks.h"
#include "support/GameHarness.h"
#include "tools/loopback/GameWorld.h"
#include "tools/sampledata/SampleMaps.h"
#include "world/CDropItem.h"
#include "world/CMonster.h"
#include "world/CMyCharacter.h"
#include "world/CNpc.h"
#include "world/TilePlacement.h"

namespace {

constexpr uint16_t kHudTextPixel = 0xFF9C;   // RGB565 of the status line's colour (F8, F1, E5)

int CountIn(const std::vector<uint16_t>& screen, int left, int top, int right, int bottom, uint16_t value) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) n += screen[size_t(y) * 640 + size_t(x)] == value;
    return n;
}

TEST(GameEndToEnd, FromTheCharacterListIntoTheWorldAndWalking) {
    GameHarness h;
    auto select = [] { return dynamic_cast<CSelectScene*>(CurrentScene.get()); };
    ASSERT_TRUE(h.Await("the select scene gets the list from the login side", [&] { return select() && select()->slots[0].slotNumber != 0; }));

    const std::string name = select()->slots[0].record.Name();
    const int map = select()->slots[0].map;
    h.StartSlot(0);
    ASSERT_TRUE(h.Await("placed by the game side", [&] { return GameScene && GameScene->ready == 1; }));

    // The requests of Init: the options, then entering with the character's name and map.
    ASSERT_EQ(h.GameFrames(0x740).size(), 1u);
    EXPECT_EQ(h.GameFrames(0x740)[0].size(), 2u);
    const auto enter = h.GameFrames(0x3E9);
    ASSERT_EQ(enter.size(), 1u);
    ASSERT_EQ(enter[0].size(), 24u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&enter[0][4])), name);
    EXPECT_EQ(enter[0][18], map);

    const SampleCell spawn = SampleSpawnTile(map);
    EXPECT_EQ(int(LocalPlayer->tilePos.x), spawn.x);
    EXPECT_EQ(int(LocalPlayer->tilePos.z), spawn.z);
    EXPECT_EQ(LocalPlayer->isLocal, 1u);
    EXPECT_EQ(h.boxes.Shown(), std::vector<std::string>{});

    // The region is drawn, and the player stands in the middle of it.
    h.Frame();
    const std::vector<uint16_t> withPlayer = h.Screen();
    EXPECT_GT(640 * 480 - CountIn(withPlayer, 0, 0, 640, 480, 0), 640 * 480 / 2) << "the ground fills the screen";
    GameScene->flags.restrictedMode = 1;   // leaves the player's body out
    h.Frame();
    const std::vector<uint16_t> withoutPlayer = h.Screen();
    h.Frame();
    const std::vector<uint16_t> withoutAgain = h.Screen();   // what moves by itself (the water)
    GameScene->flags.restrictedMode = 0;
    long count = 0, sumX = 0, sumY = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const size_t i = size_t(y) * 640 + size_t(x);
            if (withPlayer[i] == withoutPlayer[i] || withoutPlayer[i] != withoutAgain[i]) continue;
            ++count;
            sumX += x;
            sumY += y;
        }
    ASSERT_GT(count, 200) << "the player's body is drawn";
    EXPECT_NEAR(double(sumX) / double(count), 320.0, 60.0) << "in the middle";
    EXPECT_NEAR(double(sumY) / double(count), 240.0, 80.0) << "in the middle";

    // The status line.
    EXPECT_GT(CountIn(withPlayer, 40, 0, 640, 20, kHudTextPixel), 20);

    // Walking where the test sends it: the step packets go out and the player arrives.
    const Vector3 target{float(spawn.x + 3), 0, float(spawn.z)};
    ASSERT_EQ(LocalPlayer->WalkTo(target), 1);
    EXPECT_TRUE(h.Await("the player standing three tiles east", [&] { return int(LocalPlayer->tilePos.x) == spawn.x + 3 && LocalPlayer->action == 1; }));
    EXPECT_TRUE(h.Await("the game side sees the steps", [&] { return !h.GameFrames(0x44D).empty(); }));

    // The arrow keys turn the camera.
    const float yaw = Camera.yaw;
    h.HoldKey(SDL_SCANCODE_LEFT, true);
    EXPECT_TRUE(h.Await("the camera to turn while Left is held", [&] { return std::fabs(Camera.yaw - yaw) > 1.0f; }));
    h.HoldKey(SDL_SCANCODE_LEFT, false);
    h.Frame();

    // Ten seconds on, the client's keep-alive.
    h.now += 10000;
    EXPECT_TRUE(h.Await("the keep-alive at the game side", [&] { return !h.GameFrames(0x7D4).empty(); }));
}

TEST(GameEndToEnd, TheGameScriptRunsOncePlacedAndItsPacketsReachTheScene) {
    // A centred notice "hello", then a skill slot set and a level up.
    GameHarness h("send 3B07 04 05 68656C6C6F\nsend 2C07 03 2A00\nsend D307 0A\n");
    ASSERT_TRUE(h.EnterWorld(0));
    EXPECT_TRUE(h.Await("the notice hello", [] { return std::string(GameScene->notices.timedLine[0].text) == "hello"; }));
    EXPECT_TRUE(h.Await("the skill slot set", [] { return LocalPlayer->record.moogong[3] == 42; }));
    EXPECT_TRUE(h.Await("the level up", [] { return LocalPlayer->record.level == 10; }));
}

// The effects script's packets against the sample scripts: the aura follows the player, a skill
// hit plays on the player, the snow starts and falls in view, stops at the player's bow and drains
// away, and the frames draw without a message.
TEST(GameEndToEnd, AnAuraFollowsThePlayerAndTheSnowStartsAndStops) {
    GameHarness h("send 4507 6400 00\nsend 5d04 0100 6400\nsend ff03 01\nexpect 455 120000\nsend ff03 00\n");
    ASSERT_TRUE(h.EnterWorld(0));
    CHSEffectEngine* engine = GameScene->effects.Engine();
    ASSERT_TRUE(engine);
    ASSERT_TRUE(h.Await("the aura's owner is listed", [&] { return engine->OwnerList().Count() == 1; }));
    const CHSEffectInstance* aura = engine->OwnerList().Find(100)->instance;
    EXPECT_EQ(aura->scriptIndex, 34);
    EXPECT_TRUE(h.Await("placed on its owner", [&] { return aura->ownerX == LocalPlayer->worldPos.x; }));
    EXPECT_TRUE(h.Await("the skill hit plays beside the aura", [&] { return engine->FindSlotByOwner(100) >= 0 && engine->GetInstance(1); }));
    EXPECT_TRUE(h.Await("the snow to start", [] { return GameScene->snow.snowing == 1; }));
    // The first refill comes after a second of frames: the frame clock is held, so that how fast this
    // machine draws cannot decide when a second has passed.
    h.HoldFrameClock();
    EXPECT_TRUE(h.Await("the first snow refill", [] { return GameScene->snow.LiveCount() > 0; }));

    // What the snow leaves on the frame: the frame drawn again with it, and without it.
    CSnow& snow = GameScene->snow;
    auto flakePixels = [&] {
        const std::vector<uint16_t> with = h.Redrawn();
        const uint8_t shown = snow.shown;
        snow.shown = 0;
        const std::vector<uint16_t> without = h.Redrawn();
        snow.shown = shown;
        int n = 0;
        for (size_t i = 0; i < with.size(); ++i) n += with[i] != without[i];
        return n;
    };
    EXPECT_NE(snow.shown, 0) << "the entry lets the snow show";
    // The first flakes start high above the view and fall into it.
    EXPECT_TRUE(h.Await("flakes drawn in the 3D view", [&] { return flakePixels() > 200; }));
    h.TypeChatLine("/bow");   // the gesture the script waits for before it stops the snow
    EXPECT_TRUE(h.Await("the snow to stop", [&] { return snow.snowing == 0; }));
    EXPECT_TRUE(h.Await("the field to drain", [&] { return snow.LiveCount() == 0; }));
    EXPECT_EQ(flakePixels(), 0) << "no flake drawn once the field has drained";
    EXPECT_EQ(h.boxes.Shown(), std::vector<std::string>{});
}

// The firecracker gesture aims the effect it has just started: the aura already running on the player
// keeps its heading, and the firecracker flies toward the player's front tile.
TEST(GameEndToEnd, TheFirecrackerFliesWhileTheAuraKeepsItsHeading) {
    GameHarness h("send 4507 6400 00\n");
    ASSERT_TRUE(h.EnterWorld(0));
    CHSEffectEngine* engine = GameScene->effects.Engine();
    ASSERT_TRUE(engine);
    ASSERT_TRUE(h.Await("the aura runs", [&] { return engine->OwnerList().Count() == 1; }));
    const CHSEffectInstance* aura = engine->OwnerList().Find(LocalPlayer->id)->instance;
    const uint32_t auraSerial = aura->serial;
    const int32_t auraX = aura->targetTileX, auraZ = aura->targetTileZ;
    h.TypeChatLine("/yawn");   // gesture 24, the firecracker
    const CHSEffectInstance* fire = nullptr;
    ASSERT_TRUE(h.Await("the firecracker starts", [&] {
        for (int s = 0; s < CHSEffectEngine::kSlotCount && !fire; ++s) {
            const CHSEffectInstance* i = engine->GetInstance(s);
            if (i && i->scriptIndex == 32 && i->ownerId == LocalPlayer->id) fire = i;
        }
        return fire != nullptr;
    }));
    ASSERT_TRUE(h.Await("the gesture at the game side", [&] { return !h.GameFrames(0x455).empty(); }));
    EXPECT_EQ(h.GameFrames(0x455).back()[2], 24) << "the gesture went out";
    Vector3 front;
    LocalPlayer->GetFrontCell(&front);
    EXPECT_EQ(fire->targetTileX, int32_t(front.x));
    EXPECT_EQ(fire->targetTileZ, int32_t(front.z));
    aura = engine->FindBySerial(auraSerial);
    ASSERT_TRUE(aura) << "the aura still runs";
    EXPECT_EQ(aura->targetTileX, auraX) << "and keeps its heading";
    EXPECT_EQ(aura->targetTileZ, auraZ);
}

// The world the game side shows around the player: monsters, an npc, ground items and another
// player appear, the monsters and the player walk, Pause writes a screenshot and a gate leads to map 4.
TEST(GameEndToEnd, TheWorldAroundThePlayer) {
    GameHarness h;
    ASSERT_TRUE(h.EnterWorld(0));
    CGameScene& scene = *GameScene;
    // The game side's burst may reach the client over several reads: the whole of it is waited for.
    EXPECT_TRUE(h.Await("the game side's whole burst: monsters, npc, other player, ground items", [&] {
        return scene.objects.Monsters().size() == size_t(GameWorld::kMonsterCount) && scene.objects.Npcs().size() == 1 &&
               scene.objects.Characters().size() == 1 && scene.groundItems.Count() == 2;
    }));
    EXPECT_EQ(scene.objects.Monsters().size(), size_t(GameWorld::kMonsterCount));
    EXPECT_EQ(scene.objects.Npcs().size(), 1u);
    EXPECT_EQ(scene.objects.Characters().size(), 1u);
    EXPECT_EQ(scene.groundItems.Count(), 2u);

    // The monsters wander and the other player walks its circuit.
    CCharacter* other = scene.objects.FindCharacter(GameWorld::kOtherPlayerId);
    ASSERT_TRUE(other);
    const Vector3 otherStart = other->tilePos;
    auto anyMonsterMoved = [&] {
        for (const auto& m : scene.objects.Monsters())
            if (m->action == kMonsterMoving) return true;
        return false;
    };
    EXPECT_TRUE(h.Await("a monster takes a step", anyMonsterMoved));   // the game side steps them on its own clock
    EXPECT_TRUE(h.Await("the other player to take a step", [&] { return other->tilePos.x != otherStart.x || other->tilePos.z != otherStart.z; }));

    // Pause writes the first screenshot into the game folder.
    scene.OnKeyDown(platform::input::VK_PAUSE);
    EXPECT_TRUE(platform::files::Exists("Screen/Screen01.bmp"));

    // The gate of map 1 leads to map 4: the request, the reload, the answer and the placement.
    if (LocalPlayer->mapNumber == 1) {
        LocalPlayer->record.level = 30;
        LocalPlayer->PlaceAt(Vector3{604, 0, 505});
        LocalPlayer->WalkTo(Vector3{605, 0, 505});
        EXPECT_TRUE(h.Await("the gate asks", [&] { return !h.GameFrames(0x3F6).empty(); }));
        EXPECT_TRUE(h.Await("placed", [&] { return !h.GameFrames(0x3FC).empty() && scene.ready == 1; }));
        EXPECT_EQ(LocalPlayer->mapNumber, 4);
        const SampleCell there = SampleSpawnTile(4);
        EXPECT_EQ(int(LocalPlayer->tilePos.x), there.x);
        EXPECT_EQ(int(LocalPlayer->tilePos.z), there.z);
        EXPECT_TRUE(h.Await("the monsters of map 4", [&] { return scene.objects.Monsters().size() == size_t(GameWorld::kMonsterCount); }));
    }
}

// The player's own mouse in the world: over a monster the cursor takes the still world shape, a
// click attacks it until the game side's hits (0x643) kill it (0x57F), a click on the item underfoot
// picks it up (0x452, 0x6A5), a click on the npc walks up to it and talks (0x70C). The frame clock is
// held at 1/30 s a frame; every wait is for what it needs, and the pointer follows each object as it moves.
TEST(GameEndToEnd, ThePlayersMouseKillsPicksUpAndTalks) {
    GameHarness h;
    ASSERT_TRUE(h.EnterWorld(0));
    CGameScene& scene = *GameScene;
    ASSERT_TRUE(h.Await("the monsters to appear", [&] { return scene.objects.Monsters().size() == size_t(GameWorld::kMonsterCount); }));
    h.HoldFrameClock();
    auto frame = [&] { h.HeldFrame(); };
    auto onScreen = &GameHarness::OnScreen;
    const uint16_t target = GameWorld::kFirstMonsterId;   // four tiles east of the spawn
    auto monster = [&]() -> CMonster* { return scene.objects.FindMonster(target); };
    ASSERT_TRUE(monster());

    // Whether the cursor was last drawn from this rectangle of its sheet: every keyed pixel of it at
    // the pointer, as far as the screen shows it.
    auto drawnFrom = [&](const Rect& source) {
        const CMouseCursor& cursor = scene.cursor;
        const std::vector<uint16_t> screen = h.Screen();
        int pitch = 0;
        const uint8_t* art = cursor.sheet ? cursor.sheet->Lock(&pitch) : nullptr;
        if (!art) return false;
        int same = 0, drawn = 0;
        for (int dy = 0; dy < source.bottom - source.top; ++dy)
            for (int dx = 0; dx < source.right - source.left; ++dx) {
                const uint16_t want =
                    reinterpret_cast<const uint16_t*>(art + size_t(source.top + dy) * size_t(pitch))[source.left + dx];
                const int sx = cursor.x + dx, sy = cursor.y + dy;
                if (!want || sx < 0 || sy < 0 || sx >= 640 || sy >= 480) continue;
                ++drawn;
                same += screen[size_t(sy) * 640 + size_t(sx)] == want;
            }
        cursor.sheet->Unlock();
        return drawn > 0 && same == drawn;
    };
    auto pixelOnTile = [](const Vector3& tile) { return GameHarness::PixelOnTile(tile.x, tile.z); };
    // Points at the pixel `where` gives (what it shows may move) until a frame drawn after the pointing
    // shows the cursor from `shape()`.
    auto hover = [&](const std::string& what, const std::function<std::pair<int, int>()>& where,
                     const std::function<Rect()>& shape) {
        bool pointed = false;
        return h.Await(what, [&] {
            if (pointed && drawnFrom(shape())) return true;
            const auto [x, y] = where();
            h.PointAt(x, y);
            pointed = true;
            return false;
        });
    };
    // The skill and gauge panels sit over the bottom right of the world, where the monster stands: hidden, as
    // the menu bar's button hides them, the pointer meets the world there.
    scene.menus.activeMoogongPanel.openId = 0;
    scene.menus.gaugePanel.openId = 0;
    const CMouseCursor& cursor = scene.cursor;
    EXPECT_TRUE(hover("the still world shape over the monster",
                      [&] { return onScreen(monster() ? monster()->RenderPosition() : Vector3{}); },
                      [&] { return cursor.staticRect; }));
    EXPECT_GT(monster()->labelTimer, 0.0f) << "its label shows";
    EXPECT_TRUE(hover("animation A over the npc",
                      [&] { return onScreen(scene.objects.FindNpc(GameWorld::kNpcId)->RenderPosition()); },
                      [&] { return cursor.framesA[cursor.frameA]; }));
    EXPECT_TRUE(hover("animation B over a ground item",
                      [&] { return pixelOnTile(scene.groundItems.FindById(GameWorld::kFirstGroundId + 1)->tilePos); },
                      [&] { return cursor.framesB[cursor.frameB]; }));
    EXPECT_TRUE(hover("the arrow over the player's own ground", [&] { return onScreen(LocalPlayer->RenderPosition()); },
                      [&] { return cursor.defaultRect; }));

    // Combat mode, then clicks on the monster until it dies.
    LocalPlayer->ToggleCombatMode();
    frame();
    EXPECT_EQ(LocalPlayer->combatMode, 1);
    EXPECT_TRUE(h.ClickMonsterToDeath(target)) << "killed by clicking";
    EXPECT_GE(h.GameFrames(0x45A).size(), 3u) << "three hits of 30 take its 90";
    ASSERT_TRUE(h.Await("the attack ends with its target", [&] { return LocalPlayer->action == 1; }));

    // The money lies a tile east of the spawn, aimed at where its tile shows: a click from beside it
    // walks onto it, a click while standing on it picks it up.
    CDropItem* money = scene.groundItems.FindById(GameWorld::kFirstGroundId);
    ASSERT_TRUE(money);
    const Vector3 moneyTile = money->tilePos;
    ASSERT_TRUE(h.ClickOntoTile(moneyTile)) << "a click walks onto the money; the player stands on "
                                            << LocalPlayer->tilePos.x << "," << LocalPlayer->tilePos.z
                                            << " in action " << LocalPlayer->action;
    ASSERT_TRUE(h.Await("the player standing on the money", [&] { return LocalPlayer->action == 1; }));
    EXPECT_TRUE(h.ClickToPickUp(GameWorld::kFirstGroundId, moneyTile)) << "the game side takes it away";
    EXPECT_TRUE(h.Await("the pick-up request at the game side", [&] { return !h.GameFrames(0x452).empty(); }));

    // The npc: a click walks up to it and asks to talk; a walk that ends without the talk (the npc
    // walked on) is followed by another click.
    for (int i = 0; i < 10 && h.SentFrames(0x70C).empty(); ++i) {
        if (CNpc* npc = scene.objects.FindNpc(GameWorld::kNpcId)) {
            const auto [x, y] = onScreen(npc->RenderPosition());
            h.ClickAt(x, y);
        }
        ASSERT_TRUE(h.Await("the talk request sent, or the player standing without the npc as its target", [&] {
            return !h.SentFrames(0x70C).empty() || (LocalPlayer->npcTargetId == 0 && GameHarness::Standing(*LocalPlayer));
        }));
    }
    ASSERT_FALSE(h.SentFrames(0x70C).empty()) << "the talk request goes out";
    ASSERT_TRUE(h.Await("the talk request at the game side", [&] { return !h.GameFrames(0x70C).empty(); }));
    EXPECT_EQ(h.GameFrames(0x70C)[0].size(), 8u);
    platform::sys::SetPerformanceCounterHook({}, {});

    for (const auto& f : h.AllGameFrames()) EXPECT_EQ(UncataloguedSend(f), "");
    EXPECT_EQ(h.boxes.Shown(), std::vector<std::string>{});
}

// A monster two tiles off is fought to its death by one click: the click walks a single step, the
// attack request goes out on arrival with no second step request and no step of two tiles, and the
// attack goes on through the game side's hits until the monster dies.
TEST(GameEndToEnd, OneClickFightsAMonsterTwoTilesOffToItsDeath) {
    GameHarness h;
    h.StillGameSide();   // the monsters stay at home: nothing moves between the aim and the click
    ASSERT_TRUE(h.EnterWorld(0));
    CGameScene& scene = *GameScene;
    ASSERT_TRUE(h.Await("the monsters to appear", [&] { return scene.objects.Monsters().size() == size_t(GameWorld::kMonsterCount); }));
    h.HoldFrameClock();
    const uint16_t target = GameWorld::kFirstMonsterId;
    auto monster = [&]() -> CMonster* { return scene.objects.FindMonster(target); };
    ASSERT_TRUE(monster());
    const int mx = int(monster()->tilePos.x), mz = int(monster()->tilePos.z);
    // The panels over the bottom right would take the pointer from the world there.
    scene.menus.activeMoogongPanel.openId = 0;
    scene.menus.gaugePanel.openId = 0;

    LocalPlayer->ToggleCombatMode();
    ASSERT_TRUE(h.Await("combat mode with the player standing", [&] { return LocalPlayer->combatMode == 1 && LocalPlayer->action == 1; }));

    // A tile two off the monster whose tile between is open too; the player is walked there first.
    const std::pair<int, int> from = GameHarness::TileTwoOff(monster()->tilePos);
    const int fromX = from.first, fromZ = from.second;
    ASSERT_GE(fromX, 0) << "a tile two off the monster on " << mx << "," << mz;
    const int nextX = (fromX + mx) / 2, nextZ = (fromZ + mz) / 2;
    auto standsOn = [&](int x, int z) {
        return int(LocalPlayer->tilePos.x) == x && int(LocalPlayer->tilePos.z) == z && LocalPlayer->action == 1;
    };
    if (!standsOn(fromX, fromZ)) {
        ASSERT_EQ(LocalPlayer->WalkTo({float(fromX), 0, float(fromZ)}), 1);
    }
    ASSERT_TRUE(h.Await("the player standing two tiles off the monster", [&] { return standsOn(fromX, fromZ); }));

    // The pointer over the monster until the scene picks it, then one click.
    ASSERT_TRUE(h.Await("the pointer to pick the monster", [&] {
        if (LocalPlayer->pickedKind == 3) return true;
        const auto [x, y] = GameHarness::OnScreen(monster()->RenderPosition());
        h.PointAt(x, y);
        return false;
    }));
    const auto [cx, cy] = GameHarness::OnScreen(monster()->RenderPosition());
    h.ClickAt(cx, cy);

    bool wide = false;
    auto dead = [&] {
        const CMyCharacter& p = *LocalPlayer;
        wide |= std::abs(p.destTile.x - p.tilePos.x) > 1.0f || std::abs(p.destTile.z - p.tilePos.z) > 1.0f;
        return !monster() || monster()->action == kMonsterDead;
    };
    EXPECT_TRUE(h.Await("the monster dead after the one click", dead))
        << "the player stands on " << LocalPlayer->tilePos.x << "," << LocalPlayer->tilePos.z << " in action "
        << LocalPlayer->action;
    EXPECT_FALSE(wide) << "no step of two tiles";
    EXPECT_EQ(int(LocalPlayer->tilePos.x), nextX);
    EXPECT_EQ(int(LocalPlayer->tilePos.z), nextZ);

    // What the game side saw from the click on, in the order sent: the one step from the tile two
    // off (no step of the walk there starts on it) to the one beside the monster, then the attack
    // and the hits, and no second step request.
    auto word = [](const std::vector<uint8_t>& f, size_t i) { return int(f[i]) | int(f[i + 1]) << 8; };
    auto type = [&](const std::vector<uint8_t>& f) { return f.size() >= 2 ? word(f, 0) : 0; };
    const auto all = h.AllGameFrames();
    size_t click = all.size();
    for (size_t i = 0; i < all.size() && click == all.size(); ++i)
        if (type(all[i]) == 0x44D && all[i].size() == 11 && word(all[i], 2) == fromX && word(all[i], 4) == fromZ)
            click = i;
    ASSERT_LT(click, all.size()) << "the click asks for a step from the tile two off";
    EXPECT_EQ((std::array<int, 2>{word(all[click], 6), word(all[click], 8)}), (std::array<int, 2>{nextX, nextZ}));
    std::vector<int> order;
    int attacks = 0;
    for (size_t i = click; i < all.size(); ++i) {
        const int t = type(all[i]);
        attacks += t == 0x44F;
        if ((t == 0x44D || t == 0x44F || t == 0x45A) && (order.empty() || order.back() != t)) order.push_back(t);
    }
    EXPECT_EQ(attacks, 1) << "the attack is asked for once";
    EXPECT_EQ(order, (std::vector<int>{0x44D, 0x44F, 0x45A})) << "one step, one attack request, then the hits";
    EXPECT_GE(h.GameFrames(0x45A).size(), 3u) << "three hits of 30 take its 90";
    EXPECT_TRUE(h.Await("the attack ends with its target", [&] { return LocalPlayer->action == 1; }));
    for (const auto& f : h.AllGameFrames()) EXPECT_EQ(UncataloguedSend(f), "");
    EXPECT_EQ(h.boxes.Shown(), std::vector<std::string>{});
}

}  // namespace
