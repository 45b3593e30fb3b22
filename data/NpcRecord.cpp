/*
 * Copies a 56-byte character record whole, then reads mesh, motions, texture and label height,
 * seeking over the bytes without a named field.
 */
#include "data/NpcRecord.h"

#include <cstring>

#include "platform/ByteReader.h"

NpcRecord NpcRecord::Parse(const uint8_t* record) {
    NpcRecord r;
    std::memcpy(r.bytes.data(), record, kSize);
    ByteReader in(record, kSize);
    r.meshNumber = in.U16();
    for (auto& v : r.motions) v = in.U16();
    in.Seek(22);
    r.textureNumber = in.U16();
    in.Seek(42);
    r.labelHeight = in.U16();
    return r;
}
