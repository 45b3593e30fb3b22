#pragma once
// What the loopback game side answers for the status window and the death dialog: a raised stat
// (0x724) with the character's new values, and the revival request (0x5DD) with the reset 0x5DC
// that stands the player up where it fell with full health.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "world/CharacterRecord.h"

class StatusAnswers {
public:
    using Packets = std::vector<std::vector<uint8_t>>;
    static constexpr uint16_t kRaise = 0x724, kRevive = 0x5DD, kReset = 0x5DC;

    // The placed character's values and tile.
    void Place(const CharacterRecord& record, uint16_t x, uint16_t z);
    // The answers to a request of these two types; nothing for any other type.
    std::optional<Packets> Answer(const std::vector<uint8_t>& request);

    std::array<int16_t, 5> stats{};
    uint16_t freePoints = 0;
    int32_t hpMax = 0;
    uint16_t tileX = 0, tileZ = 0;
};
