// Every effect a player meets in the sample world, in the running client against the loopback
// sides: each is looked for on the drawn frame, where it stands, against the same frame drawn again
// with that one effect taken off.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <string>
#include <functional>
#include <ostream>
#include <utility>
#include <vector>

#include "effects/CHSEffectEngine.h"
#include "scenes/CGameScene.h"
#include "support/GameHarness.h"
#include "support/RowName.h"
#include "tools/loopback/GameWorld.h"
#include "world/CMonster.h"
#include "world/CMyCharacter.h"

namespace {

constexpr int kAround = 100;   // half the side of the square looked at, in pixels

// How many pixels of the square around `at` differ between two frames.
int Differing(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b, std::pair<int, int> at) {
    int n = 0;
    for (int y = std::max(0, at.second - kAround); y < std::min(480, at.second + kAround); ++y)
        for (int x = std::max(0, at.first - kAround); x < std::min(640, at.first + kAround); ++x)
            n += a[size_t(y) * 640 + size_t(x)] != b[size_t(y) * 640 + size_t(x)];
    return n;
}

// The pixels an effect leaves where it stands: the frame drawn again as it was, then once more
// with the effect taken off. Two draws of the unchanged frame agree, or the count means nothing.
int EffectPixels(GameHarness& h, const std::function<void()>& takeOff, const std::function<Vector3()>& where) {
    const std::vector<uint16_t> with = h.Redrawn();
    EXPECT_EQ(h.Redrawn(), with) << "a frame drawn twice is the same frame";
    const std::pair<int, int> at = GameHarness::OnScreen(where());
    takeOff();
    return Differing(with, h.Redrawn(), at);
}

// Turns the camera with the Left key, as a player does, until every point shows well inside the
// world's part of the screen. The pointer first leaves the screen's edge, which turns it by itself.
testing::AssertionResult TurnToView(GameHarness& h, const std::function<std::vector<Vector3>()>& points) {
    h.PointAt(320, 200);
    h.HeldFrame();
    auto inView = [&] {
        for (const Vector3& p : points()) {
            const auto [x, y] = GameHarness::OnScreen(p);
            if (x < 100 || x > 540 || y < 60 || y > 360) return false;
        }
        return true;
    };
    if (inView()) return testing::AssertionSuccess();
    h.HoldKey(SDL_SCANCODE_LEFT, true);
    testing::AssertionResult turned = h.Await("the camera to turn them into view", inView);
    h.HoldKey(SDL_SCANCODE_LEFT, false);
    h.HeldFrame();
    return turned;
}

CCharacter* Other() { return GameScene->objects.FindCharacter(GameWorld::kOtherPlayerId); }
Vector3 PlayerAt() { return LocalPlayer->RenderPosition(); }
Vector3 OtherAt() { return Other() ? Other()->RenderPosition() : Vector3{}; }
bool Owns(uint16_t id) {
    const CHSEffectEngine* engine = GameScene->effects.Engine();
    return engine && engine->FindInstanceByOwner(id);
}

// One scripted packet (or two) and the effect it starts; the script sends them at the player's bow,
// once the test looks, so that an effect that plays once cannot play out before.
struct DrawnCase {
    const char* name;
    const char* script;
    std::function<bool()> runs;       // the effect is on
    std::function<void()> takeOff;    // and off again
    std::function<Vector3()> where;   // its owner's drawing position
    int leastPixels;                  // of the square round it that it changes, at least
    bool nearOther = false;           // the player walks up to the other player first, into the view
};
const uint16_t kPlayer = GameResponder::kPlayerIdBase;   // the player of slot 0
const DrawnCase kDrawn[] = {
    {"the life potion's aura round the player", "send 4507 6400 00", [] { return Owns(kPlayer); },
     [] { GameScene->effects.StopEffect(kPlayer); }, PlayerAt, 500},
    {"the mp potion's aura", "send 4507 6400 01", [] { return Owns(kPlayer); },
     [] { GameScene->effects.StopEffect(kPlayer); }, PlayerAt, 500},
    {"the stamina potion's aura", "send 4507 6400 02", [] { return Owns(kPlayer); },
     [] { GameScene->effects.StopEffect(kPlayer); }, PlayerAt, 500},
    {"a skill's hit on the player", "send 5d04 0100 6400", [] { return Owns(kPlayer); },
     [] { GameScene->effects.StopOwnerEffects(kPlayer); }, PlayerAt, 500},
    {"stance 13: the plane under the player", "send 5c04 6400 0d", [] { return LocalPlayer->stance13Frame >= 1; },
     [] { LocalPlayer->stance13Frame = 0; }, PlayerAt, 2000},
    {"stance 12: the shells on the player's body", "send 5c04 6400 0c", [] { return LocalPlayer->stance12Frame >= 1; },
     [] { LocalPlayer->stance12Frame = 0; }, PlayerAt, 500},
    {"stance 11: the aura round the player", "send 5c04 6400 0b", [] { return LocalPlayer->stance11Frame >= 1; },
     [] { LocalPlayer->stance11Frame = 0; }, PlayerAt, 1500},
    {"stance 10: the glow a fade reset plays", "send 5c04 6400 0a\nsend 4906 6400",
     [] { return LocalPlayer->stance10Frame >= 1; }, [] { LocalPlayer->stance10Frame = 0; }, PlayerAt, 1200},
    {"stance 11 on the other player", "send 5c04 c800 0b", [] { return Other() && Other()->stance11Frame >= 1; },
     [] { Other()->stance11Frame = 0; }, OtherAt, 1500, true},
};

void PrintTo(const DrawnCase& c, std::ostream* os) { *os << c.name; }

class EffectsDrawn : public ::testing::TestWithParam<DrawnCase> {};

TEST_P(EffectsDrawn, WhereItStands) {
    const DrawnCase& c = GetParam();
    GameHarness h(std::string("expect 455 120000\n") + c.script + "\n");
    h.StillGameSide();   // the other player stands where it appeared
    ASSERT_TRUE(h.EnterWorld(0));
    ASSERT_TRUE(h.Await("the other player", [] { return Other() != nullptr; }));
    h.HoldFrameClock();
    if (c.nearOther) {
        const Vector3 beside{Other()->tilePos.x + 2, 0, Other()->tilePos.z};
        ASSERT_EQ(LocalPlayer->WalkTo(beside), 1);
        ASSERT_TRUE(h.Await("the player beside the other player", [&] {
            return LocalPlayer->tilePos.x == beside.x && LocalPlayer->tilePos.z == beside.z && GameHarness::Standing(*LocalPlayer);
        }));
    }
    h.TypeChatLine("/bow");
    ASSERT_TRUE(h.Await(c.name, c.runs));
    EXPECT_GT(EffectPixels(h, c.takeOff, c.where), c.leastPixels) << c.name;
    EXPECT_EQ(h.boxes.Shown(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Rows, EffectsDrawn, ::testing::ValuesIn(kDrawn),
                         [](const auto& info) { return RowName(info.param.name); });

// The effects script of scripts/game hits the sample's monsters in view of the spawn: its hit and
// the blood on the first (0x460, then in the list of 0x45F), then on the second.
TEST(EffectsEndToEnd, TheEffectsScriptsHitsLandOnTheSampleMonsters) {
    GameHarness h(GameHarness::GameScript("effects.txt"));
    ASSERT_TRUE(h.EnterWorld(0));
    ASSERT_TRUE(h.Await("the monsters", [] { return GameScene->objects.Monsters().size() == size_t(GameWorld::kMonsterCount); }));
    h.HoldFrameClock();
    const uint16_t north = GameWorld::kFirstMonsterId + 3, west = GameWorld::kFirstMonsterId + 2;
    ASSERT_TRUE(TurnToView(h, [&] {
        return std::vector<Vector3>{GameScene->objects.FindMonster(north)->RenderPosition(),
                                    GameScene->objects.FindMonster(west)->RenderPosition()};
    }));
    for (uint16_t id : {north, west}) {
        auto monster = [id] { return GameScene->objects.FindMonster(id); };
        ASSERT_TRUE(h.Await("a hit on monster " + std::to_string(id), [&] { return Owns(id) && monster(); }));
        const int pixels = EffectPixels(
            h,
            [&] {
                GameScene->effects.StopOwnerEffects(id);
                monster()->bloodFrame = 0;
            },
            [&] { return monster()->RenderPosition(); });
        EXPECT_GT(pixels, 700) << "monster " << id;
    }
    EXPECT_EQ(h.boxes.Shown(), std::vector<std::string>{});
}

// A kill that brings the player to its next level: the game side sends the level (0x7D3) and keeps
// it, and the level-up ring rises round the player.
TEST(EffectsEndToEnd, AKillThatEarnsALevelShowsTheLevelUpRing) {
    GameHarness h;
    h.StillGameSide();   // the monsters stay at home: nothing moves between an aim and its click
    ASSERT_TRUE(h.EnterWorld(0));
    CGameScene& scene = *GameScene;
    ASSERT_TRUE(h.Await("the monsters", [&] { return scene.objects.Monsters().size() == size_t(GameWorld::kMonsterCount); }));
    h.HoldFrameClock();
    // The panels over the bottom right would take the pointer from the world there.
    scene.menus.activeMoogongPanel.openId = 0;
    scene.menus.gaugePanel.openId = 0;
    LocalPlayer->ToggleCombatMode();
    ASSERT_TRUE(h.Await("combat mode", [] { return LocalPlayer->combatMode == 1 && LocalPlayer->action == 1; }));

    const uint8_t level = LocalPlayer->record.level;
    // The last kind is worth the most; each kill brings its kind's worth. The player walks two tiles
    // off each monster, where it is in view, and clicks it to death.
    for (int k = GameWorld::kMonsterCount - 1; k >= 0 && LocalPlayer->levelUpFrame < 1; --k) {
        const uint16_t id = uint16_t(GameWorld::kFirstMonsterId + k);
        const CMonster* monster = scene.objects.FindMonster(id);
        ASSERT_TRUE(monster);
        const std::pair<int, int> off = GameHarness::TileTwoOff(monster->tilePos);
        ASSERT_GE(off.first, 0) << "a tile two off monster " << id;
        ASSERT_EQ(LocalPlayer->WalkTo(Vector3{float(off.first), 0, float(off.second)}), 1);
        ASSERT_TRUE(h.Await("the player two tiles off monster " + std::to_string(id), [&] {
            return int(LocalPlayer->tilePos.x) == off.first && int(LocalPlayer->tilePos.z) == off.second &&
                   GameHarness::Standing(*LocalPlayer);
        }));
        ASSERT_TRUE(h.ClickMonsterToDeath(id));
        h.AwaitWithin("the kill's experience", GameHarness::kClickEffectMs, [] { return LocalPlayer->levelUpFrame >= 1; });
    }
    ASSERT_GE(LocalPlayer->levelUpFrame, 1.0f) << "a level earned by the kills";
    EXPECT_EQ(LocalPlayer->record.level, level + 1);
    // The staff's trail samples its bone at every draw, so while it shows no two draws agree.
    LocalPlayer->body.SetTrailVisible(false);
    EXPECT_GT(EffectPixels(h, [] { LocalPlayer->levelUpFrame = 0; }, PlayerAt), 1500) << "the ring drawn round the player";
    // The account file, which the game side writes whole at once, read apart from the game side's thread.
    EXPECT_TRUE(h.Await("the account file keeps the level", [&] {
        LoginResponder kept(h.folder.HostPath(LoginResponder::kAccountFile), 0);
        return kept.Load() && kept.Entries()[0].record.level == level + 1;
    }));
    EXPECT_EQ(h.boxes.Shown(), std::vector<std::string>{});
}

}  // namespace
