#include "platform/Window.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <vector>

namespace {

std::vector<uint32_t> g_seen;

intptr_t RecordingProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    g_seen.push_back(message);
    if (message == window::WM_DESTROY) window::PostQuitMessage(0);
    return window::DefWindowProc(window, message, wParam, lParam);
}

// Runs the pump like the main loop until the quit message; false when it never came.
bool PumpUntilQuit() {
    for (int i = 0; i < 100; ++i) {
        window::Message m;
        while (window::PeekMessage(m)) {
            if (m.message == window::WM_QUIT) return true;
            window::DispatchMessage(m);
        }
    }
    return false;
}

class WindowQueue : public ::testing::Test {
protected:
    void SetUp() override {
        window::ResetForTests();
        g_seen.clear();
        ASSERT_TRUE(window::RegisterClass("Test", RecordingProc));
        handle = window::CreateWindow("Test", "Test", 0, 0, 640, 480);
        ASSERT_NE(handle, nullptr);
    }
    void TearDown() override { window::ResetForTests(); }
    WindowHandle handle = nullptr;
};

TEST_F(WindowQueue, CloseButtonDestroysTheWindowAndQuits) {
    EXPECT_TRUE(window::IsHeadless());
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    EXPECT_TRUE(PumpUntilQuit());
    EXPECT_EQ(g_seen, (std::vector<uint32_t>{window::WM_CLOSE, window::WM_DESTROY}));
}

TEST_F(WindowQueue, TerminationSignalsPostTheQuitMessageOnce) {
    window::InstallSignalHandlers();
    std::raise(SIGTERM);
    EXPECT_TRUE(PumpUntilQuit());
    std::raise(SIGINT);
    window::Message m;
    EXPECT_FALSE(window::PeekMessage(m));
    signal(SIGTERM, SIG_DFL);
    signal(SIGINT, SIG_DFL);
}

TEST_F(WindowQueue, HeadlessPresentKeepsTheLastFrame) {
    std::vector<uint16_t> pixels(4 * 3, 0x1234);
    pixels[5] = 0xF800;
    window::Present(handle, pixels.data(), 4, 3, 4 * 2);
    EXPECT_EQ(window::PresentCount(), 1u);
    ASSERT_EQ(window::LastFrame().size(), 12u);
    EXPECT_EQ(window::LastFrame()[5], 0xF800);
    window::Present(handle, pixels.data(), 4, 3, 2);   // a pitch shorter than a row is refused
    EXPECT_EQ(window::PresentCount(), 1u);
}

}  // namespace
