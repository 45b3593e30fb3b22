/*
 * Copies a 680-byte water record whole and reads its last six bytes; the surface height is signed,
 * so it can lower the water.
 */
#include "data/WaterRecord.h"

#include <cstring>

#include "platform/ByteReader.h"

WaterRecord WaterRecord::Parse(const uint8_t* record) {
    WaterRecord r;
    std::memcpy(r.bytes.data(), record, kSize);
    ByteReader in(record, kSize);
    in.Seek(674);
    r.surfaceHeight = in.I16();
    r.waveRow = in.U16();
    r.swayFactor = in.U16();
    return r;
}
