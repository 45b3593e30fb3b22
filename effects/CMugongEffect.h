#pragma once
// The martial-skill flash: twenty-one frames for each of the three schools, pushed away from the eye.
// The caller writes the position and draws once per actor; one object serves every actor.
#include <cstdint>

#include "gfx/CBillboard.h"
#include "gfx/Vector3.h"

class CMugongEffect {
public:
    static constexpr float kHalfWidth = 600, kHalfHeight = 600;
    static constexpr int kFrames = 63;
    static constexpr int kFramesPerSet = 21;
    static constexpr int kSets = 3;
    static constexpr int kPull = -150;

    CMugongEffect() : billboard(true) {}
    virtual ~CMugongEffect() { billboard.Release(); }
    CMugongEffect(const CMugongEffect&) = delete;
    CMugongEffect& operator=(const CMugongEffect&) = delete;

    bool Load();
    // The set is the school minus one; a set outside 0..2 draws nothing.
    void Draw(uint8_t set, int frame);
    int FrameCount(int schoolIndex) const { return schoolIndex >= 0 && schoolIndex < kSets ? kFramesPerSet : 0; }

    CBillboard billboard;
    Vector3 position;   // where the next draw puts the quad
};
