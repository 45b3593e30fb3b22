/*
 * Stores the common record and then the keys; loading needs that order because the record sizes
 * the key list.
 */
#include "effects/ews/CEwsDummyElement.h"

void CEwsDummyElement::Save(CEwsChunk& chunk, CEwsResourcePool& pool) {
    CEwsElement::Save(chunk, pool);
    SaveKeys(chunk, pool);
}

bool CEwsDummyElement::Load(CEwsChunk& chunk, CEwsResourcePool& pool) {
    return CEwsElement::Load(chunk, pool) && LoadKeys(chunk, pool);
}
