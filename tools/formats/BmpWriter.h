#pragma once
// Writes Windows bitmaps: 24 bits per pixel, rows stored bottom-up and padded to four bytes.
#include <cstdint>
#include <vector>

// pixels: width x height values 0x00RRGGBB, rows from the top.
std::vector<uint8_t> WriteBmp24(int width, int height, const std::vector<uint32_t>& pixels);
// The sample palette image: 64 columns, one recolour row per variant, each a ramp of one hue.
std::vector<uint32_t> SamplePalettePixels(int rows);
