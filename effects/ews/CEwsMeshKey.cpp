/*
 * Extends the base key record with 13 floats: three vectors, alpha and colour. The base part goes
 * first, and Load must follow Save's order because no field carries a tag.
 */
#include "effects/ews/CEwsMeshKey.h"

#include "effects/ews/CEwsChunk.h"
#include "effects/ews/EwsFields.h"

void CEwsMeshKey::Save(CEwsChunk& chunk, CEwsResourcePool& pool) const {
    CEwsKey::Save(chunk, pool);
    ByteWriter& out = chunk.Out();
    WriteFloats(out, vector1);
    WriteFloats(out, vector2);
    WriteFloats(out, vector3);
    out.F32(alpha);
    WriteFloats(out, colour);
}

void CEwsMeshKey::Load(CEwsChunk& chunk, CEwsResourcePool& pool) {
    CEwsKey::Load(chunk, pool);
    ByteReader& in = chunk.In();
    ReadFloats(in, vector1);
    ReadFloats(in, vector2);
    ReadFloats(in, vector3);
    alpha = in.F32();
    ReadFloats(in, colour);
}
