#pragma once
// One non-player character kind (npc.tbl); index = kind - 1.
#include <array>
#include <cstddef>
#include <cstdint>

struct NpcRecord {
    static constexpr size_t kSize = 56;

    uint16_t meshNumber = 0;            // at 0; 1-based, CResourceCache::GetNpcMesh
    std::array<uint16_t, 4> motions{};  // at 2; 1-based npc_ani.tbl motions of motion slots 1..4 (idle, two idle gestures, walk)
    uint16_t textureNumber = 0;         // at 22; 1-based, in the npc texture archive
    uint16_t labelHeight = 0;           // at 42
    // The record as stored: the bytes no field names are read by offset and carried unchanged.
    std::array<uint8_t, kSize> bytes{};

    // Reads one record from its kSize bytes.
    static NpcRecord Parse(const uint8_t* record);
};
