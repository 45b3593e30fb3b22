/*
 * Saves and loads a trail as base element, texture name, segment count and keys, an order both
 * directions must share.
 */
#include "effects/ews/CEwsTrailElement.h"

#include "effects/ews/CEwsChunk.h"
#include "effects/ews/CEwsResourcePool.h"
#include "effects/ews/CEwsTextureRes.h"
#include "effects/ews/EwsNames.h"

void CEwsTrailElement::Save(CEwsChunk& chunk, CEwsResourcePool& pool) {
    CEwsElement::Save(chunk, pool);
    ByteWriter& out = chunk.Out();
    WriteEwsName(out, texture ? texture->name : std::string());
    out.U8(segments);
    SaveKeys(chunk, pool);
}

bool CEwsTrailElement::Load(CEwsChunk& chunk, CEwsResourcePool& pool) {
    // A failed base load ends here, before texture and segments change.
    if (!CEwsElement::Load(chunk, pool)) return false;
    ByteReader& in = chunk.In();
    texture = pool.TextureByName(ReadEwsName(in));
    segments = in.U8();
    return LoadKeys(chunk, pool);
}
