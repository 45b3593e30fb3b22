// The mouse as a player's X server delivers it: a private Xvfb, the client's window on SDL's x11
// driver and clicks that xdotool sends through the server. A touchpad's tap-to-click is a press and
// release with no frame between, as `xdotool click` is. Skipped where Xvfb or xdotool cannot start.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <sys/wait.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "input/CInputDevice.h"
#include "platform/Input.h"
#include "platform/MessagePump.h"
#include "platform/Window.h"
#include "support/ChildProcess.h"
#include "support/ScopedEnv.h"

namespace {

constexpr const char* kTitle = "orven-mouse-test";

intptr_t IgnoreMessages(WindowHandle, uint32_t, uintptr_t, intptr_t) { return 0; }

class MouseOnX : public ::testing::Test {
protected:
    void SetUp() override {
        if (!FileExists("/usr/bin/xdotool")) GTEST_SKIP() << "xdotool is not installed: no X clicks to send";
        if (SDL_WasInit(SDL_INIT_VIDEO))
            GTEST_SKIP() << "SDL video already runs in this process with another driver; run the test on its own";
        if (std::string why; !x.Start(why)) GTEST_SKIP() << why;
        driver.emplace("SDL_VIDEODRIVER", "x11");
        platform::window::ResetForTests();
        platform::input::ResetForTests();
        ASSERT_TRUE(platform::window::RegisterClass("MouseOnX", IgnoreMessages));
        handle = platform::window::CreateWindow("MouseOnX", kTitle, 0, 0, 640, 480);
        if (!handle || platform::window::IsHeadless()) GTEST_SKIP() << "no X video for SDL: " << SDL_GetError();
        platform::window::ShowWindow(handle, 1);
        ASSERT_TRUE(device.Init(handle));
        ASSERT_TRUE(RunToEnd({"xdotool", "search", "--sync", "--onlyvisible", "--name", kTitle, "mousemove",
                              "--window", "%1", "100", "100"}));
        ASSERT_TRUE(Eventually([&] {
            Frame();
            return device.cursor.x == 100 && device.cursor.y == 100;
        })) << "the pointer never came into the window";
    }
    void TearDown() override {
        platform::input::ResetForTests();
        platform::window::ResetForTests();
        SDL_Quit();   // no link to a server that is about to go
        driver.reset();
        x.Stop();
    }
    // One frame as far as input goes: the window's events through the pump, then the poll.
    void Frame() {
        platform::messagequeue::Message m;
        while (platform::messagepump::PeekMessage(m)) {
        }
        device.Poll();
    }

    XServer x;
    std::optional<ScopedEnv> driver;
    WindowHandle handle = nullptr;
    CInputDevice device;
};

TEST_F(MouseOnX, AClickBetweenFramesIsDownForOnePollThenUp) {
    ASSERT_TRUE(RunToEnd({"xdotool", "click", "1"}));   // pressed and released before the next frame
    ASSERT_TRUE(Eventually([&] {
        Frame();
        return device.mouseFlags != 0;
    })) << "the click never reached the button";
    EXPECT_EQ(device.mouseFlags, kMouseLeftDown | kMouseLeftHeld);
    Frame();
    EXPECT_EQ(device.mouseFlags, kMouseLeftUp);
    Frame();
    EXPECT_EQ(device.mouseFlags, 0u);
}

// The frames go on while xdotool clicks twice, 50 ms apart, as they do while a player clicks.
TEST_F(MouseOnX, ADoubleClickStillReadsAsOne) {
    const pid_t clicks = Spawn({"xdotool", "click", "--repeat", "2", "--delay", "50", "1"});
    ASSERT_GT(clicks, 0);
    std::vector<uint32_t> edges;   // the words of the frames that had a press or a release
    bool ended = false;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (edges.size() < 4 && std::chrono::steady_clock::now() < deadline) {
        if (!ended && waitpid(clicks, &status, WNOHANG) == clicks) ended = true;
        Frame();
        if (device.mouseFlags & ~kMouseHeldBits) edges.push_back(device.mouseFlags);
        std::this_thread::sleep_for(std::chrono::milliseconds(16));   // a frame of a 60 Hz display
    }
    if (!ended) waitpid(clicks, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "xdotool failed";
    const std::vector<uint32_t> expected = {kMouseLeftDown | kMouseLeftHeld, kMouseLeftUp,
                                            kMouseLeftDown | kMouseLeftHeld, kMouseLeftUp | kMouseLeftDouble};
    EXPECT_EQ(edges, expected);
}

}  // namespace
