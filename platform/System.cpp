/*
 * Puts clocks, sleeps, message boxes, random numbers, process start and process end on top of the
 * standard library, SDL and POSIX. A service that can be hooked first looks in the shared record
 * behind H() and does the real work only when its slot there is empty. Ending has its own shared
 * record behind E(): steps gathered during the run are played back in reverse by EndInOrder. Once
 * EndInOrderOnExit has been switched on, an ordinary exit is led down the same path.
 */
#include "platform/System.h"

#include <SDL2/SDL.h>
#include <spawn.h>
#include <sys/wait.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <thread>
#include <vector>

extern char** environ;

namespace platform::sys {
namespace {

// Function-local so the static objects of the game may use the services while they are built.
struct Hooks {
    std::function<uint32_t()> tick;
    std::function<bool(int64_t*)> freq;
    std::function<int64_t()> counter;
    std::function<LocalTime()> localTime;
    std::function<void(WindowHandle, const std::string&, const std::string&)> messageBox;
    std::function<int()> rand;
    // Set when H() is first called, so ticks count from the first use of a hookable service.
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};
Hooks& H() {
    static Hooks hooks;
    return hooks;
}
bool g_displayAvailable = false;
uint32_t g_randState = 1;

}  // namespace

uint32_t GetTickCount() {
    if (H().tick) return H().tick();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - H().start);
    // Keeps the low 32 bits: 4294967296 ms, about 49.7 days, reads as 0 again. Unsigned
    // differences between two readings stay right across the wrap.
    return static_cast<uint32_t>(ms.count());
}

bool QueryPerformanceFrequency(int64_t* ticksPerSecond) {
    if (H().freq) return H().freq(ticksPerSecond);
    *ticksPerSecond = 1000000000;
    // One tick is a nanosecond, matching the unit QueryPerformanceCounter returns.
    return true;
}

int64_t QueryPerformanceCounter() {
    if (H().counter) return H().counter();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch()).count();
}

LocalTime GetLocalTime() {
    if (H().localTime) return H().localTime();
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return {unsigned(tm.tm_year + 1900), unsigned(tm.tm_mon + 1), unsigned(tm.tm_mday),
            unsigned(tm.tm_hour), unsigned(tm.tm_min), unsigned(tm.tm_sec)};
}

void Sleep(uint32_t milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }
void SleepMicroseconds(uint32_t microseconds) { std::this_thread::sleep_for(std::chrono::microseconds(microseconds)); }

void MessageBox(WindowHandle owner, const std::string& text, const std::string& caption) {
    if (H().messageBox) { H().messageBox(owner, text, caption); return; }
    // SDL gives 0 on success; a box that fails to open falls through to stderr, so the text is not
    // lost.
    if (g_displayAvailable &&
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(),
                                 static_cast<SDL_Window*>(owner)) == 0)
        return;
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
}

int Rand() {
    if (H().rand) return H().rand();
    // Unsigned arithmetic wraps at 2^32 by design. From state 1 the new state is 2745024, and its
    // bits 16 to 30 give 41.
    g_randState = g_randState * 214013u + 2531011u;
    return static_cast<int>((g_randState >> 16) & 0x7FFF);
}

void SRand(unsigned seed) { g_randState = seed; }

bool StartProcess(const std::string& program, const std::string& directory) {
    // fork and exec rather than posix_spawn: the child must change to its own folder first.
    pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        // The child leaves by _exit, since exit would flush stdio buffers copied from the parent
        // and run its exit handlers. A relative program path is resolved from the new folder.
        if (chdir(directory.c_str()) != 0) _exit(127);
        char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
        execve(program.c_str(), argv, environ);
        _exit(127);
    }
    // A child that could not exec ends at once with 127: look briefly so a missing program is reported.
    for (int i = 0; i < 20; ++i) {
        int status = 0;
        // WNOHANG gives 0 while the child still runs. An error leaves its fate unknown and counts
        // as started.
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) return !(WIFEXITED(status) && WEXITSTATUS(status) == 127);
        if (r < 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Still running after 20 looks 10 ms apart, about 200 ms.
    return true;
}

void Exit(int code) {
    std::fflush(nullptr);
    std::exit(code);
}

namespace {

struct Ending {
    std::mutex lock;
    std::vector<std::function<void()>> steps;
    std::atomic<bool> onExit{false};
    std::atomic<bool> started{false};
    std::atomic<pthread_t> by{};
};
// Never destroyed: an end may come while the static objects are being torn down.
Ending& E() {
    static Ending* ending = new Ending;
    return *ending;
}

// Returning while the switch is off lets exit carry on with the static destructors.
void OnExit(int status, void*) {
    if (E().onExit) EndInOrder(status);
}

}  // namespace

void AddEndStep(std::function<void()> step) {
    std::lock_guard<std::mutex> g(E().lock);
    E().steps.push_back(std::move(step));
}

void EndInOrder(int code) {
    Ending& e = E();
    // The exchange lets exactly one caller through to run the steps.
    if (e.started.exchange(true)) {
        // A step that ended again on this thread leaves at once; another thread waits for the end.
        if (pthread_equal(e.by.load(), pthread_self())) _exit(code);
        // pause returns after a handled signal, hence the loop.
        for (;;) pause();
    }
    e.by = pthread_self();
    std::vector<std::function<void()>> steps;
    {
        // The steps run from a copy, outside the lock, so one that calls AddEndStep does not
        // deadlock; what it adds is not run.
        std::lock_guard<std::mutex> g(e.lock);
        steps = e.steps;
    }
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) (*step)();
    // _exit does not flush stdio, so output written by the steps is flushed here.
    std::fflush(nullptr);
    _exit(code);
}

void EndInOrderOnExit(bool on) {
    // A static initialiser runs once, so repeated switching registers a single handler.
    static const bool installed = on_exit(OnExit, nullptr) == 0;
    (void)installed;
    E().onExit = on;
}

Language GetSystemLanguage() {
    const char* vars[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    for (const char* v : vars) {
        const char* value = std::getenv(v);
        // An empty variable counts as unset. The first filled one decides: LC_ALL=C with
        // LANG=ko_KR.UTF-8 gives kLangOther.
        if (!value || !*value) continue;
        std::string s(value);
        if (s.rfind("ko", 0) == 0) return kLangKorean;
        if (s.rfind("zh", 0) == 0) return kLangChinese;
        return kLangOther;
    }
    return kLangOther;
}

void SetTickCountHook(std::function<uint32_t()> hook) { H().tick = std::move(hook); }
void SetPerformanceCounterHook(std::function<bool(int64_t*)> frequency, std::function<int64_t()> counter) {
    H().freq = std::move(frequency);
    H().counter = std::move(counter);
}
void SetLocalTimeHook(std::function<LocalTime()> hook) { H().localTime = std::move(hook); }
void SetMessageBoxHook(std::function<void(WindowHandle, const std::string&, const std::string&)> hook) {
    H().messageBox = std::move(hook);
}
void SetRandHook(std::function<int()> hook) { H().rand = std::move(hook); }
void SetDisplayAvailable(bool available) { g_displayAvailable = available; }

}  // namespace platform::sys
