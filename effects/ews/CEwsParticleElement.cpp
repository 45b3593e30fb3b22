/*
 * Stores and restores the emitter as the base element, two name fields and the keys, in that
 * order.
 */
#include "effects/ews/CEwsParticleElement.h"

#include "effects/ews/CEwsChunk.h"
#include "effects/ews/CEwsResourcePool.h"
#include "effects/ews/CEwsTextureRes.h"
#include "effects/ews/EwsNames.h"

void CEwsParticleElement::Save(CEwsChunk& chunk, CEwsResourcePool& pool) {
    CEwsElement::Save(chunk, pool);
    ByteWriter& out = chunk.Out();
    WriteEwsName(out, std::string());   // the first name field is dropped by the reader
    WriteEwsName(out, texture ? texture->name : std::string());
    SaveKeys(chunk, pool);
}

bool CEwsParticleElement::Load(CEwsChunk& chunk, CEwsResourcePool& pool) {
    if (!CEwsElement::Load(chunk, pool)) return false;
    ByteReader& in = chunk.In();
    in.Skip(kEwsNameField);
    // The texture is kept as a name in the file and looked up here, so it must already be in the
    // pool; an unknown name gives null.
    texture = pool.TextureByName(ReadEwsName(in));
    return LoadKeys(chunk, pool);
}
