#pragma once
// One dialog button label (dialog_button.tbl).
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

struct DialogButtonRecord {
    static constexpr size_t kSize = 20;

    std::string label;  // at 0, at most 20 bytes
    // The record as stored: the bytes no field names are read by offset and carried unchanged.
    std::array<uint8_t, kSize> bytes{};

    // Reads one record from its kSize bytes.
    static DialogButtonRecord Parse(const uint8_t* record);
};
