// The run log, the state machine, frame timing, keep-alive, the socket message and weapon glow.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <unistd.h>
#include <string>
#include <vector>

#include "app/CDebugLog.h"
#include "app/Globals.h"
#include "app/WinMain.h"
#include "platform/Files.h"
#include "platform/System.h"
#include "platform/Window.h"
#include "scenes/CGameScene.h"
#include "scenes/CLogoScene.h"
#include "scenes/CSelectScene.h"
#include "scenes/GameState.h"
#include "support/MessageBoxes.h"

namespace {

// The read's result is not checked, so a failed read shows up in the caller's text comparison. The
// log test must call this before it sets the root back to ".", since it passes a bare file name.
std::string ReadText(const std::string& path) {
    std::vector<uint8_t> bytes;
    platform::files::ReadWholeFile(path, bytes);
    return std::string(bytes.begin(), bytes.end());
}

TEST(RunLog, WritesExactlyTheTwoStamps) {
    // The process id in the name keeps test processes running side by side out of each other's
    // directory.
    auto dir = std::filesystem::temp_directory_path() / ("orven-runlog-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    platform::files::SetRoot(dir.string());
    // Old content lets the exact comparison below also prove that a new log replaces the file
    // instead of appending to it.
    platform::files::WriteFileAtomic("Debug.txt", "old", 3);
    platform::sys::LocalTime t{2003, 3, 2, 9, 4, 58};
    // The hook holds t by reference, so assigning t moves the clock the log sees.
    platform::sys::SetLocalTimeHook([&] { return t; });
    {
        // The inner scope matters: construction stamps the start at 9:4:58, and destruction at the
        // closing brace stamps the end with the changed time, 9:5:3.
        CDebugLog log;
        t = {2003, 3, 2, 9, 5, 3};
    }
    platform::sys::SetLocalTimeHook(nullptr);
    EXPECT_EQ(ReadText("Debug.txt"), "[LOG_START] 2003/3/2 9:4:58 \n[LOG_END] 2003/3/2 9:5:3");
    platform::files::SetRoot(".");
    std::filesystem::remove_all(dir);
}

class StateMachine : public ::testing::Test {
protected:
    MessageBoxes boxes;   // the world scene finds no game server here
    void SetUp() override { ResetGameStateForTests(); }
    void TearDown() override { ResetGameStateForTests(); }
    // Reads the state off the live scene's type instead of trusting the requested number. A null
    // scene fails every cast and gives -1; a StartingScene counts as kStateSelect because it
    // derives from CSelectScene.
    static int SceneState() {
        if (dynamic_cast<CLogoScene*>(CurrentScene.get())) return kStateLogo;
        if (dynamic_cast<CSelectScene*>(CurrentScene.get())) return kStateSelect;
        if (dynamic_cast<CGameScene*>(CurrentScene.get())) return kStateWorld;
        return -1;
    }
};

TEST_F(StateMachine, SwitchesAtTheNextUpdate) {
    SetGameState(0);
    EXPECT_EQ(CurrentScene, nullptr);
    UpdateFrame();
    EXPECT_EQ(SceneState(), 0);
    SetGameState(1);
    EXPECT_EQ(SceneState(), 0);   // still the old scene until the next frame
    UpdateFrame();
    EXPECT_EQ(SceneState(), 1);
}

// The scene a test starts from, told apart by type: a rebuilt scene may be allocated at the address
// of the one just deleted.
class StartingScene : public CSelectScene {};

TEST_F(StateMachine, RequestSequencesInOneFrame) {
    // newScene says whether the marked scene must be gone after the frame; state is what
    // SceneState must then return, -1 for none.
    struct Case { const char* name; std::vector<int> requests; bool newScene; int state; };
    const Case cases[] = {
        {"1 then 3 while in 1 switches to 3", {1, 3}, true, 3},
        {"current state alone changes nothing", {1}, false, 1},
        {"3 then 3 while in 1 still switches", {3, 3}, true, 3},
        {"3 then 1 while in 1 rebuilds 1", {3, 1}, true, 1},
        {"state 2 has no scene", {2}, true, -1},
    };
    for (const auto& c : cases) {
        ResetGameStateForTests();
        SetGameState(1);
        UpdateFrame();
        // Swaps in the marked type behind the state machine's back, leaving the current state at
        // 1. Requests {3, 1} end in state 1 again, but with a plain CSelectScene, so the lost
        // marker reveals the rebuild; {1} alone keeps it.
        CurrentScene = std::make_unique<StartingScene>();
        CurrentScene->Init();
        for (int r : c.requests) SetGameState(r);
        UpdateFrame();
        EXPECT_EQ(dynamic_cast<StartingScene*>(CurrentScene.get()) == nullptr, c.newScene) << c.name;
        EXPECT_EQ(SceneState(), c.state) << c.name;
    }
}

TEST_F(StateMachine, TheWorldSceneDrainsPacketsFromItsFirstFrame) {
    SetGameState(3);
    UpdateFrame();
    // One whole frame, little-endian: EF 03 opens it, 08 00 is its full length of 8 bytes, 01 00
    // the packet type, and ED 03 closes it.
    const uint8_t frames[] = {0xEF, 0x03, 0x08, 0x00, 0x01, 0x00, 0xED, 0x03};
    NetClient.ReceiveBytesForTests(frames, sizeof frames);
    ASSERT_EQ(NetClient.PacketCount(), 1u);
    CurrentScene->ProcessPackets();
    EXPECT_EQ(NetClient.PacketCount(), 0u);
}

TEST(FrameTime, ImplausibleFramesBecomeAThirtiethOfASecond) {
    struct Case { const char* name; double seconds; float want; };
    const Case cases[] = {
        {"exactly 0.001 s", 0.001, 0.033333f}, {"exactly 1.0 s", 1.0, 0.033333f},
        {"half a second stays", 0.5, 0.5f},    {"a normal frame stays", 0.016, 0.016f},
        {"negative", -0.1, 0.033333f},
    };
    int64_t now = 0;
    // At 1000000 counts a second, now is in microseconds.
    platform::sys::SetPerformanceCounterHook([](int64_t* f) { *f = 1000000; return true; }, [&] { return now; });
    ResetGameStateForTests();
    // Five seconds from zero is over the one-second limit, so this first frame also gets the
    // substitute value.
    now = 5000000;
    platform::frametime::UpdateFrameTime();   // the first frame measures from the clock's zero point
    EXPECT_FLOAT_EQ(FrameSeconds, 0.033333f);
    for (const auto& c : cases) {
        // Steps add up, each case measured from the one before. Rounding keeps the limits exact,
        // 0.001 s being 1000 counts, and the negative case moves the clock back by 100000.
        now += int64_t(std::llround(c.seconds * 1000000));
        platform::frametime::UpdateFrameTime();
        EXPECT_FLOAT_EQ(FrameSeconds, c.want) << c.name;
        // The rate follows the substituted time, not the measured one: half a second gives 2, an
        // implausible frame about 30.
        EXPECT_FLOAT_EQ(FramesPerSecond, 1.0f / c.want) << c.name;
    }
    // The hook refers to the local now, so it has to go before the test returns.
    platform::sys::SetPerformanceCounterHook(nullptr, nullptr);
    ResetGameStateForTests();
}

TEST(FrameTime, WithoutAFineCounterTheTickCountServes) {
    uint32_t tick = 10000;
    // Returning false for the frequency reports that there is no fine counter, which leaves the
    // millisecond ticks: 250 of them make 0.25 s.
    platform::sys::SetPerformanceCounterHook([](int64_t*) { return false; }, nullptr);
    platform::sys::SetTickCountHook([&] { return tick; });
    ResetGameStateForTests();
    platform::frametime::UpdateFrameTime();
    tick += 250;
    platform::frametime::UpdateFrameTime();
    EXPECT_NEAR(FrameSeconds, 0.25f, 1e-5);
    platform::sys::SetPerformanceCounterHook(nullptr, nullptr);
    platform::sys::SetTickCountHook(nullptr);
    ResetGameStateForTests();
}

TEST(KeepAlive, FirstAfterTenSecondsThenEveryTen) {
    uint32_t tick = 0xFFFFF000u;   // the difference is unsigned: wrapping changes nothing
    platform::sys::SetTickCountHook([&] { return tick; });
    std::vector<std::vector<uint8_t>> sent;
    // Each frame is copied out of the pointer and length, so sent stays valid after the call.
    NetClient.SetOutgoingSink([&](const uint8_t* f, size_t n) { sent.emplace_back(f, f + n); });
    ResetKeepAliveForTests();
    SendKeepAliveIfDue();
    // The start is 4096 below the wrap, so this lands on 5903. One tick short of ten seconds sends
    // nothing; the next tick, at exactly 10000, does.
    tick += 9999;
    SendKeepAliveIfDue();
    EXPECT_TRUE(sent.empty());
    tick += 1;
    SendKeepAliveIfDue();
    ASSERT_EQ(sent.size(), 1u);
    // Twelve bytes, as the length field 0C 00 says: type 0x07D4, then the current tick low byte
    // first. Here the tick is 5904, or 0x1710, sent as 10 17 00 00.
    const std::vector<uint8_t> want = {0xEF, 0x03, 0x0C, 0x00, 0xD4, 0x07, uint8_t(tick), uint8_t(tick >> 8),
                                       uint8_t(tick >> 16), uint8_t(tick >> 24), 0xED, 0x03};
    EXPECT_EQ(sent[0], want);
    tick += 10000;
    SendKeepAliveIfDue();
    EXPECT_EQ(sent.size(), 2u);
    NetClient.SetOutgoingSink(nullptr);
    platform::sys::SetTickCountHook(nullptr);
}

TEST(WindowProcedure, ServerCloseShowsTheDisconnectionBoxAndGoesOn) {
    std::vector<std::string> boxes;
    platform::sys::SetMessageBoxHook([&](WindowHandle, const std::string& text, const std::string& caption) {
        boxes.push_back(caption + ": " + text);
    });
    // The socket event travels in the last argument. Both calls come before the count, so exactly
    // one box shows that the close raised it and the other event added none.
    WndProc(nullptr, kSocketMessage, 0, intptr_t(platform::net::FD_CLOSE));
    WndProc(nullptr, kSocketMessage, 0, intptr_t(0x10));   // other events: nothing
    platform::sys::SetMessageBoxHook(nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Error: 서버와의 연결이 끊어졌습니다.");
    EXPECT_EQ(platform::messagequeue::QueuedMessageCount(), 0u);   // no quit
}

}  // namespace
