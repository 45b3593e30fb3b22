#pragma once
// The entry function, the main window and its procedure, the main loop, start-up and shutdown.
#include <cstdint>
#include <string>

#include "platform/System.h"

// The command line is the program's arguments joined by single spaces. Returns 0 on every path;
// a fatal start-up failure ends the process with exit code -1.
int WinMain(const std::string& commandLine, int showCommand);

WindowHandle CreateMainWindow(int width, int height);
intptr_t WndProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
void InitGame(WindowHandle window);
void ShutdownGame();
void RunMainLoop();

// Puts waiting updated executables in place; true when the client replaced itself and this
// process must end (the new copy was started, or the start failed and was reported).
bool ApplyPendingUpdates();

constexpr uint16_t kKeepAliveType = 0x07D4;
constexpr uint32_t kKeepAliveIntervalMs = 10000;
// Sends the world's keep-alive when ten seconds have passed since the last one.
void SendKeepAliveIfDue();
void ResetKeepAliveForTests();
