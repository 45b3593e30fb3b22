// A real desktop input method: a private X server, ibus with its Hangul engine and an SDL window;
// keys typed in Hangul mode reach the chat line as CP949 and go out when Enter is pressed. Skipped
// where the X server, ibus, its Hangul engine or xdotool cannot start.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "input/EditBox.h"
#include "platform/Input.h"
#include "support/ChildProcess.h"
#include "support/ScratchDir.h"
#include "tests/windows/social/ChatFixture.h"

namespace {

class ChatInputMethod : public ChatFixture {
protected:
    void SetUp() override {
        ChatFixture::SetUp();
        for (const char* tool : {"/usr/bin/Xvfb", "/usr/bin/dbus-daemon", "/usr/bin/ibus-daemon", "/usr/bin/ibus", "/usr/bin/xdotool"})
            if (!FileExists(tool)) GTEST_SKIP() << tool << " is not installed: no input method to test";
        if (!FileExists("/usr/lib/ibus/ibus-engine-hangul") && !FileExists("/usr/libexec/ibus-engine-hangul"))
            GTEST_SKIP() << "ibus-hangul is not installed";
        if (std::string why; !x.Start(why)) GTEST_SKIP() << why;
        const std::string root = std::filesystem::absolute(home.Path()).string();
        setenv("HOME", root.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
        setenv("XDG_CACHE_HOME", (root + "/cache").c_str(), 1);
        setenv("SDL_IM_MODULE", "ibus", 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        // ibus talks over a session bus; a machine without a desktop session has none, so the test
        // starts its own.
        const std::string busPath = root + "/bus";
        bus = Spawn({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=unix:path=" + busPath});
        if (bus <= 0 || !Eventually([&] { return FileExists(busPath); })) GTEST_SKIP() << "the session bus did not start";
        setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + busPath).c_str(), 1);
        daemon = Spawn({"ibus-daemon", "--panel", "disable", "--replace", "--xim"});
        if (daemon <= 0 || !Eventually([] { return RunToEnd({"ibus", "engine", "hangul"}); }))
            GTEST_SKIP() << "ibus or its Hangul engine did not start";
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no X video for SDL: " << SDL_GetError();
        window = SDL_CreateWindow("orven-ime-test", 0, 0, 640, 480, SDL_WINDOW_SHOWN);
        if (!window) GTEST_SKIP() << "no window: " << SDL_GetError();
    }
    void TearDown() override {
        if (window) SDL_DestroyWindow(window);
        if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        Stop(daemon);
        Stop(bus);
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        x.Stop();
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ChatFixture::TearDown();
    }
    // The window's events through the input layer, as the pump hands them over, then a frame.
    void Pump() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) input::HandleSdlEvent(e);
        EditBox_ProcessInput();
        menus.OnMouse(300, 200, 0);
    }

    ScratchDir home;
    XServer x;
    pid_t bus = -1, daemon = -1;
    SDL_Window* window = nullptr;
};

TEST_F(ChatInputMethod, HangulTypedInHangulModeGoesOutAsCp949) {
    chat().controls[CChatWindow::kInputLine].state = kControlClicked;
    chat().OnControlClick(CChatWindow::kInputLine);
    ASSERT_EQ(ImeInput.mode, kPlainEntryField);
    Pump();
    ASSERT_TRUE(RunToEnd({"xdotool", "search", "--sync", "--name", "orven-ime-test", "windowfocus", "--sync"}));
    ASSERT_TRUE(RunToEnd({"xdotool", "key", "--delay", "60", "shift+space", "g", "k", "s", "r", "m", "f"}));
    const std::string hangul = codepage::FromUtf8("한글", codepage::kCp949);
    const bool typed = Eventually([&] {
        Pump();
        char line[260] = {};
        ImeInput.GetText(line);
        return line == hangul;
    });
    ASSERT_TRUE(typed) << "the syllables typed, the last still composing";
    chat().OnKeyDown(input::VK_RETURN);
    EXPECT_EQ(SentHex(), std::vector<std::string>{"ED 03 04 C7 D1 B1 DB"});
}

}  // namespace
