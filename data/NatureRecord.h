#pragma once
// One nature kind (nature.tbl, after the file's 8-byte header); index = kind - 1.
#include <array>
#include <cstddef>
#include <cstdint>

struct NatureRecord {
    static constexpr size_t kSize = 946;

    uint16_t groupNumber = 0;                   // at 902; 1-based group in "save\nature\nature.obj"
    std::array<uint16_t, 21> objectTextures{};  // at 904; per object: bits 0..14 the 1-based texture in "save\nature\nature.tex", bit 15 alpha-tested and double-sided
    // The record as stored: the bytes no field names are read by offset and carried unchanged.
    std::array<uint8_t, kSize> bytes{};

    // Reads one record from its kSize bytes.
    static NatureRecord Parse(const uint8_t* record);
};
