#pragma once
// What a scene-effect object keeps for its callers: the position it draws at next, its frame count
// per school, and, until the effect itself is built, a record of the draws asked of it.
#include <array>
#include <string>
#include <vector>

#include "gfx/Vector3.h"

class CSceneEffectRecorder {
public:
    virtual ~CSceneEffectRecorder() = default;

    // Loads the frames and meshes; the stand-in has none to load.
    bool Load() { calls.push_back("load"); return true; }
    // The frames the effect has for a school index 0..2; the characters' clocks end or loop on it.
    int FrameCount(int schoolIndex) const { return schoolIndex >= 0 && schoolIndex < 3 ? frameCount[size_t(schoolIndex)] : 0; }

    Vector3 position;                       // where the next draw goes
    std::array<int, 3> frameCount{20, 20, 20};
    std::vector<std::string> calls;         // "draw <frame> <school>" and the like, in order

protected:
    void Record(const char* what, int a, int b) { calls.push_back(std::string(what) + " " + std::to_string(a) + " " + std::to_string(b)); }
};
