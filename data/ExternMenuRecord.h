#pragma once
// The art of one group of the character-select stage (extern_menu.tbl).
#include <array>
#include <cstddef>
#include <cstdint>

struct ExternMenuRecord {
    static constexpr size_t kSize = 11;

    uint8_t groupNumber = 0;            // at 0; 1-based group in "save\extern_menu\extern_menu.obj"
    uint8_t frameCount = 0;             // at 1; animation frames n of the group
    std::array<uint8_t, 9> textures{};  // at 2; 1-based textures in "save\extern_menu\extern_menu.tex": frame f = 1..n is [f - 1]; record 0 uses [0] for a pedestal, [1] for the selected, occupied one
    // The record as stored: the bytes no field names are read by offset and carried unchanged.
    std::array<uint8_t, kSize> bytes{};

    // Reads one record from its kSize bytes.
    static ExternMenuRecord Parse(const uint8_t* record);
};
