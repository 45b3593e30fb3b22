/*
 * Stores a mesh element as its common part, its model's name and its keys. Load must read in that
 * same order, and finds the model again by name in the pool.
 */
#include "effects/CEwsMeshElement.h"

#include "effects/CEwsChunk.h"
#include "effects/CEwsModelRes.h"
#include "effects/CEwsResourcePool.h"
#include "effects/EwsNames.h"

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
