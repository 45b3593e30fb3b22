/*
 * Runs the program's start-up, main loop and shutdown for real, on an SDL dummy or failing sound
 * device and a scratch game folder. A message-box hook turns what would be a dialog into an entry
 * the tests can count and compare. One fixture covers InitGame and the loop. A second one derives
 * from it, resets the global game state around each test and starts the client against a loopback
 * server or a dead port. The loop tests put small scenes into CurrentScene and judge the passes by
 * frames drawn, voices recycled and time spent.
 */
#include "app/WinMain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/FramePacer.h"
#include "app/Globals.h"
#include "gfx/CTexArchive.h"
#include "net/CNetClient.h"
#include "platform/Audio.h"
#include "platform/Settings.h"
#include "platform/System.h"
#include "platform/Window.h"
#include "scenes/GameState.h"
#include "sound/CSoundMgr.h"
#include "sound/SoundEffects.h"
#include "support/ScopedEnv.h"
#include "support/ScratchDir.h"
#include "tools/formats/BmpWriter.h"
#include "tools/loopback/LoopbackServer.h"
#include "windows/social/CChatWindow.h"

namespace {

// One message box as the hook received it, so a test can check both how many were shown and their
// wording.
struct Box {
    std::string text, caption;
};

class InitGameSound : public ::testing::Test {
protected:
    void SetUp() override {
        // Start-up needs a game folder: its tables and text scripts are fatal when missing.
        ASSERT_TRUE(PutSampleData(m_game.Path()));
        // Written after the sample data and before the settings load, so the folder is complete
        // when a test calls InitGame.
        m_game.Write("etc/pal.kxb", WriteBmp24(64, 2, SamplePalettePixels(2)));
        platform::settings::Load(m_game.HostPath("client.ini"));
        // The hook captures this fixture, so it must not stay installed once the fixture is gone;
        // TearDown replaces it with an empty one.
        platform::sys::SetMessageBoxHook([this](WindowHandle, const std::string& text, const std::string& caption) {
            m_boxes.push_back({text, caption});
        });
    }
    void TearDown() override {
        // Runs while the hook and the settings are still in place. Some tests have already called
        // ShutdownGame by then, so it has to stand a second call.
        ShutdownGame();
        platform::sys::SetMessageBoxHook({});
        platform::settings::Clear();
    }
    ScratchDir m_game;
    std::vector<Box> m_boxes;
};

TEST_F(InitGameSound, DeviceThatCannotOpenShowsOneMessageAndTheGameGoesOnSilent) {
    {
        // The inner braces keep the bad driver name alive for InitGame alone; the checks after
        // them run outside its scope.
        ScopedEnv noDriver("SDL_AUDIODRIVER", "no-such-driver");
        InitGame(nullptr);
    }
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, "Audio Init failed");
    EXPECT_EQ(m_boxes[0].caption, "Error");
    EXPECT_EQ(SoundMgr, nullptr);
    // The flag shows that InitGame carried on past the failed sound device instead of returning at
    // the message box.
    EXPECT_EQ(FirstEntryFlag, 1);
}

TEST_F(InitGameSound, DummyDeviceStartsSoundAndShutdownDeletesIt) {
    InitGame(nullptr);
    EXPECT_TRUE(m_boxes.empty());
    ASSERT_NE(SoundMgr, nullptr);
    // With the dummy driver the manager exists and is not in software-only mode, which sets this
    // case apart from the null manager of the failed device.
    EXPECT_FALSE(SoundMgr->SoftwareOnly());
    ShutdownGame();
    EXPECT_EQ(SoundMgr, nullptr);
}

TEST_F(InitGameSound, ShutdownReleasesTheCharacterAndWeaponArchives) {
    InitGame(nullptr);
    LoadCharacterTextureArchives();   // as the first select scene does
    ASSERT_NE(WeaponTextures, nullptr);
    ASSERT_NE(CharacterTextures, nullptr);
    // A non-null archive could still be empty, so the count proves that textures were really there
    // to release.
    EXPECT_GT(WeaponTextures->Count(), 0);
    ShutdownGame();
    EXPECT_EQ(WeaponTextures, nullptr);
    EXPECT_EQ(CharacterTextures, nullptr);
    EXPECT_TRUE(m_boxes.empty());
}

// Start-up from the launch fields on, in the entry function's order: the window, the connection,
// and only then InitGame and the logo scene. The hook runs just before the connection opens.
class StartUp : public InitGameSound {
protected:
    // Global state and windows are reset before the base SetUp, so nothing an earlier test left
    // behind can pass for a result of StartClient.
    void SetUp() override {
        ResetGameStateForTests();
        platform::window::ResetForTests();
        InitGameSound::SetUp();
    }
    // The connection closes first, before the game it feeds is shut down. MainWindow is nulled
    // last, because its handle means nothing after the window reset.
    void TearDown() override {
        NetClient.Close();
        InitGameSound::TearDown();
        ResetGameStateForTests();
        platform::window::ResetForTests();
        MainWindow = nullptr;
    }
    // Both flags start as true although the tests expect false: if the hook never ran, the checks
    // on them would fail instead of passing by accident.
    struct AtHook {
        int calls = 0;
        bool connected = true, initialised = true;
        WindowHandle window = nullptr;
    };
    // The returned function holds a reference to the caller's AtHook, so that object must outlive
    // the StartClient call that runs it.
    std::function<void()> Watch(AtHook& at) {
        return [&at] {
            ++at.calls;
            at.connected = NetClient.IsConnected();
            at.initialised = GraphicsDevice != nullptr;
            at.window = MainWindow;
        };
    }
};

TEST_F(StartUp, ConnectsBeforeInitGameThenAsksForTheLogo) {
    LoopbackServer server;
    // Port 0 lets the system pick a free port, which the test then reads back through Port(), so
    // parallel runs do not collide.
    ASSERT_TRUE(server.Listen(0));
    AtHook at;
    ASSERT_TRUE(StartClient({"127.0.0.1", server.Port(), 77}, 1, Watch(at)));
    EXPECT_EQ(at.calls, 1);
    EXPECT_NE(at.window, nullptr) << "the window comes first";
    EXPECT_FALSE(at.connected) << "the hook runs before the connection opens";
    EXPECT_FALSE(at.initialised) << "and before InitGame";
    EXPECT_TRUE(NetClient.IsConnected());
    EXPECT_NE(GraphicsDevice, nullptr);
    EXPECT_EQ(FirstEntryFlag, 1);
    EXPECT_EQ(CurrentGameState, kStateLogo);
    EXPECT_EQ(LoginServerAddress, "127.0.0.1");
    EXPECT_EQ(LoginServerPort, server.Port());
    EXPECT_EQ(LoginTicket, 77u);
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(StartUp, AFailedConnectionShowsItsBoxAndCreatesNothingMore) {
    AtHook at;
    EXPECT_FALSE(StartClient({"127.0.0.1", 1, 5}, 1, Watch(at)));   // nobody listens on port 1
    // The hook still ran once: it comes before the connection attempt, so a failure there cannot
    // skip it.
    EXPECT_EQ(at.calls, 1);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text,
              "캐릭터의 정보를 불러오는데 실패했습니다.(매주 수요일 오전 08시부터 10시까지는 서버 점검 시간입니다.)");
    EXPECT_EQ(m_boxes[0].caption, "Error");
    EXPECT_FALSE(NetClient.IsConnected());
    EXPECT_EQ(GraphicsDevice, nullptr) << "InitGame never ran";
    EXPECT_EQ(CurrentGameState, -1) << "no scene asked for";
}

// A scene that ends the loop after its first frame.
class OneFrameScene : public CScene {
public:
    int Init() override { return 1; }
    void Release() override {}
    void Draw() override {}
    // The quit message is posted during the frame, so this pass still finishes and the next one
    // meets the message and stops. The loop therefore draws exactly one frame.
    void Update() override { platform::messagequeue::PostQuitMessage(0); }
    void ProcessPackets() override {}
    void OnKeyDown(uintptr_t) override {}
};

TEST_F(InitGameSound, EachIdlePassRecyclesAFinishedVoice) {
    InitGame(nullptr);
    ASSERT_NE(SoundMgr, nullptr);
    // With the device paused, nothing but the Render call below can move the voices on, so the
    // test decides when they end.
    platform::audio::SetPausedForTests(true);
    PlaySoundEffect(69);                          // the sample folder's weapon hit
    PlaySoundEffect(69);
    ASSERT_EQ(SoundMgr->FreeSlotCount(), size_t(CSoundMgr::kVoiceSlots - 2));
    // One second of sound: kDeviceRate frames with two 16-bit samples each.
    std::vector<int16_t> out(2 * platform::audio::kDeviceRate);
    platform::audio::Render(out.data(), platform::audio::kDeviceRate);   // both play to their end
    CurrentScene = std::make_unique<OneFrameScene>();
    RunMainLoop();
    // Two slots were taken and both voices had finished, yet only one slot came back after a
    // single drawn frame.
    EXPECT_EQ(SoundMgr->FreeSlotCount(), size_t(CSoundMgr::kVoiceSlots - 1)) << "one voice per pass";
}

// A scene that counts its frames.
class CountingScene : public CScene {
public:
    int Init() override { return 1; }
    void Release() override {}
    void Draw() override {}
    void Update() override { ++frames; }
    void ProcessPackets() override {}
    void OnKeyDown(uintptr_t) override {}
    int frames = 0;
};

// What waits in the queue before the passes, and what each pass does: 'F' it drew one frame and
// goes on, 'Q' it met the quit message and drew none.
struct PassCase { const char* name; std::vector<uint32_t> queued; std::string passes; };
// The length of passes is also the number of passes run. With two socket messages and a quit, pass
// one reads the first and draws, pass two reads the second and draws, and pass three meets the
// quit: "FFQ".
const PassCase kPassCases[] = {
    {"an idle pass still draws its frame", {}, "F"},
    {"each socket read is followed by a frame, so a flood cannot hold the drawing off",
     {kSocketMessage, kSocketMessage, platform::messagequeue::WM_QUIT}, "FFQ"},
    {"other messages are all taken before the one frame",
     {platform::messagequeue::WM_KEYDOWN, platform::messagequeue::WM_KEYDOWN, kSocketMessage, platform::messagequeue::WM_QUIT}, "FQ"},
    {"the quit message ends the pass before its frame", {platform::messagequeue::WM_KEYDOWN, platform::messagequeue::WM_QUIT}, "Q"},
};

TEST_F(InitGameSound, APassTakesMessagesUpToOneSocketReadThenDrawsAFrame) {
    InitGame(nullptr);
    for (const PassCase& c : kPassCases) {
        platform::window::ResetForTests();
        auto owned = std::make_unique<CountingScene>();
        // CurrentScene takes the ownership, so this plain pointer is good only until the next case
        // replaces the scene.
        CountingScene* scene = owned.get();
        CurrentScene = std::move(owned);
        // No window takes the messages: the pass's order alone is looked at.
        for (uint32_t m : c.queued) platform::messagequeue::PostMessage(nullptr, m, 0, 0);
        // The pacer's callback does nothing, so the passes run without real waiting.
        FramePacer pacer([](uint32_t) {});
        std::string passes;
        for (size_t i = 0; i < c.passes.size(); ++i) {
            const int before = scene->frames;
            const bool goesOn = RunMainLoopPass(pacer);
            const int drawn = scene->frames - before;
            // '?' and 'X' stand for a wrong number of frames. No expected string contains them, so
            // such a pass fails the comparison below.
            passes += goesOn ? (drawn == 1 ? 'F' : '?') : (drawn == 0 ? 'Q' : 'X');
        }
        EXPECT_EQ(passes, c.passes) << c.name;
    }
    CurrentScene.reset();
}

// A static scene that notes each frame's FrameSeconds and ends the loop after one second.
class OneSecondScene : public CScene {
public:
    int Init() override { return 1; }
    void Release() override {}
    void Draw() override {}
    void Update() override {
        if (m_frames++ > 0) seconds.push_back(FrameSeconds);   // the first frame's time is from before
        // Measured on the steady clock, which does not jump when the system time is changed.
        if (std::chrono::steady_clock::now() - m_start >= std::chrono::seconds(1)) platform::messagequeue::PostQuitMessage(0);
    }
    void ProcessPackets() override {}
    void OnKeyDown(uintptr_t) override {}
    std::vector<float> seconds;

private:
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
    int m_frames = 0;
};

TEST_F(InitGameSound, HeadlessLoopKeepsTheDisplayPace) {
    InitGame(nullptr);
    // If presenting waited for the display, the display would set the pace and the loop's own
    // pacing would go untested.
    ASSERT_FALSE(platform::window::PresentWaitsForRefresh());
    auto owned = std::make_unique<OneSecondScene>();
    OneSecondScene* scene = owned.get();
    CurrentScene = std::move(owned);
    const uint64_t presentsBefore = platform::window::PresentCount();
    const std::clock_t cpuBefore = std::clock();
    RunMainLoop();
    const double cpuSeconds = double(std::clock() - cpuBefore) / CLOCKS_PER_SEC;
    const uint64_t presents = platform::window::PresentCount() - presentsBefore;
    // One second at 60 frames a second gives about 60 presents; the lower bound leaves room for a
    // slow machine.
    EXPECT_GE(presents, 50u);
    EXPECT_LE(presents, 62u) << "an unpaced loop presents thousands of frames a second";
    ASSERT_FALSE(scene->seconds.empty());
    std::vector<float> sorted = scene->seconds;
    std::sort(sorted.begin(), sorted.end());
    // The median is taken so that a few late frames do not decide the result: about 16.7 ms, give
    // or take 2 ms.
    EXPECT_NEAR(sorted[sorted.size() / 2], 1.0f / 60, 0.002f) << "the frame clock runs at the display's pace";
    EXPECT_LT(cpuSeconds, 0.5) << "a static scene leaves most of the core idle";
}

}  // namespace
