#pragma once
// The emitter behind a particle element: 100 particles moved in real time (the system tick count,
// not the effect frame clock), emitted at a rate from the emitter's position with randomised life,
// size, colour, gravity and direction, and drawn as camera-facing additive quads through the batch.
#include <cstdint>

#include "effects/fx/CParticle.h"
#include "gfx/CMatrix4.h"

class CFxTexture;
class CFxBatch;

class CParticleSystem {
public:
    static constexpr int kParticles = 100;

    explicit CParticleSystem(uint32_t unused);

    // Steps the live particles by the time since the last update and emits new ones at the
    // emitter, the matrix's translation row. The first argument is not read.
    void Update(float unused, const CMatrix4* emitter);
    // The live particles as quads facing the device's view; the matrix is not read.
    void Render(CFxBatch* batch, const CMatrix4* unused);

    int LiveParticles() const;   // particles with an age of 0 or more

    CFxTexture* texture = nullptr;   // set by the particle element before each update
    float emitterPosition[3] = {0, 0, 0};
    float previousEmitterPosition[3] = {0, 0, 0};
    // The emitter parameters, in the order the particle element writes them.
    float startColour[3] = {1, 1, 1};
    float endColour[3] = {1, 1, 1};
    float colourVariation[3] = {1, 1, 1};
    float startAlpha = 1, endAlpha = 0, alphaVariation = 0;
    float startSize = 100, endSize = 100, sizeVariation = 0;
    float speed = 10;
    float unusedParameter = 0;
    float spread = 0;   // fraction of pi
    float lifetime = 1, lifetimeVariation = 1;
    float startGravity[3] = {0, 0, 0};
    float endGravity[3] = {0, 0, 0};
    float gravityVariation = 0;
    int32_t rate = 10;   // particles per second
    int32_t liveCount = 0;
    // The tick count of the last update, kept whole so that dt is an exact, never negative difference.
    uint32_t lastTick = 0;
    uint8_t stopped = 0;
    CParticle particles[kParticles];

private:
    void Emit(CParticle& p);
};
