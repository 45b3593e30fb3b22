/*
 * Copies a 946-byte nature record whole and reads its tail: a group number, then 21 texture words
 * that end exactly at 946.
 */
#include "data/NatureRecord.h"

#include <cstring>

#include "platform/ByteReader.h"

NatureRecord NatureRecord::Parse(const uint8_t* record) {
    NatureRecord r;
    std::memcpy(r.bytes.data(), record, kSize);
    ByteReader in(record, kSize);
    in.Seek(902);
    r.groupNumber = in.U16();
    for (auto& v : r.objectTextures) v = in.U16();
    return r;
}
