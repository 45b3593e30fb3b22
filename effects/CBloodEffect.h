#pragma once
// The blood splash of a hit: ten frames on one camera-facing quad.
// The caller writes the position and draws once per actor; one object serves every actor.
#include <cstdint>

#include "gfx/CBillboard.h"
#include "gfx/Vector3.h"

class CBloodEffect {
public:
    static constexpr float kHalfWidth = 300, kHalfHeight = 300;
    static constexpr int kFrames = 10;
    static constexpr int kPull = 200;

    CBloodEffect() : billboard(true) {}
    virtual ~CBloodEffect() { billboard.Release(); }
    CBloodEffect(const CBloodEffect&) = delete;
    CBloodEffect& operator=(const CBloodEffect&) = delete;

    bool Load();
    void Draw(int frame);
    int FrameCount(int /*schoolIndex*/) const { return kFrames; }

    CBillboard billboard;
    Vector3 position;   // where the next draw puts the quad
};
