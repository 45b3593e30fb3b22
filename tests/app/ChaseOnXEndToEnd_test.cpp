// A monster that steps away while the player walks up to it, clicked once by a player's mouse on a
// private X server: the player follows it and strikes, however long the frames. The game side's script
// moves the monster as the player's steps come in. Skipped where Xvfb or xdotool cannot start.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "platform/Window.h"
#include "scenes/CGameScene.h"
#include "support/ChildProcess.h"
#include "support/GameHarness.h"
#include "support/RowName.h"
#include "tools/loopback/GameWorld.h"
#include "tools/loopback/LoopbackServer.h"
#include "tools/loopback/WorldPackets.h"
#include "tools/samplebase/SampleSpawn.h"
#include "windows/items/CActiveMoogongPanel.h"
#include "world/CMonster.h"
#include "world/CMyCharacter.h"

namespace {

// The stone golem waits at home four tiles north of the spawn, where the still game side keeps it
// until the script moves it: it runs one tile farther north as each of the player's first two steps
// comes, each step over before the player is up to it.
constexpr uint16_t kGolem = GameWorld::kFirstMonsterId + 3;
constexpr uint8_t kRunStep = 2;
const SampleCell kSpawn = SampleSpawnTile(1);
const SampleCell kHome{kSpawn.x, kSpawn.z - 4};
const SampleCell kAway[2] = {{kHome.x, kHome.z - 1}, {kHome.x, kHome.z - 2}};

std::string StepAwayScript() {
    std::string script;
    for (const SampleCell& to : kAway) {
        const std::vector<uint8_t> step = MonsterStepPacket(kGolem, uint16_t(to.x), uint16_t(to.z), kRunStep);
        script += "expect 44D 120000\nsend " + LoopbackServer::ToHex(step.data(), step.size()) + "\n";
    }
    return script;
}

bool Hits(const std::vector<uint8_t>& f, uint16_t id) {
    return f.size() == 5 && f[2] == 2 && (f[3] | f[4] << 8) == id;   // 0x45A [2 monster][id]
}

struct FrameCase {
    const char* name;
    double seconds;
};
const FrameCase kFrames[] = {
    {"thirty frames a second", 1.0 / 30},
    {"ten frames a second, two of a motion's frames each", 0.1},
    {"five frames a second, four of a motion's frames each", 0.2},
};

class ChaseOnX : public ::testing::TestWithParam<FrameCase> {};

TEST_P(ChaseOnX, OneClickFollowsAMonsterThatStepsAwayTwiceAndStrikesIt) {
    const FrameCase& c = GetParam();
    XServer x;
    if (std::string why; !x.StartForClient(why)) GTEST_SKIP() << why;
    {
        GameHarness h(StepAwayScript());
        if (platform::window::IsHeadless()) GTEST_SKIP() << "no X video for SDL: " << SDL_GetError();
        h.StillGameSide();   // nothing moves but what the script moves
        ASSERT_TRUE(h.EnterWorld(0));
        h.PointThroughX();
        CGameScene& scene = *GameScene;
        auto golem = [&]() -> CMonster* { return scene.objects.FindMonster(kGolem); };
        ASSERT_TRUE(h.Await("the golem at home", [&] {
            return golem() && int(golem()->tilePos.x) == kHome.x && int(golem()->tilePos.z) == kHome.z;
        }));
        ASSERT_EQ(int(LocalPlayer->tilePos.x), kSpawn.x);
        ASSERT_EQ(int(LocalPlayer->tilePos.z), kSpawn.z);
        h.HoldFrameClock(c.seconds);

        // Combat mode from the skill panel's button; the panels over the bottom right put away.
        const Rect& combat = scene.menus.activeMoogongPanel.controls[CActiveMoogongPanel::kCombatControl].rect;
        h.ClickAt((combat.left + combat.right) / 2, (combat.top + combat.bottom) / 2);
        ASSERT_TRUE(h.Await("combat mode", [] { return LocalPlayer->combatMode == 1 && LocalPlayer->action == 1; }));
        scene.menus.activeMoogongPanel.openId = 0;
        scene.menus.gaugePanel.openId = 0;

        // One click; then the walk, the golem's steps away, the walk after it and the first blow,
        // struck from beside the golem where its steps took it. The tiles are those the frame of the
        // blow began with: a long frame may also end the golem's next step after the blow.
        ASSERT_TRUE(h.ClickMonster(kGolem)) << c.name;
        Vector3 golemAtHit, playerAtHit;
        auto hit = [&] {
            for (const auto& f : h.SentFrames(0x45A))
                if (Hits(f, kGolem)) return true;
            golemAtHit = golem() ? golem()->tilePos : Vector3{};
            playerAtHit = LocalPlayer->tilePos;
            return false;
        };
        ASSERT_TRUE(h.Await("the first blow on the golem", hit))
            << c.name << ": the player stands on " << LocalPlayer->tilePos.x << "," << LocalPlayer->tilePos.z
            << " in action " << LocalPlayer->action << ", the golem on " << golem()->tilePos.x << ","
            << golem()->tilePos.z;
        EXPECT_LT(int(golemAtHit.z), kHome.z) << c.name << ": the golem had stepped away";
        EXPECT_LE(std::fabs(golemAtHit.x - playerAtHit.x), 1.0f) << c.name;
        EXPECT_EQ(int(golemAtHit.z - playerAtHit.z), -1) << c.name << ": the player beside it on its south";

        // Both steps were asked for while the player walked: two step requests came before the blow.
        int stepsBeforeHit = 0;
        for (const auto& f : h.AllGameFrames()) {
            const int type = f.size() >= 2 ? f[0] | f[1] << 8 : 0;
            if (type == 0x45A) break;
            stepsBeforeHit += type == 0x44D;
        }
        EXPECT_GE(stepsBeforeHit, 2) << c.name;
        EXPECT_EQ(h.boxes.Shown(), std::vector<std::string>{});
    }
    // SDL's video stays up: see LootOnX.
}

INSTANTIATE_TEST_SUITE_P(Rows, ChaseOnX, ::testing::ValuesIn(kFrames),
                         [](const auto& info) { return RowName(info.param.name); });

}  // namespace
