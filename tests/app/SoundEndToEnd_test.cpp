// What a player hears in the world: the client's own mix as SDL's disk audio driver writes it to a
// file, the device playing it in real time.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "scenes/CGameScene.h"
#include "sound/CSoundMgr.h"
#include "support/GameHarness.h"
#include "support/ScopedEnv.h"
#include "tools/loopback/GameWorld.h"
#include "world/CMonster.h"
#include "world/CMyCharacter.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr uintmax_t kBytesPerSecond = 44100 * 4;   // 16-bit stereo at the device's rate

// Bytes the driver has written so far: 16-bit stereo frames.
uintmax_t Written(const std::string& path) {
    std::error_code e;
    const uintmax_t n = std::filesystem::file_size(path, e);
    return e ? 0 : n / 4 * 4;
}

// The loudest sample of either channel between two byte offsets of the file.
int Peak(const std::string& path, uintmax_t from, uintmax_t to) {
    std::ifstream in(path, std::ios::binary);
    in.seekg(std::streamoff(from));
    std::vector<char> bytes(size_t(to > from ? to - from : 0));
    in.read(bytes.data(), std::streamsize(bytes.size()));
    int peak = 0;
    for (size_t i = 0; i + 2 <= size_t(in.gcount()); i += 2) {
        int16_t s;
        std::memcpy(&s, &bytes[i], 2);
        peak = std::max(peak, std::abs(int(s)));
    }
    return peak;
}

TEST(SoundEndToEnd, AFightIsHeardAndStandingStillIsQuiet) {
    const std::string path = (std::filesystem::current_path() / "world-sound.raw").string();
    std::filesystem::remove(path);
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILE", path.c_str());
    uintmax_t stillFrom = 0, stillTo = 0, fightFrom = 0, fightTo = 0;
    {
        GameHarness h;
        ASSERT_TRUE(h.EnterWorld(0));
        ASSERT_NE(SoundMgr, nullptr) << "the disk driver gave a device";
        CGameScene& scene = *GameScene;
        ASSERT_TRUE(h.Await("the monsters to appear",
                            [&] { return scene.objects.Monsters().size() == size_t(GameWorld::kMonsterCount); }));
        h.HoldFrameClock();
        h.PointAt(320, 240);   // the pointer rests on the world: at the screen's edge it turns the camera
        // Frames of the held clock until both the client's clock and the device have played `seconds`
        // (the device plays in real time, however fast or slow the frames come).
        auto play = [&](double seconds) {
            const uintmax_t from = Written(path), bytes = uintmax_t(seconds * kBytesPerSecond);
            const auto deadline = Clock::now() + std::chrono::seconds(60);
            for (int frame = 0; frame < int(seconds * 30) || Written(path) - from < bytes; ++frame) {
                if (Clock::now() > deadline) return false;
                h.HeldFrame();
            }
            return true;
        };
        ASSERT_TRUE(play(1.0)) << "the select music's last buffers out of the device";

        // Five seconds of standing still, the world going on around the player.
        stillFrom = Written(path);
        ASSERT_TRUE(play(5.0)) << "five seconds played";
        stillTo = Written(path);
        EXPECT_EQ(LocalPlayer->action, 1u) << "the player stood";

        // A fight with a monster two tiles off, to its death, and its last sounds played out.
        h.StillGameSide();   // from here the monsters stay where they stand
        auto monster = [&] { return scene.objects.FindMonster(GameWorld::kFirstMonsterId); };
        ASSERT_TRUE(h.Await("the monster standing", [&] {
            const CMonster* m = monster();
            return m && (m->action == kMonsterIdle || m->action == kMonsterIdle2) && m->steps.Pending() == 0;
        }));
        const auto [fromX, fromZ] = GameHarness::TileTwoOff(monster()->tilePos);
        ASSERT_GE(fromX, 0) << "a tile two off the monster";
        auto standsThere = [&, fromX = fromX, fromZ = fromZ] {
            return int(LocalPlayer->tilePos.x) == fromX && int(LocalPlayer->tilePos.z) == fromZ &&
                   GameHarness::Standing(*LocalPlayer);
        };
        if (!standsThere()) {
            ASSERT_EQ(LocalPlayer->WalkTo({float(fromX), 0, float(fromZ)}), 1);
        }
        ASSERT_TRUE(h.Await("the player two tiles off the monster", standsThere));
        scene.menus.activeMoogongPanel.openId = 0;   // the panels over the bottom right take the pointer
        scene.menus.gaugePanel.openId = 0;
        LocalPlayer->ToggleCombatMode();
        ASSERT_TRUE(h.Await("combat mode with the player standing",
                            [&] { return LocalPlayer->combatMode == 1 && LocalPlayer->action == 1; }));
        fightFrom = Written(path);
        EXPECT_TRUE(h.ClickMonsterToDeath(GameWorld::kFirstMonsterId));
        EXPECT_GE(h.GameFrames(0x45A).size(), 3u) << "three hits";
        EXPECT_TRUE(h.Await("the attack ends with its target", [&] { return LocalPlayer->action == 1; }));
        EXPECT_TRUE(play(0.5)) << "the last blow played out";
        fightTo = Written(path);
    }
    EXPECT_LE(Peak(path, stillFrom, stillTo), 50) << "standing still";
    EXPECT_GE(Peak(path, fightFrom, fightTo), 2000) << "the fight";
    std::filesystem::remove(path);
}

}  // namespace
