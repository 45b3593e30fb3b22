#pragma once
// The one message queue of the game's thread, with its windowless timers and the termination
// signals. The window, the input module and the sockets post into it; the pump (MessagePump.h)
// fills it from the event sources and takes from it. Nothing here reads SDL or a socket.
#include <cstddef>
#include <cstdint>

#include "platform/System.h"

namespace platform::messagequeue {

constexpr uint32_t WM_DESTROY = 0x0002;
constexpr uint32_t WM_CLOSE = 0x0010;
constexpr uint32_t WM_QUIT = 0x0012;
constexpr uint32_t WM_KEYDOWN = 0x0100;
constexpr uint32_t WM_KEYUP = 0x0101;
constexpr uint32_t WM_CHAR = 0x0102;
constexpr uint32_t WM_SYSKEYDOWN = 0x0104;
constexpr uint32_t WM_SYSKEYUP = 0x0105;
constexpr uint32_t WM_TIMER = 0x0113;
constexpr uint32_t WM_USER = 0x0400;

struct Message {
    WindowHandle window = nullptr;
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

void PostMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
void PostQuitMessage(int exitCode);
// Drops queued messages of one kind whose wParam matches (a closed socket's stale notices).
void RemoveMessages(uint32_t message, uintptr_t wParam);
size_t QueuedMessageCount();
// Queues the timers that are due, then takes the oldest message; false when none is waiting.
bool TakeMessage(Message& out);

// The window that keyboard messages go to: the one window while it exists, else null.
void SetFocus(WindowHandle window);
WindowHandle GetFocus();

// A timer without a window: when it is due the queue takes one WM_TIMER (window null, wParam the
// id; never two at once), and dispatching it calls its procedure with (null, WM_TIMER, id, tick).
using TimerProc = void (*)(WindowHandle, uint32_t, uintptr_t, uint32_t);
uint32_t SetTimer(uint32_t milliseconds, TimerProc proc);   // the timer's id (never 0), 0 for a null proc
bool KillTimer(uint32_t id);                                 // false for an id that is not running
// Runs the procedure of a windowless timer's message; false for any other message.
bool DispatchTimerMessage(const Message& message);

// SIGINT and SIGTERM post the quit message at the next pump.
void InstallSignalHandlers();
// Posts the quit message once after one of those signals came (the pump's first step).
void PostQuitOnSignal();

// Forgets every queued message, timer and signal (tests).
void ResetQueueForTests();

}  // namespace platform::messagequeue
