// The whole client loop against a hostile or stalled server on 127.0.0.1: what the server can make
// it hold stays bounded, garbage is consumed at speed, and frames keep being drawn.
#include <algorithm>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <iostream>
#include <string>
#include <thread>

#include "app/Globals.h"
#include "app/WinMain.h"
#include "platform/Settings.h"
#include "platform/Window.h"
#include "scenes/GameState.h"
#include "support/MessageBoxes.h"
#include "support/ResidentMemory.h"
#include "support/RowName.h"
#include "support/ScratchDir.h"
#include "tools/loopback/LoopbackServer.h"

namespace {

#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
constexpr bool kOptimisedBuild = true;
#else
constexpr bool kOptimisedBuild = false;   // time bounds mean nothing under the sanitizers
#endif

constexpr const char* kDisconnected = "Error: 서버와의 연결이 끊어졌습니다.";

struct HostileCase {
    const char* name;
    const char* script;      // what the server does once the client is connected
    int closeBoxes;          // disconnection boxes the player sees
    size_t maxGrowthMB;      // resident growth allowed while the server runs
    bool churnsHeap;         // growth measured in optimised builds only: the sanitizer's quarantine
                             // keeps every freed packet
    double maxSeconds;       // the script's duration in an optimised build (0: not timed)
    int minFramesServing;    // frames presented while the server runs
    bool takesPackets = true;   // whether the scene drains the queue (the logo takes none)
};

const HostileCase kCases[] = {
    // Every probe is answered; nobody reads the answers. 64 MB of probes would leave 64 MB waiting.
    {"unread probe answers are cut off at the cap, not at the end of memory",
     "flood 67108864 20000 EF03 0800 0000 ED03\nserve 5000", 1, 32, false, 0, 0},
    {"ten megabytes of broken frames are consumed and the stream is back in step",
     "flood 10485760 20000 EF03 0000\nprobe\nexpect 0000 20000", 0, 32, false, 1.0, 0},
    // The smallest frames cost the most to cut; all that arrives between two frames is queued.
    {"a continuous flood of valid frames does not stop the drawing",
     "flood 0 1500 EF03 0800 3412 ED03\nprobe\nexpect 0000 20000", 0, 64, true, 0, 10},
    // 400 MB of such frames during the logo, which takes none, once grew the client to a gigabyte.
    {"valid frames nobody takes are cut off at the queue's cap, not at the end of memory",
     "flood 0 20000 EF03 0800 3412 ED03\nserve 5000", 1, 64, false, 0, 0, false},
};

// Watches the loop from inside: each frame drains the whole queue, samples
// memory, and ends the loop a few frames after the server is done.
class WatchScene : public CScene {
public:
    WatchScene(std::function<bool()> update, bool takesPackets)
        : m_update(std::move(update)), m_takesPackets(takesPackets) {}
    int Init() override { return 1; }
    void Release() override {}
    void Draw() override {}
    void Update() override {
        if (!m_update()) platform::messagequeue::PostQuitMessage(0);
    }
    void ProcessPackets() override {
        while (m_takesPackets && NetClient.PacketCount() > 0) {
            ++packets;
            NetClient.PopPacket();
        }
    }
    void OnKeyDown(uintptr_t) override {}
    size_t packets = 0;

private:
    std::function<bool()> m_update;
    bool m_takesPackets;
};

class HostileServer : public ::testing::TestWithParam<HostileCase> {
protected:
    void SetUp() override {
        platform::window::ResetForTests();
        ResetGameStateForTests();
        ASSERT_TRUE(PutSampleData(m_game.Path()));
        platform::settings::Load(m_game.HostPath("client.ini"));
        MainWindow = CreateMainWindow(640, 480);
        ASSERT_NE(MainWindow, nullptr);
        InitGame(MainWindow);
        ASSERT_TRUE(m_server.Listen(0));
    }
    void TearDown() override {
        NetClient.Close();
        ShutdownGame();
        ResetGameStateForTests();
        platform::settings::Clear();
        platform::window::ResetForTests();
        MainWindow = nullptr;
    }

    ScratchDir m_game;
    MessageBoxes m_boxes;
    LoopbackServer m_server;
};

TEST_P(HostileServer, ClientStaysBoundedInStepAndDrawing) {
    const HostileCase& c = GetParam();
    std::atomic<bool> served{false};
    bool scriptOk = false;
    std::string error;
    double seconds = 0;
    std::thread server([&] {
        if (m_server.Accept(10000)) {
            auto start = std::chrono::steady_clock::now();
            scriptOk = m_server.RunScript(c.script, &error);
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        } else {
            error = "the client never connected";
        }
        served = true;
    });
    bool connected = NetClient.Connect(MainWindow, "127.0.0.1", m_server.Port()) == 1;

    const size_t baseline = ResidentBytes();
    size_t peak = baseline;
    const uint64_t presentsBefore = platform::window::PresentCount();
    uint64_t presentsServing = 0;
    int framesAfter = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    auto scene = std::make_unique<WatchScene>([&] {
        peak = std::max(peak, ResidentBytes());
        if (!served) presentsServing = platform::window::PresentCount() - presentsBefore;
        else ++framesAfter;
        return framesAfter < 20 && std::chrono::steady_clock::now() < deadline;
    }, c.takesPackets);
    WatchScene* watch = scene.get();
    CurrentScene = std::move(scene);
    if (connected) RunMainLoop();
    server.join();

    ASSERT_TRUE(connected);
    EXPECT_TRUE(scriptOk) << error;
    EXPECT_EQ(framesAfter, 20) << "the loop must keep drawing once the server is done";
    int boxes = 0;
    for (const auto& b : m_boxes.Shown()) boxes += b == kDisconnected;
    EXPECT_EQ(boxes, c.closeBoxes);
    if (c.closeBoxes) {
        EXPECT_TRUE(m_server.ClientClosed()) << "the server must see the connection end";
    }
    EXPECT_EQ(int(m_boxes.Shown().size()), boxes) << "no other box";
    if (!c.churnsHeap || kOptimisedBuild) {
        EXPECT_LE(peak - baseline, c.maxGrowthMB << 20) << "resident growth " << ((peak - baseline) >> 20) << " MB";
    }
    if (c.maxSeconds && kOptimisedBuild) {
        EXPECT_LE(seconds, c.maxSeconds);
    }
    // Under the sanitizers cutting a frame's share takes ten times as long, and a loaded machine
    // stretches it again: there it is enough that frames keep coming at all (an unbounded pump drew
    // one or two in the whole flood).
    const int minFrames = kOptimisedBuild ? c.minFramesServing : std::min(c.minFramesServing, 4);
    EXPECT_GE(presentsServing, uint64_t(minFrames)) << "frames drawn while the server ran";
    if (c.minFramesServing) {
        EXPECT_GT(watch->packets, 0u);
    }
    std::cout << "resident growth " << ((peak - baseline) >> 10) << " KB, server " << seconds << " s, "
              << presentsServing << " frames meanwhile, " << watch->packets << " packets\n";
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileServer, ::testing::ValuesIn(kCases), [](const auto& info) { return RowName(info.param.name); });

}  // namespace
