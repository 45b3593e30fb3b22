/*
 * Stores a skeleton key as its common fields, a motion name and a frame number, read back in the
 * same order. The name stands in for the pointer, which the pool looks up again.
 */
#include "effects/CEwsSkeletonKey.h"

#include "effects/CEwsChunk.h"
#include "effects/CEwsMotionRes.h"
#include "effects/CEwsResourcePool.h"
#include "effects/EwsFields.h"
#include "effects/EwsNames.h"

void CEwsSkeletonKey::Save(CEwsChunk& chunk, CEwsResourcePool& pool) const {
    CEwsKey::Save(chunk, pool);
    ByteWriter& out = chunk.Out();
    WriteEwsName(out, motion ? motion->name : std::string());
    out.I32(motionFrame);
}

void CEwsSkeletonKey::Load(CEwsChunk& chunk, CEwsResourcePool& pool) {
    CEwsKey::Load(chunk, pool);
    ByteReader& in = chunk.In();
    motion = pool.MotionByName(ReadEwsName(in));
    motionFrame = in.I32();
}
