#pragma once
// The entry function, the main window and its procedure, the main loop, start-up and shutdown.
#include <cstdint>
#include <string>

#include "platform/System.h"

class CNxdMesh;
struct ItemSlot;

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

// The glow image a weapon gets: an index 0..5 into the weapon-glow textures, or -1 for none.
// Weapon type 2 takes the fist images 3..5; a school outside 1..3 gives none.
int ChooseWeaponGlow(const uint8_t optionType[4], const uint8_t optionLevel[4], int weaponType, int school);
// Gives the weapon mesh the glow its item earns, or none: the glow flag is cleared first, and a glow
// image that did not load leaves the weapon without glow.
void SelectWeaponGlow(CNxdMesh* mesh, const ItemSlot& item, int weaponType, int school);

constexpr uint16_t kKeepAliveType = 0x07D4;
constexpr uint32_t kKeepAliveIntervalMs = 10000;
// Sends the world's keep-alive when ten seconds have passed since the last one.
void SendKeepAliveIfDue();
void ResetKeepAliveForTests();
