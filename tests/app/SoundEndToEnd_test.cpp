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
#include "tools/lib/GameWorld.h"
#include "world/CMonster.h"
#include "world/CMyCharacter.h"

namespace {

using Clock = std::chrono::steady_clock;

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
        // Frames of the held clock until both the client's clock and the device have played `seconds`.
        auto play = [&](double seconds) {
            const auto start = Clock::now();
            for (int frame = 0; frame < int(seconds * 30) || Clock::now() - start < std::chrono::duration<double>(seconds);
                 ++frame)
                h.HeldFrame();
        };
        play(1.0);   // the select music's last buffers out of the device

        // Five seconds of standing still, the world going on around the player.
        stillFrom = Written(path);
        play(5.0);
        stillTo = Written(path);
        EXPECT_EQ(LocalPlayer->action, 1u) << "the player stood";

        // A fight to a monster's death, and its last sounds played out.
        scene.menus.activeMoogongPanel.openId = 0;   // the panels over the bottom right take the pointer
        scene.menus.gaugePanel.openId = 0;
        LocalPlayer->ToggleCombatMode();
        h.HeldFrame();
        ASSERT_EQ(LocalPlayer->combatMode, 1);
        fightFrom = Written(path);
        EXPECT_TRUE(h.ClickMonsterToDeath(GameWorld::kFirstMonsterId));
        EXPECT_GE(h.GameFrames(0x45A).size(), 3u) << "three hits";
        EXPECT_TRUE(h.Await("the attack ends with its target", [&] { return LocalPlayer->action == 1; }));
        play(0.5);
        fightTo = Written(path);
    }
    ASSERT_GT(stillTo, stillFrom + 5 * 176400 * 9 / 10) << "the device played the five seconds";
    EXPECT_LE(Peak(path, stillFrom, stillTo), 50) << "standing still";
    EXPECT_GE(Peak(path, fightFrom, fightTo), 2000) << "the fight";
    std::filesystem::remove(path);
}

}  // namespace
