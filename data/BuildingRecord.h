#pragma once
// One building kind (building.tbl, after the file's 8-byte header); index = kind - 1.
#include <array>
#include <cstddef>
#include <cstdint>

struct BuildingRecord {
    static constexpr size_t kSize = 1652;

    uint16_t groupNumber = 0;                   // at 1602; 1-based group in "save\building\building.obj"
    std::array<uint16_t, 16> objectTextures{};  // at 1604; 1-based texture in "save\building\building.tex" of each object of the group
    std::array<uint8_t, 16> fadeFlags{};        // at 1636; 1: the object takes part in fading
    // The record as stored: the bytes no field names are read by offset and carried unchanged.
    std::array<uint8_t, kSize> bytes{};

    // Reads one record from its kSize bytes.
    static BuildingRecord Parse(const uint8_t* record);
};
