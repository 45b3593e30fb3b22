/*
 * Timers join the queue lazily: a due one becomes a message when TakeMessage looks, and its queued
 * flag then holds it back until DispatchTimerMessage clears it, so a timer message taken but never
 * dispatched silences its timer. Signals take two steps, a flag set in the handler and a later
 * post by PostQuitOnSignal. The shared state has no lock, so these calls belong on one thread.
 */
#include "platform/MessageQueue.h"

#include <csignal>
#include <deque>
#include <map>

namespace platform::messagequeue {
namespace {

struct Timer {
    uint32_t interval = 0;
    uint32_t due = 0;
    TimerProc proc = nullptr;
    bool queued = false;
};

// Never destroyed: the static objects of the game still close sockets while the process ends.
struct State {
    std::deque<Message> queue;
    WindowHandle focus = nullptr;
    std::map<uint32_t, Timer> timers;
    uint32_t nextTimer = 1;
};
State& S() {
    static State* state = new State;
    return *state;
}
// A signal can interrupt a push to the deque, so the handler touches nothing but this flag.
volatile std::sig_atomic_t g_quitSignal = 0;
bool g_quitSignalPosted = false;

void OnSignal(int) { g_quitSignal = 1; }

void QueueDueTimers() {
    uint32_t now = sys::GetTickCount();
    for (auto& [id, t] : S().timers) {
        // The signed difference survives the tick count's wrap: due 0xFFFFFFF0 and now 0x10 give
        // 32, so the timer is due.
        if (t.queued || int32_t(now - t.due) < 0) continue;
        t.queued = true;
        // Counted from now, so missed periods are not made up: interval 100, due 1000 and now 1350
        // give one message and the next due at 1450.
        t.due = now + t.interval;
        S().queue.push_back({nullptr, WM_TIMER, id, 0});
    }
}

}  // namespace

void PostMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    S().queue.push_back({window, message, wParam, lParam});
}

void PostQuitMessage(int exitCode) { S().queue.push_back({nullptr, WM_QUIT, uintptr_t(exitCode), 0}); }

void RemoveMessages(uint32_t message, uintptr_t wParam) {
    std::erase_if(S().queue, [&](const Message& m) { return m.message == message && m.wParam == wParam; });
}

size_t QueuedMessageCount() { return S().queue.size(); }

bool TakeMessage(Message& out) {
    QueueDueTimers();
    if (S().queue.empty()) return false;
    out = S().queue.front();
    S().queue.pop_front();
    return true;
}

void SetFocus(WindowHandle window) { S().focus = window; }
WindowHandle GetFocus() { return S().focus; }

uint32_t SetTimer(uint32_t milliseconds, TimerProc proc) {
    if (!proc) return 0;
    uint32_t id = S().nextTimer++;
    if (S().nextTimer == 0) S().nextTimer = 1;
    S().timers[id] = {milliseconds, sys::GetTickCount() + milliseconds, proc, false};
    return id;
}

bool KillTimer(uint32_t id) {
    if (!S().timers.erase(id)) return false;
    RemoveMessages(WM_TIMER, id);
    return true;
}

bool DispatchTimerMessage(const Message& message) {
    if (message.message != WM_TIMER || message.window) return false;
    auto it = S().timers.find(uint32_t(message.wParam));
    // The timer was killed after its message was taken; the message still counts as handled.
    if (it == S().timers.end()) return true;
    // Cleared before the call, since the procedure may kill its own timer and leave the iterator
    // invalid.
    it->second.queued = false;
    it->second.proc(nullptr, WM_TIMER, message.wParam, sys::GetTickCount());
    return true;
}

void InstallSignalHandlers() {
    struct sigaction sa{};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

void PostQuitOnSignal() {
    if (!g_quitSignal || g_quitSignalPosted) return;
    g_quitSignalPosted = true;
    PostQuitMessage(0);
}

void ResetQueueForTests() {
    S().queue.clear();
    S().timers.clear();
    g_quitSignal = 0;
    g_quitSignalPosted = false;
}

}  // namespace platform::messagequeue
