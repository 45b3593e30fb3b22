#pragma once
// A back-buffer pixel's colour in 8 bits a channel.
#include <array>
#include <cstdint>

using Rgb = std::array<int, 3>;   // red, green, blue, 0..255 each

inline Rgb Rgb565To888(uint16_t p) { return {(p >> 11) * 255 / 31, (p >> 5 & 63) * 255 / 63, (p & 31) * 255 / 31}; }
