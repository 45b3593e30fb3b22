/*
 * Copies a building record whole, then decodes only its tail from byte 1602: 2 + 32 + 16 bytes,
 * ending at 1652.
 */
#include "data/BuildingRecord.h"

#include <cstring>

#include "platform/ByteReader.h"

BuildingRecord BuildingRecord::Parse(const uint8_t* record) {
    BuildingRecord r;
    std::memcpy(r.bytes.data(), record, kSize);
    ByteReader in(record, kSize);
    in.Seek(1602);
    r.groupNumber = in.U16();
    for (auto& v : r.objectTextures) v = in.U16();
    for (auto& v : r.fadeFlags) v = in.U8();
    return r;
}
