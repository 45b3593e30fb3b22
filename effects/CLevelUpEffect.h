#pragma once
// The level-up burst: thirty frames on one camera-facing quad.
// The caller writes the position and draws once per actor; one object serves every actor.
#include <cstdint>

#include "gfx/CBillboard.h"
#include "gfx/Vector3.h"

class CLevelUpEffect {
public:
    static constexpr float kHalfWidth = 420, kHalfHeight = 600;
    static constexpr int kFrames = 30;
    static constexpr int kPull = 200;

    CLevelUpEffect() : billboard(true) {}
    virtual ~CLevelUpEffect() { billboard.Release(); }
    CLevelUpEffect(const CLevelUpEffect&) = delete;
    CLevelUpEffect& operator=(const CLevelUpEffect&) = delete;

    bool Load();
    void Draw(int frame);
    int FrameCount(int /*schoolIndex*/) const { return kFrames; }

    CBillboard billboard;
    Vector3 position;   // where the next draw puts the quad
};
