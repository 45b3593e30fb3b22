#pragma once
// One dialog page of a non-player character (dialog.tbl); index = page - 1.
#include <array>
#include <cstddef>
#include <cstdint>

struct DialogRecord {
    static constexpr size_t kSize = 76;

    uint8_t buttonCount = 0;                 // at 44; at most 5
    std::array<uint16_t, 5> buttonLabels{};  // at 46; 1-based dialog_button.tbl labels
    // The record as stored: the bytes no field names are read by offset and carried unchanged.
    std::array<uint8_t, kSize> bytes{};

    // Reads one record from its kSize bytes.
    static DialogRecord Parse(const uint8_t* record);
};
