#pragma once
// The game scene's screenshot (Pause and the menu bar's keys): the last presented frame as a 24-bit
// bitmap "Screen/ScreenNN.bmp" in the game folder, NN the lowest of 01..99 not taken yet.
#include <cstdint>
#include <string>
#include <vector>

class CNoticeBox;

// The whole file: 14-byte file header, 40-byte information header, then width x 3 bytes a row
// (blue, green, red), the bottom row first. Pixels are width x height, the top row first, in the
// display's 16-bit format (0 RGB555, anything else RGB565).
std::vector<uint8_t> EncodeScreenshot(const std::vector<uint16_t>& pixels, int width, int height, uint8_t displayFormat);

// Writes the last presented frame; the notice names the file once it is written whole, or tells
// that all 99 names are taken (text line 376). Returns the game path written, empty for none.
std::string SaveScreenshot(CNoticeBox& notices);
