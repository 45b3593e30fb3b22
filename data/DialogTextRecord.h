#pragma once
// The text of one dialog page (dialog_text.tbl).
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

struct DialogTextRecord {
    static constexpr size_t kSize = 300;

    std::string text;  // at 0, at most 300 bytes
    // The record as stored: the bytes no field names are read by offset and carried unchanged.
    std::array<uint8_t, kSize> bytes{};

    // Reads one record from its kSize bytes.
    static DialogTextRecord Parse(const uint8_t* record);
};
