/*
 * Stores an effect node as base record, effect name, flight fields and keys. The file refers to
 * the effect by name and memory by pointer, so Load needs the pool's current script to hold that
 * effect already.
 */
#include "effects/ews/CEwsModelElement.h"

#include "effects/ews/CEwsChunk.h"
#include "effects/ews/CEwsEffect.h"
#include "effects/ews/CEwsResourcePool.h"
#include "effects/ews/CEwsScript.h"
#include "effects/ews/EwsNames.h"

void CEwsModelElement::Save(CEwsChunk& chunk, CEwsResourcePool& pool) {
    CEwsElement::Save(chunk, pool);
    ByteWriter& out = chunk.Out();
    WriteEwsName(out, effect ? effect->Name() : std::string());
    out.U8(flightFlag);
    out.U16(flightStartFrame);
    out.U16(secondFrame);
    SaveKeys(chunk, pool);
}

bool CEwsModelElement::Load(CEwsChunk& chunk, CEwsResourcePool& pool) {
    if (!CEwsElement::Load(chunk, pool)) return false;
    ByteReader& in = chunk.In();
    const std::string effectName = ReadEwsName(in);
    CEwsScript* script = pool.GetCurrentScript();
    // Without a script or a match effect is null, but the reads below still run so that the keys
    // start at the right byte.
    effect = script ? script->FindEffect(effectName) : nullptr;
    flightFlag = in.U8();
    flightStartFrame = in.U16();
    secondFrame = in.U16();
    return LoadKeys(chunk, pool);
}

CEwsElement* CEwsModelElement::FindEffectElement(uint32_t kind) const {
    return effect ? effect->FindByKind(kind) : nullptr;
}
