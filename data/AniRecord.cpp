/*
 * Decodes a motion record into a raw copy and fields read in stored order, 2 + 3 * 20 = 62 bytes.
 */
#include "data/AniRecord.h"

#include <cstring>

#include "platform/ByteReader.h"

AniRecord AniRecord::Parse(const uint8_t* record) {
    AniRecord r;
    std::memcpy(r.bytes.data(), record, kSize);
    ByteReader in(record, kSize);
    r.lastFrame = in.U16();
    for (auto& v : r.hitFrames) v = in.U16();
    for (auto& v : r.soundFrames) v = in.U16();
    for (auto& v : r.soundNumbers) v = in.U16();
    return r;
}
