#pragma once
// Programs a test starts and ends itself: a command run to its end, one kept running while the test
// needs it, a private X server. A test only ever signals a process it started.
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/ScopedEnv.h"

bool FileExists(const std::string& path);
// Starts a program found on PATH with these arguments; its pid, or -1 when it cannot start.
pid_t Spawn(const std::vector<std::string>& args);
// Runs a command to its end; whether it ran and succeeded.
bool RunToEnd(const std::vector<std::string>& args);
// Ends a process this test started and reaps it; nothing for a pid of 0 or less.
void Stop(pid_t pid);
// Keys pressed and let go one after another through the X server that DISPLAY names, by xdotool's
// key names ("Return", "alt+a"), 40 ms apart; whether xdotool sent them all. None is nothing to send.
bool PressKeys(const std::vector<std::string>& keys);
// Gives the keyboard to the shown window of this title once it is mapped; whether xdotool did.
bool FocusWindow(const std::string& title);
// Retries a step that needs a started process for up to about 20 s; the wait is for the process,
// not a measure of speed.
bool Eventually(const std::function<bool()>& step);

// An Xvfb on a display it finds free itself; DISPLAY names it from Start until Stop. Until then no
// session bus is named either (a test that wants one starts its own): libdbus would otherwise try to
// launch one on this display, a process the test did not start.
class XServer {
public:
    XServer() = default;
    ~XServer() { Stop(); }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // Whether the server runs and takes connections; on false, `why` says what went wrong.
    bool Start(std::string& why);
    // Start for the whole client on SDL's x11 driver, clicked by xdotool: also whether xdotool is there
    // and SDL's video not yet up with another driver. SDL_VIDEODRIVER names x11 until Stop.
    bool StartForClient(std::string& why);
    void Stop();
    const std::string& Display() const { return m_display; }   // ":N"

private:
    pid_t m_pid = -1;
    std::string m_display;
    std::optional<ScopedEnv> m_displayEnv, m_busEnv, m_driverEnv;
};
