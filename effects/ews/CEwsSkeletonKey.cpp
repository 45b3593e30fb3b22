/*
 * Stores a skeleton key as the base key's fields, then a motion name and a frame number, in the
 * same order both ways.
 */
#include "effects/ews/CEwsSkeletonKey.h"

#include "effects/ews/CEwsChunk.h"
#include "effects/ews/CEwsMotionRes.h"
#include "effects/ews/CEwsResourcePool.h"
#include "effects/ews/EwsFields.h"
#include "effects/ews/EwsNames.h"

void CEwsSkeletonKey::Save(CEwsChunk& chunk, CEwsResourcePool& pool) const {
    CEwsKey::Save(chunk, pool);
    ByteWriter& out = chunk.Out();
    // A null motion is written as an empty name.
    WriteEwsName(out, motion ? motion->name : std::string());
    out.I32(motionFrame);
}

void CEwsSkeletonKey::Load(CEwsChunk& chunk, CEwsResourcePool& pool) {
    CEwsKey::Load(chunk, pool);
    ByteReader& in = chunk.In();
    motion = pool.MotionByName(ReadEwsName(in));
    motionFrame = in.I32();
}
