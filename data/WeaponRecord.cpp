/*
 * Copies an 8-byte weapon record whole and reads its first seven bytes in order; the eighth stays
 * in the raw copy.
 */
#include "data/WeaponRecord.h"

#include <cstring>

#include "platform/ByteReader.h"

WeaponRecord WeaponRecord::Parse(const uint8_t* record) {
    WeaponRecord r;
    std::memcpy(r.bytes.data(), record, kSize);
    ByteReader in(record, kSize);
    r.meshNumber = in.U16();
    r.textureNumber = in.U16();
    r.trailLength = in.U16();
    r.trailSide = in.U8();
    return r;
}
