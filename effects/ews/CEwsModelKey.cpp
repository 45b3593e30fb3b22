/*
 * Adds a node key's placement, scale and sub-frame to the base key record. Both directions walk
 * one untagged sequence, so a field added to Save needs the same place in Load.
 */
#include "effects/ews/CEwsModelKey.h"

#include "effects/ews/CEwsChunk.h"
#include "effects/ews/EwsFields.h"

void CEwsModelKey::Save(CEwsChunk& chunk, CEwsResourcePool& pool) const {
    CEwsKey::Save(chunk, pool);
    ByteWriter& out = chunk.Out();
    WriteFloats(out, position);
    WriteFloats(out, rotation);
    out.F32(scale);
    out.U16(subFrame);
    out.U8(spare);
}

void CEwsModelKey::Load(CEwsChunk& chunk, CEwsResourcePool& pool) {
    CEwsKey::Load(chunk, pool);
    ByteReader& in = chunk.In();
    ReadFloats(in, position);
    ReadFloats(in, rotation);
    scale = in.F32();
    subFrame = in.U16();
    spare = in.U8();
}
