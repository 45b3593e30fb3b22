#pragma once
// The guard aura: twenty frames for each of the three schools on one camera-facing quad.
// The caller writes the position and draws once per actor; one object serves every actor.
#include <cstdint>

#include "gfx/CBillboard.h"
#include "gfx/Vector3.h"

class CHoSinEffect {
public:
    static constexpr float kHalfWidth = 480, kHalfHeight = 480;
    static constexpr int kFrames = 60;
    static constexpr int kFramesPerSet = 20;
    static constexpr int kSets = 3;
    static constexpr int kPull = 300;

    CHoSinEffect() : billboard(true) {}
    virtual ~CHoSinEffect() { billboard.Release(); }
    CHoSinEffect(const CHoSinEffect&) = delete;
    CHoSinEffect& operator=(const CHoSinEffect&) = delete;

    bool Load();
    // The set is the school minus one; a set outside 0..2 draws nothing.
    void Draw(uint8_t set, int frame);
    int FrameCount(int schoolIndex) const { return schoolIndex >= 0 && schoolIndex < kSets ? kFramesPerSet : 0; }

    CBillboard billboard;
    Vector3 position;   // where the next draw puts the quad
};
