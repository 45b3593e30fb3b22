#pragma once
// One character kind 1..6 (char.tbl); index = kind - 1.
#include <array>
#include <cstddef>
#include <cstdint>

struct CharRecord {
    static constexpr size_t kSize = 2048;

    uint8_t meshNumber = 0;                  // at 0; 1-based, CResourceCache::GetCharMesh
    uint16_t defaultPart5 = 0;               // at 2; 1-based weapon.tbl model of body part 5 while equipment slot 5 is empty
    uint16_t labelHeight = 0;                // at 6; how far the name line stands above the body's root
    uint16_t bodyTexture = 0;                // at 8; 1-based texture of body part 0 in the character texture archive
    std::array<uint16_t, 4> defaultParts{};  // at 10; 1-based weapon.tbl models of body parts 1..4 while their slots are empty
    std::array<uint16_t, 1000> motions{};    // at 46; 1-based char_ani.tbl motions: [100 x weapon style + motion slot]
    // The record as stored: the bytes no field names are read by offset and carried unchanged.
    std::array<uint8_t, kSize> bytes{};

    // The motion of a slot 0..99 for a weapon style 0..9; 0 outside.
    uint16_t Motion(int style, int slot) const;

    // Reads one record from its kSize bytes.
    static CharRecord Parse(const uint8_t* record);
};
