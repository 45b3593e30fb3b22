#pragma once
// The 17 option bytes (0 off, 1 on) as the server sent them. The system window owns and writes
// them (CSystemMenu::options); the world's label drawing and the windows' help lines read them here.
#include <array>
#include <cstdint>

constexpr int kGameOptionCount = 17;

extern std::array<uint8_t, kGameOptionCount> GameOptions;
