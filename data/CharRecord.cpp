/*
 * Decodes a character record by seeking to each named field beside a raw copy, and looks motions
 * up in its flat table.
 */
#include "data/CharRecord.h"

#include <cstring>

#include "platform/ByteReader.h"

uint16_t CharRecord::Motion(int style, int slot) const {
    if (style < 0 || style >= 10 || slot < 0 || slot >= 100) return 0;
    // Styles are rows of 100 slots: style 2, slot 5 is entry 205.
    return motions[size_t(100 * style + slot)];
}

CharRecord CharRecord::Parse(const uint8_t* record) {
    CharRecord r;
    std::memcpy(r.bytes.data(), record, kSize);
    ByteReader in(record, kSize);
    r.meshNumber = in.U8();
    in.Seek(2);
    r.defaultPart5 = in.U16();
    in.Seek(6);
    r.labelHeight = in.U16();
    r.bodyTexture = in.U16();
    for (auto& v : r.defaultParts) v = in.U16();
    in.Seek(46);
    for (auto& v : r.motions) v = in.U16();
    return r;
}
