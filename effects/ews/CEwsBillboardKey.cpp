/*
 * Writes and reads the fields a billboard key adds behind the common key fields. The stream
 * carries no field tags, so Save and Load must visit the same fields in the same order and widths.
 * The texture travels as a name, empty when there is none, and Load turns it back into a pointer
 * through the pool.
 */
#include "effects/ews/CEwsBillboardKey.h"

#include "effects/ews/CEwsChunk.h"
#include "effects/ews/CEwsResourcePool.h"
#include "effects/ews/CEwsTextureRes.h"
#include "effects/ews/EwsFields.h"
#include "effects/ews/EwsNames.h"

void CEwsBillboardKey::Save(CEwsChunk& chunk, CEwsResourcePool& pool) const {
    CEwsKey::Save(chunk, pool);
    ByteWriter& out = chunk.Out();
    WriteEwsName(out, texture ? texture->name : std::string());
    WriteFloats(out, offset);
    out.U32(spare1);
    out.I32(halfHeight);
    out.I32(halfWidth);
    out.U8(blendMode);
    out.U32(spare2);
}

void CEwsBillboardKey::Load(CEwsChunk& chunk, CEwsResourcePool& pool) {
    CEwsKey::Load(chunk, pool);
    ByteReader& in = chunk.In();
    texture = pool.TextureByName(ReadEwsName(in));
    ReadFloats(in, offset);
    spare1 = in.U32();
    halfHeight = in.I32();
    halfWidth = in.I32();
    blendMode = in.U8();
    spare2 = in.U32();
}
