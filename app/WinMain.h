#pragma once
// The entry function, the main window and its procedure, the main loop, start-up and shutdown.
#include <cstdint>
#include <functional>
#include <string>

#include "app/LaunchArgs.h"
#include "platform/System.h"

class FramePacer;

// The command line is the program's arguments joined by single spaces. Returns 0 on every path;
// a fatal start-up failure ends the process with exit code -1.
int WinMain(const std::string& commandLine, int showCommand);
// Start-up from the launch fields on, once the updates are in place and the launch wait is over: the
// fields kept for the run, the main window created and shown, the connection to the login server,
// InitGame and the logo scene. `beforeConnect` runs just before the connection opens (the end-to-end
// tests take the outgoing frames from there). False when the window or the connection failed (the
// box was shown, nothing else was created); a fatal failure inside InitGame ends the process.
bool StartClient(const LaunchFields& fields, int showCommand, const std::function<void()>& beforeConnect = {});

WindowHandle CreateMainWindow(int width, int height);
intptr_t WndProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
void InitGame(WindowHandle window);
void ShutdownGame();
void RunMainLoop();
// One pass of the main loop: the waiting messages up to and including one socket read, then a frame
// begun by `pacer` (the scene's packets, the update and the draw, the keep-alive, a finished voice
// recycled). False when the pass met the quit message, which ends the loop before any frame.
bool RunMainLoopPass(FramePacer& pacer);

// Puts waiting updated executables in place; true when the client replaced itself and this
// process must end (the new copy was started, or the start failed and was reported).
bool ApplyPendingUpdates();

constexpr uint32_t kKeepAliveIntervalMs = 10000;
// Sends the world's keep-alive when ten seconds have passed since the last one.
void SendKeepAliveIfDue();
void ResetKeepAliveForTests();
