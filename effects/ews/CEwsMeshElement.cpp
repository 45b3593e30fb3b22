/*
 * Stores a mesh element as base record, model name and keys, in the same order both ways. Load
 * turns the name back into a pointer, so the pool needs its models first.
 */
#include "effects/ews/CEwsMeshElement.h"

#include "effects/ews/CEwsChunk.h"
#include "effects/ews/CEwsModelRes.h"
#include "effects/ews/CEwsResourcePool.h"
#include "effects/ews/EwsNames.h"

void CEwsMeshElement::Save(CEwsChunk& chunk, CEwsResourcePool& pool) {
    CEwsElement::Save(chunk, pool);
    WriteEwsName(chunk.Out(), model ? model->name : std::string());
    SaveKeys(chunk, pool);
}

bool CEwsMeshElement::Load(CEwsChunk& chunk, CEwsResourcePool& pool) {
    if (!CEwsElement::Load(chunk, pool)) return false;
    model = pool.ModelByName(ReadEwsName(chunk.In()));
    return LoadKeys(chunk, pool);
}
