#pragma once
// The snow field around the local player. A stand-in until the scene effects are built: it keeps
// the fields the dispatcher writes, records its calls and draws nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/Vector3.h"

class Raster;

class CSnow {
public:
    bool Init(Raster*) { calls.push_back("init"); return true; }
    void Update(Vector3 playerPosition) { (void)playerPosition; calls.push_back("update"); fillAtOnce = 0; }
    void Draw() { if (shown) calls.push_back("draw"); }
    void Release() { calls.push_back("release"); }

    uint8_t snowing = 0;          // new flakes are made only while set
    uint8_t fillAtOnce = 0;       // the next update fills every flake and clears it
    uint8_t shown = 0;
    uint8_t started = 0;
    float refill = 0.0f;
    std::vector<std::string> calls;
};
