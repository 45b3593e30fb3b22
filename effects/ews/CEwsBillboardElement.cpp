/*
 * Stores the base element, then the anchor byte, then the keys. Save and Load must keep the same
 * order, and Load stops if the base fails.
 */
#include "effects/ews/CEwsBillboardElement.h"

#include "effects/ews/CEwsChunk.h"

void CEwsBillboardElement::Save(CEwsChunk& chunk, CEwsResourcePool& pool) {
    CEwsElement::Save(chunk, pool);
    chunk.Out().U8(anchorMode);
    SaveKeys(chunk, pool);
}

bool CEwsBillboardElement::Load(CEwsChunk& chunk, CEwsResourcePool& pool) {
    if (!CEwsElement::Load(chunk, pool)) return false;
    anchorMode = chunk.In().U8();
    return LoadKeys(chunk, pool);
}
