#pragma once
// How far upgrading takes one option type in one upgrade class (item_upgrade.tbl).
#include <array>
#include <cstddef>
#include <cstdint>

struct ItemUpgradeRecord {
    static constexpr size_t kSize = 23;

    uint8_t optionType = 0;                // at 0; 1..18
    uint8_t upgradeClass = 0;              // at 1; 1..8
    uint8_t maxLevel = 0;                  // at 2; the highest option level upgrading reaches
    uint8_t addRate = 0;                   // at 3; rate of adding the option
    std::array<uint8_t, 19> raiseRates{};  // at 4; rate of raising the option, by upgrade count
    // The record as stored: the bytes no field names are read by offset and carried unchanged.
    std::array<uint8_t, kSize> bytes{};

    // Reads one record from its kSize bytes.
    static ItemUpgradeRecord Parse(const uint8_t* record);
};
