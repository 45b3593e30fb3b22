#pragma once
// One point of a ribbon strip: where it stands, the direction and width of the strip there, and its
// colour on a 0..255 scale, each with the step it takes at every advance.
#include <cstdint>

struct RibbonPoint {
    float position[3] = {0, 0, 0};
    float direction[3] = {0, 0, 0};
    int32_t width = 0;
    int32_t widthStep = 0;
    float alpha = 0, red = 0, green = 0, blue = 0;
    float alphaStep = 0, redStep = 0, greenStep = 0, blueStep = 0;
};
