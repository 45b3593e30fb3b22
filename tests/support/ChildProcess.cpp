/*
 * Starts outside programs through posix_spawnp, waits for them and ends them, and builds a private
 * X server on top of that. RunToEnd reaps its own child, while a pid from Spawn belongs to the
 * caller until Stop. XServer ties the server's pid to the environment overrides that point at it,
 * and its Start first stops whatever it ran before, so one object holds at most one server.
 */
#include "support/ChildProcess.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <thread>

extern char** environ;

namespace {

pid_t SpawnWith(const std::vector<std::string>& args, const posix_spawn_file_actions_t* actions) {
    std::vector<char*> argv;
    // posix_spawnp takes non-const pointers but leaves the strings alone; args owns them and
    // outlives the call.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

}  // namespace

bool FileExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

pid_t Spawn(const std::vector<std::string>& args) { return SpawnWith(args, nullptr); }

bool RunToEnd(const std::vector<std::string>& args) {
    pid_t pid = Spawn(args);
    if (pid <= 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool PressKeys(const std::vector<std::string>& keys) {
    if (keys.empty()) return true;
    std::vector<std::string> args = {"xdotool", "key", "--delay", "40"};
    args.insert(args.end(), keys.begin(), keys.end());
    return RunToEnd(args);
}

bool FocusWindow(const std::string& title) {
    return RunToEnd({"xdotool", "search", "--sync", "--onlyvisible", "--name", title, "windowfocus", "--sync"});
}

void Stop(pid_t pid) {
    if (pid <= 0) return;   // never a signal to a group or to everything
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

bool Eventually(const std::function<bool()>& step) {
    // 200 tries with 100 ms after each make the 20 s; time spent in the step itself comes on top.
    for (int i = 0; i < 200; ++i) {
        if (step()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

bool XServer::Start(std::string& why) {
    Stop();
    if (!FileExists("/usr/bin/Xvfb")) {
        why = "Xvfb is not installed";
        return false;
    }
    // -displayfd: the server takes the first free display and writes its number once it listens,
    // so tests running side by side never race for one.
    int ready[2];
    if (pipe(ready) != 0) {
        why = "no pipe for the X server's display number";
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, ready[0]);
    m_pid = SpawnWith({"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0", "800x600x24", "-nolisten", "tcp"},
                      &actions);
    posix_spawn_file_actions_destroy(&actions);
    // While this copy of the write end is open, a server that dies would not bring the pipe to its
    // end, and the read loop would wait out its 20 s.
    close(ready[1]);
    std::string number;
    // Read byte by byte up to the newline: "99" and a newline give the display ":99".
    pollfd wait{ready[0], POLLIN, 0};
    char c = 0;
    while (m_pid > 0 && poll(&wait, 1, 20000) == 1 && read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    close(ready[0]);
    // Digits without their newline may be cut short, so they count as a failed start.
    if (m_pid <= 0 || number.empty() || c != '\n') {
        why = "the X server did not start";
        Stop();
        return false;
    }
    m_display = ":" + number;
    m_displayEnv.emplace("DISPLAY", m_display.c_str());
    m_busEnv.emplace("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
    return true;
}

bool XServer::StartForClient(std::string& why) {
    if (!FileExists("/usr/bin/xdotool")) {
        why = "xdotool is not installed: no X clicks to send";
        return false;
    }
    // SDL reads SDL_VIDEODRIVER when video starts, so setting it later would change nothing.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        why = "SDL video already runs in this process with another driver; run the test on its own";
        return false;
    }
    if (!Start(why)) return false;
    // Comes after Start, whose opening Stop would reset it.
    m_driverEnv.emplace("SDL_VIDEODRIVER", "x11");
    return true;
}

void XServer::Stop() {
    m_driverEnv.reset();
    m_busEnv.reset();
    m_displayEnv.reset();
    ::Stop(m_pid);
    // Makes a second Stop, such as the destructor's, do nothing.
    m_pid = -1;
    m_display.clear();
}
