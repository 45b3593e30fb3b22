// A real desktop input method: a private X server, ibus with its Hangul engine and an SDL window;
// keys typed in Hangul mode reach the chat line as CP949 and go out when Enter is pressed. Skipped
// where the X server, ibus, its Hangul engine or xdotool cannot start.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "input/EditBox.h"
#include "platform/Input.h"
#include "support/ScratchDir.h"
#include "tests/windows/social/ChatFixture.h"

extern char** environ;

namespace {

bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

pid_t Spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

// Runs a command to its end; whether it succeeded.
bool RunToEnd(const std::vector<std::string>& args) {
    pid_t pid = Spawn(args);
    if (pid <= 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Stop(pid_t pid) {
    if (pid <= 0) return;   // never a signal to a group or to everything
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

// Retries a step that needs a started process for up to about 20 s; the wait is for the process,
// not a measure of speed.
bool Eventually(const std::function<bool()>& step) {
    for (int i = 0; i < 200; ++i) {
        if (step()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

class ChatInputMethod : public ChatFixture {
protected:
    void SetUp() override {
        ChatFixture::SetUp();
        for (const char* tool : {"/usr/bin/Xvfb", "/usr/bin/dbus-daemon", "/usr/bin/ibus-daemon", "/usr/bin/ibus", "/usr/bin/xdotool"})
            if (!Exists(tool)) GTEST_SKIP() << tool << " is not installed: no input method to test";
        if (!Exists("/usr/lib/ibus/ibus-engine-hangul") && !Exists("/usr/libexec/ibus-engine-hangul"))
            GTEST_SKIP() << "ibus-hangul is not installed";
        display = ":" + std::to_string(70 + getpid() % 200);
        server = Spawn({"Xvfb", display, "-screen", "0", "800x600x24", "-nolisten", "tcp"});
        if (server <= 0 || !Eventually([&] { return Exists("/tmp/.X11-unix/X" + display.substr(1)); }))
            GTEST_SKIP() << "the X server did not start";
        setenv("DISPLAY", display.c_str(), 1);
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
        if (bus <= 0 || !Eventually([&] { return Exists(busPath); })) GTEST_SKIP() << "the session bus did not start";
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
        Stop(server);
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
    std::string display;
    pid_t server = -1, bus = -1, daemon = -1;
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
