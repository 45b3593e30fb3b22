/*
 * Writes and reads a trail key's fields after the base key's; both methods keep one order, since
 * position alone tells the values apart.
 */
#include "effects/ews/CEwsTrailKey.h"

#include "effects/ews/CEwsChunk.h"
#include "effects/ews/EwsFields.h"

void CEwsTrailKey::Save(CEwsChunk& chunk, CEwsResourcePool& pool) const {
    CEwsKey::Save(chunk, pool);
    ByteWriter& out = chunk.Out();
    // The spare fields only pass through: Save writes back what Load read.
    WriteFloats(out, spareVector);
    WriteFloats(out, axis);
    out.I32(width);
    out.U32(spareWord);
    out.U32(startColour);
    out.U32(endColour);
}

void CEwsTrailKey::Load(CEwsChunk& chunk, CEwsResourcePool& pool) {
    CEwsKey::Load(chunk, pool);
    ByteReader& in = chunk.In();
    ReadFloats(in, spareVector);
    ReadFloats(in, axis);
    width = in.I32();
    spareWord = in.U32();
    startColour = in.U32();
    endColour = in.U32();
}
