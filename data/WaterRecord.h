#pragma once
// One water kind (water.tbl); index = the cell's water kind - 1.
#include <array>
#include <cstddef>
#include <cstdint>

struct WaterRecord {
    static constexpr size_t kSize = 680;

    int16_t surfaceHeight = 0;  // at 674; added to the tile's height
    uint16_t waveRow = 0;       // at 676; 0..9, the wave amplitude
    uint16_t swayFactor = 0;    // at 678; a corner's wave sum times this moves the corner in x and z
    // The record as stored: the bytes no field names are read by offset and carried unchanged.
    std::array<uint8_t, kSize> bytes{};

    // Reads one record from its kSize bytes.
    static WaterRecord Parse(const uint8_t* record);
};
