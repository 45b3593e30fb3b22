/*
 * Copies a 44-byte skill record whole, then reads the named fields in stored order, so the
 * sequence of reads must follow the layout.
 */
#include "data/MoogongSkillRecord.h"

#include <cstring>

#include "platform/ByteReader.h"

MoogongSkillRecord MoogongSkillRecord::Parse(const uint8_t* record) {
    MoogongSkillRecord r;
    std::memcpy(r.bytes.data(), record, kSize);
    ByteReader in(record, kSize);
    r.name = in.FixedString(20);
    r.type = in.U8();
    r.minLevel = in.U8();
    r.iconNumber = in.U8();
    r.weaponType = in.U8();
    r.infoValue1 = in.U16();
    r.infoValue2 = in.U16();
    // infoValue2 ends at 28, so this skips bytes 28 and 29, which survive in the raw copy.
    in.Seek(30);
    r.infoValue3 = in.U8();
    in.Seek(32);
    r.energyCost = in.U16();
    in.Seek(35);
    r.casterEffect = in.U8();
    r.targetEffect = in.U8();
    in.Seek(40);
    r.trailColour = in.U32();
    return r;
}
