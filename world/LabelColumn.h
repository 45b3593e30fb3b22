#pragma once
// The world's labels: a text centred and word-wrapped in a 120-pixel column whose bottom is y, on
// the back buffer with a transparent background. Monster, npc and ground-item names use it.
#include <string>

#include "platform/Text.h"

void DrawLabelColumn(int32_t x, int32_t y, const std::string& label, platform::text::Colour colour, platform::text::Font font);
