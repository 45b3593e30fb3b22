#pragma once
// One visible weapon or worn-part model (weapon.tbl); index = weapon number - 1.
#include <array>
#include <cstddef>
#include <cstdint>

struct WeaponRecord {
    static constexpr size_t kSize = 8;

    uint16_t meshNumber = 0;     // at 0; 1-based, CResourceCache::GetWeaponMesh
    uint16_t textureNumber = 0;  // at 2; 1-based, in the character and weapon texture archive
    uint16_t trailLength = 0;    // at 4
    uint8_t trailSide = 0;       // at 6; 2: the trail runs along +X, other values along -Y
    // The record as stored: the bytes no field names are read by offset and carried unchanged.
    std::array<uint8_t, kSize> bytes{};

    // Reads one record from its kSize bytes.
    static WeaponRecord Parse(const uint8_t* record);
};
