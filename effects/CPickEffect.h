#pragma once
// The click marker the local player holds. A stand-in until the scene effects are built: it keeps
// the positions and kind the scene writes, records its calls and draws nothing.
#include <string>
#include <vector>

#include "gfx/Vector3.h"

class CPickEffect {
public:
    bool Load(int width, int height) { calls.push_back("load " + std::to_string(width) + "x" + std::to_string(height)); return true; }
    void Animate() {}
    void Draw() { if (kind >= 0) calls.push_back("draw"); }

    Vector3 from, to;             // the two positions written every frame
    int kind = -1;                // -1 none, 0..2 a character of school 1..3, 3 a monster
    std::vector<std::string> calls;
};
