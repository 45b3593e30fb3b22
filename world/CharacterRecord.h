#pragma once
// Stand-in until the character base lands: the fields of the 1944-byte character record that the
// select scene reads. Replaced by the full record.
#include <array>
#include <cstddef>
#include <cstdint>

#include "data/ItemSlot.h"
#include "platform/ByteReader.h"

struct CharacterRecord {
    static constexpr size_t kSize = 1944;

    uint8_t kind = 0;
    uint8_t bodyType = 0;
    uint8_t school = 0;
    std::array<char, 14> name{};
    uint8_t level = 0;
    int32_t fame = 0;
    int32_t hpMax = 0;
    int16_t energyMax = 0;
    int16_t staminaMax = 0;
    std::array<uint8_t, 6> tint{};
    std::array<ItemSlot, 10> equipment{};

    static CharacterRecord Parse(ByteReader& in) {
        const size_t start = in.Position();
        CharacterRecord r;
        r.kind = in.U8();
        r.bodyType = in.U8();
        r.school = in.U8();
        in.Bytes(r.name.data(), r.name.size());
        in.Seek(start + 47);
        r.level = in.U8();
        in.Seek(start + 56);
        r.fame = in.I32();
        in.Seek(start + 76);
        r.hpMax = in.I32();
        in.Seek(start + 82);
        r.energyMax = in.I16();
        in.Seek(start + 88);
        r.staminaMax = in.I16();
        in.Seek(start + 142);
        in.Bytes(r.tint.data(), r.tint.size());
        for (ItemSlot& s : r.equipment) s = ItemSlot::Read(in);
        in.Seek(start + kSize);
        return r;
    }
};
