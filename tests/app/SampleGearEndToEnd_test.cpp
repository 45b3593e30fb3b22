// The first sample character's gear in the running client against the loopback server: its staff
// art's attack draws the weapon trail, its resting art cast on itself the martial-skill glow, each
// seen on the drawn frame against the same frame without it, and the rest goes from kneeling down
// to rising again at a click; and the maximum life the select panel shows is the one the world
// shows, before and after a revival.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "scenes/CGameScene.h"
#include "scenes/CSelectScene.h"
#include "scenes/GameState.h"
#include "support/GameHarness.h"
#include "support/LookedAtScreens.h"
#include "support/PixelColour.h"
#include "tools/loopback/GameWorld.h"
#include "world/CMonster.h"
#include "world/CMyCharacter.h"

namespace {

using Screen = std::vector<uint16_t>;

// The frame the client has just drawn against the same frame drawn again with `hide` applied: the
// pixels the effect adds, and their mean position. (A trail takes a sample at every drawing, so the
// frame with it is the one drawn after the last update; drawing again changes nothing else, as the
// frame without it drawn twice shows.)
struct Added {
    int count = 0;
    double x = 0, y = 0;
    int seenOverGrass = 0;   // of them near the player, those whose light added to grass plainly shows
};

// Within this many pixels of where the player stands on the screen.
constexpr double kNearPlayer = 120;

// CIE L*a*b* (D65) of an sRGB colour: how far apart two colours look is the distance between them,
// about 2 for the least difference one sees side by side.
std::array<double, 3> Lab(const Rgb& c) {
    double linear[3];
    for (int k = 0; k < 3; ++k) {
        const double u = c[size_t(k)] / 255.0;
        linear[k] = u <= 0.04045 ? u / 12.92 : std::pow((u + 0.055) / 1.055, 2.4);
    }
    const double x = (0.4124 * linear[0] + 0.3576 * linear[1] + 0.1805 * linear[2]) / 0.9505;
    const double y = 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2];
    const double z = (0.0193 * linear[0] + 0.1192 * linear[1] + 0.9505 * linear[2]) / 1.089;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}
double LookApart(const Rgb& a, const Rgb& b) {
    const auto p = Lab(a), q = Lab(b);
    return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
}

// The grass of a frame: of its pixels where green leads, the one of middle green.
Rgb Grass(const Screen& s) {
    std::vector<Rgb> green;
    for (uint16_t p : s) {
        const Rgb c = Rgb565To888(p);
        if (c[1] > c[0] + 20 && c[1] > c[2] + 20) green.push_back(c);
    }
    if (green.empty()) return {0, 0, 0};
    std::nth_element(green.begin(), green.begin() + long(green.size() / 2), green.end(),
                     [](const Rgb& a, const Rgb& b) { return a[1] < b[1]; });
    return green[green.size() / 2];
}

constexpr double kPlainlySeen = 20;   // apart on the L*a*b* scale

Added AddedBy(GameHarness& h, const char* name, const std::function<void()>& hide) {
    const Screen with = h.Screen();
    SaveForLooking(with, 640, 480, name);
    hide();
    GameScene->Draw();
    const Screen without = h.Screen();
    GameScene->Draw();
    EXPECT_EQ(h.Screen(), without) << "the same frame drawn again";
    const Rgb grass = Grass(without);
    const auto [px, py] = GameHarness::OnScreen(LocalPlayer->RenderPosition());
    Added a;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const size_t i = size_t(y) * 640 + size_t(x);
            if (with[i] == without[i]) continue;
            ++a.count;
            a.x += x;
            a.y += y;
            if (std::hypot(x - px, y - py) >= kNearPlayer) continue;
            // What the effect adds here, added to the grass instead (its blend only adds).
            const Rgb on = Rgb565To888(with[i]), off = Rgb565To888(without[i]);
            Rgb lit = grass;
            for (size_t k = 0; k < 3; ++k) lit[k] = std::min(255, grass[k] + std::max(0, on[k] - off[k]));
            a.seenOverGrass += LookApart(lit, grass) >= kPlainlySeen;
        }
    if (a.count) {
        a.x /= a.count;
        a.y /= a.count;
    }
    return a;
}

void ExpectNearThePlayer(const Added& a, const char* what) {
    const auto [px, py] = GameHarness::OnScreen(LocalPlayer->RenderPosition());
    EXPECT_LT(std::hypot(a.x - px, a.y - py), kNearPlayer) << what << " at " << a.x << "," << a.y << ", the player at "
                                                           << px << "," << py;
}

// The world held still, with the panels over the bottom right out of the pointer's way.
void EnterStill(GameHarness& h) {
    h.StillGameSide();
    ASSERT_TRUE(h.EnterWorld(0));
    ASSERT_TRUE(h.Await("the monsters", [] { return GameScene->objects.Monsters().size() == size_t(GameWorld::kMonsterCount); }));
    h.HoldFrameClock();
    GameScene->menus.activeMoogongPanel.openId = 0;
    GameScene->menus.gaugePanel.openId = 0;
}

TEST(SampleGearEndToEnd, TheStaffArtsAttackDrawsTheWeaponTrail) {
    GameHarness h;
    ASSERT_NO_FATAL_FAILURE(EnterStill(h));
    ASSERT_NE(LocalPlayer->record.equipment[6].itemId, 0) << "the first sample character holds a weapon";
    ASSERT_NE(LocalPlayer->record.activeMoogongSlot, 0) << "and attacks with a skill";
    LocalPlayer->ToggleCombatMode();
    ASSERT_TRUE(h.Await("combat mode", [] { return LocalPlayer->combatMode == 1 && LocalPlayer->action == 1; }));

    // From a tile two off the monster, the pointer over it until the scene picks it, then a click: the
    // player steps up and attacks with its skill.
    CMonster* target = GameScene->objects.FindMonster(GameWorld::kFirstMonsterId);
    ASSERT_TRUE(target);
    const auto [fromX, fromZ] = GameHarness::TileTwoOff(target->tilePos);
    ASSERT_GE(fromX, 0);
    ASSERT_EQ(LocalPlayer->WalkTo({float(fromX), 0, float(fromZ)}), 1);
    ASSERT_TRUE(h.Await("the player two tiles off the monster", [&] {
        return int(LocalPlayer->tilePos.x) == fromX && int(LocalPlayer->tilePos.z) == fromZ && LocalPlayer->action == 1;
    }));
    ASSERT_TRUE(h.Await("the pointer to pick the monster", [&] {
        if (LocalPlayer->pickedKind == 3) return true;
        const auto [x, y] = GameHarness::OnScreen(target->RenderPosition());
        h.PointAt(x, y);
        return false;
    }));
    const auto [x, y] = GameHarness::OnScreen(target->RenderPosition());
    h.ClickAt(x, y);
    // A few frames into the swing, so the trail has length behind the blade.
    ASSERT_TRUE(h.Await("the skill's swing under way", [] {
        return LocalPlayer->action == 3 && LocalPlayer->moveMode != 0 && LocalPlayer->animFrame >= 5.0f;
    }));
    EXPECT_EQ(h.SentFrames(0x44F).back().at(4), 1) << "the attack names the active skill's slot";

    const Added trail = AddedBy(h, "staff-trail", [] { LocalPlayer->body.SetTrailVisible(false); });
    EXPECT_GT(trail.count, 40) << "the trail's pixels";
    // The pale blue 0x80C0FF the trail had, its light added at half strength, showed so in 4.
    EXPECT_GT(trail.seenOverGrass, 20) << "the trail's pixels a player sees over grass";
    ExpectNearThePlayer(trail, "the trail");
}

TEST(SampleGearEndToEnd, TheRestingArtCastOnOneselfDrawsItsGlow) {
    GameHarness h;
    ASSERT_NO_FATAL_FAILURE(EnterStill(h));
    ASSERT_LT(LocalPlayer->record.energy, LocalPlayer->record.energyMax) << "the inner energy is short";
    ASSERT_NE(LocalPlayer->record.stanceMoogongSlot, 0) << "a resting art in the stance slot";

    // A right click on the ground the player stands on casts the stance slot's art on itself.
    const auto [x, y] = GameHarness::PixelOnTile(LocalPlayer->tilePos.x, LocalPlayer->tilePos.z);
    ASSERT_GE(x, 0) << "the player's tile shows";
    h.RightClickAt(x, y);
    // It kneels down (the rest start), then rests (the motion after the rest start's, drawn from
    // the first frame on).
    ASSERT_TRUE(h.Await("the player kneeling down", [] { return LocalPlayer->action == 13; }));
    EXPECT_FALSE(h.SentFrames(0x458).empty()) << "the rest is told to the server";
    ASSERT_TRUE(h.Await("the player resting", [] { return LocalPlayer->action == 8; }));
    for (int i = 0; i < 5; ++i) h.HeldFrame();

    const Added glow = AddedBy(h, "resting-glow", [] { LocalPlayer->restGlowFrame = 0; });
    EXPECT_GT(glow.count, 200) << "the glow's pixels";
    ExpectNearThePlayer(glow, "the glow");

    // A click on open ground near it asks for a walk, which ends the rest: it rises (the motion two
    // after the rest start's) and stands.
    const auto [openX, openZ] = GameHarness::TileTwoOff(LocalPlayer->tilePos);
    ASSERT_GE(openX, 0) << "open ground near the player";
    const auto [clickX, clickY] = GameHarness::PixelOnTile(float(openX), float(openZ));
    ASSERT_GE(clickX, 0) << "the open tile shows";
    h.ClickAt(clickX, clickY);
    ASSERT_TRUE(h.Await("the player rising", [] { return LocalPlayer->action == 14; }));
    EXPECT_FALSE(h.SentFrames(0x459).empty()) << "the rest's end is told to the server";
    ASSERT_TRUE(h.Await("the player standing again", [] { return LocalPlayer->action == 1; }));
}

// Worked out by hand from the select window's rule for school 1: 18 + the staff's life option (level
// 2: 6) + 2.5 x stat 3 (18) = 69; the second character, school 2: 18 + 3 x stat 3 (29) = 105.
TEST(SampleGearEndToEnd, TheSelectPanelAndTheWorldShowOneMaximumLife) {
    GameHarness h;
    h.gameSide->SetScript(GameHarness::GameScript("death.txt"));
    auto select = [] { return dynamic_cast<CSelectScene*>(CurrentScene.get()); };
    ASSERT_TRUE(h.Await("the character list", [&] { return select() && select()->slots[2].slotNumber != 0; }));
    const CharacterRecord& first = select()->slots[0].record;
    const CharacterRecord& second = select()->slots[2].record;
    EXPECT_EQ(first.hpMax, 69);
    EXPECT_EQ(second.hpMax, 105);
    for (const CharacterRecord* r : {&first, &second}) {
        EXPECT_LE(r->hp, r->hpMax);
        EXPECT_LE(r->energy, r->energyMax);
        EXPECT_LE(r->stamina, r->staminaMax);
    }
    const int32_t panel = first.hpMax;

    ASSERT_TRUE(h.EnterWorld(0));
    EXPECT_EQ(LocalPlayer->record.hpMax, panel) << "in the world";
    CMenuManager& m = GameScene->menus;
    ASSERT_TRUE(h.Await("the scripted death", [&] { return m.currentMenu == CDeathDialog::kId; }));
    EXPECT_EQ(LocalPlayer->record.hpMax, panel) << "the life the death leaves";
    m.deathDialog.ClickControl(0);
    ASSERT_TRUE(h.Await("the revival", [] { return LocalPlayer->action == 1 && LocalPlayer->record.hp > 0; }));
    EXPECT_EQ(LocalPlayer->record.hp, panel) << "revived to the full life";
    EXPECT_EQ(LocalPlayer->record.hpMax, panel);
}

}  // namespace
