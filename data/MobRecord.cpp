/*
 * Copies a 160-byte monster record whole, then reads the named fields from the source in ascending
 * offset order, seeking over the gaps.
 */
#include "data/MobRecord.h"

#include <cstring>

#include "platform/ByteReader.h"

uint16_t MobRecord::Motion(int slot) const {
    // Slot 2 reads motions[0] and slot 11 motions[9]; the check keeps the index inside the ten
    // entries.
    if (slot < 2 || slot > 11) return 0;
    return motions[size_t(slot - 2)];
}

MobRecord MobRecord::Parse(const uint8_t* record) {
    MobRecord r;
    std::memcpy(r.bytes.data(), record, kSize);
    ByteReader in(record, kSize);
    in.Seek(2);
    r.name = in.FixedString(26);
    r.maxHp = in.I32();
    r.meshNumber = in.U16();
    in.Seek(36);
    for (auto& v : r.motions) v = in.U16();
    r.textureNumber = in.U16();
    in.Seek(76);
    r.walkSpeed = in.U8();
    r.runSpeed = in.U8();
    in.Seek(148);
    r.labelHeight = in.U16();
    return r;
}
