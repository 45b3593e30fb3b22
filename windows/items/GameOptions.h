#pragma once
// The 17 option bytes of the system window as the server sent them (0 off, 1 on). Until the system
// window is built they stay as set here; all off at start.
#include <array>
#include <cstdint>

constexpr int kGameOptionCount = 17;

extern std::array<uint8_t, kGameOptionCount> GameOptions;
