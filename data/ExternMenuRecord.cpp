/*
 * Decodes a menu art record without seeking: its fields fill all 11 bytes, so read order alone
 * sets each offset.
 */
#include "data/ExternMenuRecord.h"

#include <cstring>

#include "platform/ByteReader.h"

ExternMenuRecord ExternMenuRecord::Parse(const uint8_t* record) {
    ExternMenuRecord r;
    std::memcpy(r.bytes.data(), record, kSize);
    ByteReader in(record, kSize);
    r.groupNumber = in.U8();
    r.frameCount = in.U8();
    for (auto& v : r.textures) v = in.U8();
    return r;
}
