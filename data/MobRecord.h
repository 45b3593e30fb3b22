#pragma once
// One monster kind (mob.tbl of table_client2); index = kind - 1.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

struct MobRecord {
    static constexpr size_t kSize = 160;

    std::string name;                    // at 2, at most 26 bytes
    int32_t maxHp = 0;                   // at 28
    uint16_t meshNumber = 0;             // at 32; 1-based, CResourceCache::GetMobMesh
    std::array<uint16_t, 10> motions{};  // at 36; 1-based mob_ani.tbl motions of motion slots 2..11 ([slot - 2]; slot 3 is unused)
    uint16_t textureNumber = 0;          // at 56; 1-based, in the monster texture archive
    uint8_t walkSpeed = 0;               // at 76; seconds per tile = 400 / (speed x 20)
    uint8_t runSpeed = 0;                // at 77
    uint16_t labelHeight = 0;            // at 148
    // The record as stored: the bytes no field names are read by offset and carried unchanged.
    std::array<uint8_t, kSize> bytes{};

    // The motion of a slot 2..11; 0 outside.
    uint16_t Motion(int slot) const;

    // Reads one record from its kSize bytes.
    static MobRecord Parse(const uint8_t* record);
};
