/*
 * Writes and reads the seven bytes that open a key record, 4 for kind and 1 for each other field;
 * Load must keep Save's order.
 */
#include "effects/ews/CEwsKey.h"

#include "effects/ews/CEwsChunk.h"

void CEwsKey::Save(CEwsChunk& chunk, CEwsResourcePool&) const {
    ByteWriter& out = chunk.Out();
    out.U32(kind);
    out.U8(state);
    out.U8(selected);
    out.U8(visible);
}

void CEwsKey::Load(CEwsChunk& chunk, CEwsResourcePool&) {
    ByteReader& in = chunk.In();
    kind = in.U32();
    state = in.U8();
    selected = in.U8();
    visible = in.U8();
}
