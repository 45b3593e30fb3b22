#pragma once
// Pictures a test draws, saved as BMPs in the folder ORVEN_SCREENS names so that a person can look at
// them; nothing is written when it is not set.
#include <cstdint>
#include <string>
#include <vector>

// RGB565 pixels, row by row.
void SaveForLooking(const std::vector<uint16_t>& pixels, int width, int height, const std::string& name);
