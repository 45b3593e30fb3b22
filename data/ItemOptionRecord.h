#pragma once
// One option type at one level (item_option.tbl).
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

struct ItemOptionRecord {
    static constexpr size_t kSize = 56;

    uint8_t optionType = 0;                     // at 2; 1..18
    uint8_t level = 0;                          // at 3; 1..20
    std::string name;                           // at 4, at most 10 bytes
    uint16_t value = 0;                         // at 14; the attribute value of this option at this level
    std::array<uint16_t, 6> requirementAdds{};  // at 16; additions to requirements 1..6
    std::array<uint32_t, 2> priceAdds{};        // at 28; additions to prices 0 and 1
    // The record as stored: the bytes no field names are read by offset and carried unchanged.
    std::array<uint8_t, kSize> bytes{};

    // Reads one record from its kSize bytes.
    static ItemOptionRecord Parse(const uint8_t* record);
};
