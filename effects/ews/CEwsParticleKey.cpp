/*
 * Writes and reads a particle key as the base key's part followed by 28 floats and a 32-bit rate,
 * 116 bytes of its own. The fields carry no tags, so the order in Save and in Load is the format,
 * and a change to one needs the same change in the other.
 */
#include "effects/ews/CEwsParticleKey.h"

#include "effects/ews/CEwsChunk.h"
#include "effects/ews/EwsFields.h"

void CEwsParticleKey::Save(CEwsChunk& chunk, CEwsResourcePool& pool) const {
    CEwsKey::Save(chunk, pool);
    ByteWriter& out = chunk.Out();
    WriteFloats(out, startColour);
    WriteFloats(out, endColour);
    WriteFloats(out, colourRange);
    for (float f : {startAlpha, endAlpha, alphaRange, startSize, endSize, sizeRange, speed, passedThrough, spread,
                    life, lifeRange})
        out.F32(f);
    WriteFloats(out, startGravity);
    WriteFloats(out, endGravity);
    out.F32(spare);
    out.F32(gravityRange);
    out.U32(rate);
}

void CEwsParticleKey::Load(CEwsChunk& chunk, CEwsResourcePool& pool) {
    CEwsKey::Load(chunk, pool);
    ByteReader& in = chunk.In();
    ReadFloats(in, startColour);
    ReadFloats(in, endColour);
    ReadFloats(in, colourRange);
    // The list holds addresses so that the loop fills the members themselves; its order repeats
    // the list in Save.
    for (float* f : {&startAlpha, &endAlpha, &alphaRange, &startSize, &endSize, &sizeRange, &speed, &passedThrough,
                     &spread, &life, &lifeRange})
        *f = in.F32();
    ReadFloats(in, startGravity);
    ReadFloats(in, endGravity);
    spare = in.F32();
    gravityRange = in.F32();
    rate = in.U32();
}
