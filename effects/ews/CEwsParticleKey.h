#pragma once
// The key of a particle emitter: the emitter parameters of its frame.
#include <cstdint>

#include "effects/ews/CEwsKey.h"

class CEwsParticleKey : public CEwsKey {
public:
    CEwsParticleKey() : CEwsKey(4) {}
    void Save(CEwsChunk& chunk, CEwsResourcePool& pool) const override;
    void Load(CEwsChunk& chunk, CEwsResourcePool& pool) override;

    float startColour[3] = {1, 1, 1};
    float endColour[3] = {1, 1, 1};
    float colourRange[3] = {1, 1, 1};
    float startAlpha = 1, endAlpha = 0, alphaRange = 0;
    float startSize = 100, endSize = 100, sizeRange = 0;
    float speed = 10;
    float passedThrough = 0;   // handed on; the particle system does not read it
    float spread = 0;          // times pi: the emission cone
    float life = 1, lifeRange = 1;
    float startGravity[3] = {0, -1, 0};
    float endGravity[3] = {0, -1, 0};
    float spare = 0;           // not handed on
    float gravityRange = 0;
    uint32_t rate = 10;        // particles born per second
};
