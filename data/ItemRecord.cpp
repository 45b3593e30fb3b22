/*
 * Decodes an item definition in ascending offset order beside a raw copy. Seeks jump the bytes no
 * field names; between seeks each read starts where the last one ended.
 */
#include "data/ItemRecord.h"

#include <cstring>

#include "platform/ByteReader.h"

ItemRecord ItemRecord::Parse(const uint8_t* record) {
    ItemRecord r;
    std::memcpy(r.bytes.data(), record, kSize);
    ByteReader in(record, kSize);
    r.id = in.U16();
    r.kind = in.U8();
    in.Seek(4);
    r.groundModel = in.U16();
    r.textureNumber = in.U16();
    r.iconNumber = in.U16();
    in.Seek(14);
    for (auto& v : r.weaponModels) v = in.U16();
    for (auto& v : r.sounds) v = in.U16();
    r.name = in.FixedString(21);
    r.weaponType = in.U8();
    // The name fills 34 to 54 and the weapon type 55, leaving two unnamed bytes before the
    // durability.
    in.Seek(58);
    r.maxDurability = in.U16();
    for (auto& v : r.prices) v = in.U32();
    r.stackLimit = in.U32();
    in.Seek(77);
    r.schoolRequirement = in.U8();
    r.classRequirement = in.U8();
    in.Seek(82);
    for (auto& v : r.requirements) v = in.U16();
    for (auto& v : r.effectKinds) v = in.U8();
    in.Seek(98);
    for (auto& v : r.effectValues) v = in.U16();
    in.Seek(122);
    for (auto& v : r.attributes) v = in.U16();
    return r;
}
