// Every effect a player meets in the sample world, in the running client against the loopback
// sides: each is looked for on the drawn frame, where it stands, against the same frame drawn again
// with that one effect taken off; the sparks and the blood are measured for how they look there.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <functional>
#include <ostream>
#include <utility>
#include <vector>

#include "effects/CHSEffectEngine.h"
#include "effects/CHSEffectInstance.h"
#include "scenes/CGameScene.h"
#include "support/GameHarness.h"
#include "support/PixelColour.h"
#include "support/RowName.h"
#include "tools/loopback/GameWorld.h"
#include "world/CDropItem.h"
#include "world/CMonster.h"
#include "world/CMyCharacter.h"
#include "world/TilePlacement.h"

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

// The light an effect adds where it stands: the pixels of the square round `at` that it makes
// brighter, with what it adds to each channel on a scale of 0..255.
struct Lit {
    int count = 0;
    double x = 0, y = 0;          // their mean position
    double spread = 0;            // their root mean square distance from it, in pixels
    double red = 0, others = 0;   // the light added in red, and in green and blue together
    // The share they light of the disc their spread spans: radius sqrt(2) x spread, a uniform
    // disc's own radius. A flat disc lights all of it, sparks flown apart a small part.
    double Cover() const { return spread > 0 ? count / (2 * 3.14159265 * spread * spread) : 1.0; }
};
constexpr int kLitStep = 24;      // of the 0..255 scale: a change anyone sees

Lit LitBy(const std::vector<uint16_t>& with, const std::vector<uint16_t>& without, std::pair<int, int> at) {
    struct Pixel {
        int x, y;
    };
    std::vector<Pixel> pixels;
    Lit lit;
    for (int y = std::max(0, at.second - kAround); y < std::min(480, at.second + kAround); ++y)
        for (int x = std::max(0, at.first - kAround); x < std::min(640, at.first + kAround); ++x) {
            const size_t i = size_t(y) * 640 + size_t(x);
            const Rgb a = Rgb565To888(with[i]), b = Rgb565To888(without[i]);
            const int r = std::max(0, a[0] - b[0]), g = std::max(0, a[1] - b[1]), bl = std::max(0, a[2] - b[2]);
            if (std::max({r, g, bl}) < kLitStep) continue;
            pixels.push_back({x, y});
            lit.x += x;
            lit.y += y;
            lit.red += r;
            lit.others += g + bl;
        }
    lit.count = int(pixels.size());
    if (!lit.count) return lit;
    lit.x /= lit.count;
    lit.y /= lit.count;
    for (const Pixel& p : pixels) lit.spread += (p.x - lit.x) * (p.x - lit.x) + (p.y - lit.y) * (p.y - lit.y);
    lit.spread = std::sqrt(lit.spread / lit.count);
    return lit;
}

// The same, drawn again as it was and then with the effect taken off, and put back when `putBack`
// is given (the world goes on with it).
Lit LitPixels(GameHarness& h, const std::function<void()>& takeOff, const std::function<Vector3()>& where,
              const std::function<void()>& putBack = {}) {
    const std::vector<uint16_t> with = h.Redrawn();
    const std::pair<int, int> at = GameHarness::OnScreen(where());
    takeOff();
    const Lit lit = LitBy(with, h.Redrawn(), at);
    if (putBack) putBack();
    return lit;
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
    // On its first frame: the sparks still close together and the flash at its smallest.
    {"a skill's hit on the player", "send 5d04 0100 6400", [] { return Owns(kPlayer); },
     [] { GameScene->effects.StopOwnerEffects(kPlayer); }, PlayerAt, 60},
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

// Whether an instance of the script (effect number - 1) runs for the owner.
bool Plays(int scriptIndex, uint16_t owner) {
    const CHSEffectEngine* engine = GameScene->effects.Engine();
    for (int s = 0; engine && s < CHSEffectEngine::kSlotCount; ++s) {
        const CHSEffectInstance* i = engine->GetInstance(s);
        if (i && i->scriptIndex == scriptIndex && i->ownerId == owner) return true;
    }
    return false;
}
CDropItem* GlowingDrop() { return GameScene->groundItems.FindById(uint16_t(GameWorld::kFirstGroundId + 1)); }
Vector3 GlowingDropAt() { return GlowingDrop() ? RenderPositionOf(GlowingDrop()->worldPos) : Vector3{}; }

// An effect's sparks a moment after it starts: flown apart round where it stands. Piled up on one
// point, as a hundred large sparks of the writer's defaults were, they add up to a flat white disc
// under their additive blend, which its lit pixels cover whole (in one run 1211 of them over a
// spread of 14 pixels: 0.98 of its disc).
struct SparksCase {
    const char* name;
    const char* script;   // the game side's packets at the player's bow
    const char* chat;     // what the player types: the bow, or the gesture that starts the effect
    std::function<bool()> runs;
    std::function<void()> takeOff;
    std::function<Vector3()> where;
    bool turnToIt = false;
};
constexpr int kSparksFrames = 14;   // held frames after the start: about half a second
const SparksCase kSparks[] = {
    {"a skill's hit on the player throws its sparks apart", "send 5d04 0100 6400", "/bow",
     [] { return Owns(kPlayer); }, [] { GameScene->effects.StopOwnerEffects(kPlayer); }, PlayerAt},
    {"the firecracker's motes rise apart", "", "/yawn", [] { return Plays(32, kPlayer); },
     [] { GameScene->effects.StopOwnerEffects(kPlayer); }, PlayerAt},
    {"the glowing item's motes rise apart", "", "/bow", [] { return GlowingDrop() && GlowingDrop()->glow != 0; },
     [] { GlowingDrop()->OnRemove(); }, GlowingDropAt, true},
};

void PrintTo(const SparksCase& c, std::ostream* os) { *os << c.name; }

class EffectsSparks : public ::testing::TestWithParam<SparksCase> {};

TEST_P(EffectsSparks, FlyApart) {
    const SparksCase& c = GetParam();
    GameHarness h(std::string("expect 455 120000\n") + c.script + "\n");
    h.StillGameSide();
    ASSERT_TRUE(h.EnterWorld(0));
    ASSERT_TRUE(h.Await("the ground items", [] { return GlowingDrop() != nullptr; }));
    h.HoldFrameClock();
    if (c.turnToIt) {
        ASSERT_TRUE(h.TurnToView([&] { return std::vector<Vector3>{c.where()}; }));
    }
    h.TypeChatLine(c.chat);
    ASSERT_TRUE(h.Await(c.name, c.runs));
    for (int i = 0; i < kSparksFrames; ++i) h.HeldFrame();
    ASSERT_TRUE(c.runs()) << "still running";
    const Lit lit = LitPixels(h, c.takeOff, c.where);
    EXPECT_GT(lit.count, 40) << c.name;
    EXPECT_LT(lit.Cover(), 0.5) << c.name << ": " << lit.count << " lit pixels, spread " << lit.spread;
    EXPECT_EQ(h.boxes.Shown(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Rows, EffectsSparks, ::testing::ValuesIn(kSparks),
                         [](const auto& info) { return RowName(info.param.name); });

// The blood of a skill's hit on the player (0x460 on character 100), at two frames of its ten: the
// drops have flown apart and fallen, and the light they add is red. The billboard only adds light,
// so green or blue in it would lighten what it covers rather than colour it (the rings that blood
// was, of 0xE02020, added about a fifth of their light in green and blue, and their middle stayed
// where it was).
TEST(EffectsEndToEnd, BloodFallsInRedDrops) {
    GameHarness h("expect 455 120000\nsend 6004 0100 03 6400\n");
    h.StillGameSide();
    ASSERT_TRUE(h.EnterWorld(0));
    h.HoldFrameClock();
    h.TypeChatLine("/bow");
    ASSERT_TRUE(h.Await("the blood", [] { return LocalPlayer->bloodFrame >= 1.0f; }));
    auto litAt = [&](int frame) {
        EXPECT_TRUE(h.AwaitWithin("blood frame " + std::to_string(frame), GameHarness::kClickEffectMs,
                                  [&] { return LocalPlayer->bloodFrame >= float(frame) + 1.0f; }));
        const float kept = LocalPlayer->bloodFrame;
        EXPECT_EQ(int(kept - 1.0f), frame) << "the frame looked at";
        return LitPixels(h, [] { LocalPlayer->bloodFrame = 0; }, PlayerAt, [&] { LocalPlayer->bloodFrame = kept; });
    };
    const Lit early = litAt(2), late = litAt(7);
    for (const Lit& lit : {early, late}) {
        EXPECT_GT(lit.count, 40);
        EXPECT_GT(lit.red / (lit.red + lit.others), 0.95) << "red " << lit.red << ", green and blue " << lit.others;
    }
    EXPECT_GT(late.y - early.y, 8.0) << "the drops fall: their middle from " << early.y << " to " << late.y;
    EXPECT_GT(late.spread, 1.5 * early.spread) << "and fly apart";
    EXPECT_EQ(h.boxes.Shown(), std::vector<std::string>{});
}

// The effects script of scripts/game hits the sample's monsters in view of the spawn: its hit and
// the blood on the first (0x460, then in the list of 0x45F), then on the second.
TEST(EffectsEndToEnd, TheEffectsScriptsHitsLandOnTheSampleMonsters) {
    GameHarness h(GameHarness::GameScript("effects.txt"));
    ASSERT_TRUE(h.EnterWorld(0));
    ASSERT_TRUE(h.Await("the monsters", [] { return GameScene->objects.Monsters().size() == size_t(GameWorld::kMonsterCount); }));
    h.HoldFrameClock();
    const uint16_t north = GameWorld::kFirstMonsterId + 3, west = GameWorld::kFirstMonsterId + 2;
    ASSERT_TRUE(h.TurnToView([&] {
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
        EXPECT_GT(pixels, 150) << "monster " << id;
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
