#include "platform/Window.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/MessagePump.h"
#include "support/ChildProcess.h"
#include "support/ScopedEnv.h"

namespace {

std::vector<uint32_t> g_seen;

intptr_t RecordingProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    g_seen.push_back(message);
    if (message == platform::messagequeue::WM_DESTROY) platform::messagequeue::PostQuitMessage(0);
    return platform::window::DefWindowProc(window, message, wParam, lParam);
}

// Runs the pump like the main loop until the quit message; false when it never came.
bool PumpUntilQuit() {
    for (int i = 0; i < 100; ++i) {
        platform::messagequeue::Message m;
        while (platform::messagepump::PeekMessage(m)) {
            if (m.message == platform::messagequeue::WM_QUIT) return true;
            platform::window::DispatchMessage(m);
        }
    }
    return false;
}

class WindowQueue : public ::testing::Test {
protected:
    void SetUp() override {
        platform::window::ResetForTests();
        g_seen.clear();
        ASSERT_TRUE(platform::window::RegisterClass("Test", RecordingProc));
        handle = platform::window::CreateWindow("Test", "Test", 0, 0, 640, 480);
        ASSERT_NE(handle, nullptr);
    }
    void TearDown() override { platform::window::ResetForTests(); }
    WindowHandle handle = nullptr;
};

TEST_F(WindowQueue, CloseButtonDestroysTheWindowAndQuits) {
    EXPECT_TRUE(platform::window::IsHeadless());
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    EXPECT_TRUE(PumpUntilQuit());
    EXPECT_EQ(g_seen, (std::vector<uint32_t>{platform::messagequeue::WM_CLOSE, platform::messagequeue::WM_DESTROY}));
}

TEST_F(WindowQueue, TerminationSignalsPostTheQuitMessageOnce) {
    platform::messagequeue::InstallSignalHandlers();
    std::raise(SIGTERM);
    EXPECT_TRUE(PumpUntilQuit());
    std::raise(SIGINT);
    platform::messagequeue::Message m;
    EXPECT_FALSE(platform::messagepump::PeekMessage(m));
    signal(SIGTERM, SIG_DFL);
    signal(SIGINT, SIG_DFL);
}

TEST_F(WindowQueue, HeadlessPresentKeepsTheLastFrame) {
    std::vector<uint16_t> pixels(4 * 3, 0x1234);
    pixels[5] = 0xF800;
    platform::window::KeepLastFrame(true);
    platform::window::Present(handle, pixels.data(), 4, 3, 4 * 2);
    EXPECT_EQ(platform::window::PresentCount(), 1u);
    ASSERT_EQ(platform::window::LastFrame().size(), 12u);
    EXPECT_EQ(platform::window::LastFrame()[5], 0xF800);
    platform::window::Present(handle, pixels.data(), 4, 3, 2);   // a pitch shorter than a row is refused
    EXPECT_EQ(platform::window::PresentCount(), 1u);
}

// The game's presents pay for no copy of the frame: only a test that asks gets one.
TEST_F(WindowQueue, PresentsKeepNoFrameUnlessAsked) {
    std::vector<uint16_t> pixels(4 * 3, 0x1234);
    platform::window::Present(handle, pixels.data(), 4, 3, 4 * 2);
    EXPECT_EQ(platform::window::PresentCount(), 1u);
    EXPECT_TRUE(platform::window::LastFrame().empty());
    platform::window::KeepLastFrame(true);
    platform::window::ResetForTests();
    ASSERT_TRUE(platform::window::RegisterClass("Test", RecordingProc));
    handle = platform::window::CreateWindow("Test", "Test", 0, 0, 640, 480);
    platform::window::Present(handle, pixels.data(), 4, 3, 4 * 2);
    EXPECT_TRUE(platform::window::LastFrame().empty()) << "a reset stops keeping frames";
}

// GL drawn by a CPU presents through SDL's software renderer; any GPU keeps the first renderer.
TEST(PresentRenderer, MesaSoftwareRasterizersPresentThroughTheSoftwareRenderer) {
    using platform::window::PresentRenderer;
    const struct {
        const char* glRenderer;
        PresentRenderer chosen;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", PresentRenderer::Software},
        {"softpipe", PresentRenderer::Software},
        {"Software Rasterizer", PresentRenderer::Software},   // Mesa's classic swrast
        {"swrast", PresentRenderer::Software},
        {"zink (lavapipe)", PresentRenderer::Software},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)", PresentRenderer::First},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", PresentRenderer::First},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", PresentRenderer::First},
        {"", PresentRenderer::First},   // the first renderer is not GL
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::window::ChoosePresentRenderer(c.glRenderer), c.chosen) << '"' << c.glRenderer << '"';
}

// On an X server without a GPU the picture reaches the window through the software renderer, whose
// present does not wait for a refresh: the main loop has to pace itself or it spins.
TEST(PresentRenderer, AnXServerWithoutGpuPresentsInSoftwareAndPacesTheLoop) {
    if (SDL_WasInit(SDL_INIT_VIDEO))
        GTEST_SKIP() << "SDL video already runs in this process with another driver; run the test on its own";
    if (std::getenv("SDL_RENDER_DRIVER")) GTEST_SKIP() << "SDL_RENDER_DRIVER names the renderer itself";
    XServer x;
    if (std::string why; !x.Start(why)) GTEST_SKIP() << why;
    ScopedEnv driver("SDL_VIDEODRIVER", "x11");
    platform::window::ResetForTests();
    ASSERT_TRUE(platform::window::RegisterClass("Test", RecordingProc));
    WindowHandle handle = platform::window::CreateWindow("Test", "Test", 0, 0, 640, 480);
    ASSERT_NE(handle, nullptr);
    if (platform::window::IsHeadless()) GTEST_SKIP() << "no X video for SDL: " << SDL_GetError();
    platform::window::ShowWindow(handle, 1);
    std::vector<uint16_t> pixels(640 * 480, 0xF800);
    platform::window::Present(handle, pixels.data(), 640, 480, 640 * 2);
    SDL_Renderer* renderer = SDL_GetRenderer(static_cast<SDL_Window*>(platform::window::NativeWindow(handle)));
    ASSERT_NE(renderer, nullptr);
    SDL_RendererInfo info;
    ASSERT_EQ(SDL_GetRendererInfo(renderer, &info), 0);
    EXPECT_STREQ(info.name, "software");
    EXPECT_FALSE(platform::window::PresentWaitsForRefresh());
    // The picture is on the window's surface, unscaled at the window's own size.
    SDL_Surface* surface = SDL_GetWindowSurface(static_cast<SDL_Window*>(platform::window::NativeWindow(handle)));
    ASSERT_NE(surface, nullptr);
    const auto* row = static_cast<const uint8_t*>(surface->pixels) + 240 * surface->pitch;
    uint8_t r = 0, g = 0, b = 0;
    SDL_GetRGB(reinterpret_cast<const uint32_t*>(row)[320], surface->format, &r, &g, &b);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 0);
    platform::window::ResetForTests();
    // SDL's video stays up: quitting it unloads X libraries that still hold the renderer's blocks.
}

}  // namespace
