#pragma once
// The game side's answers to the item requests of the inventory: moves inside the bag, putting on
// and taking off, discards and uses, applied to the placed character's record as a server would.
#include <cstdint>
#include <vector>

#include "world/CharacterRecord.h"

class ItemAnswers {
public:
    static constexpr uint16_t kMove = 0x721, kBagSlots = 0x71f, kExchange = 0x723, kDiscard = 0x720, kUse = 0x722;
    static constexpr uint16_t kFirstEquip = 0x4b1, kLastEquip = 0x4b9;

    static bool Handles(uint16_t type);
    // The answers to one request (type first); `record` changes as the request asks when it may.
    static std::vector<std::vector<uint8_t>> Answer(const std::vector<uint8_t>& request, CharacterRecord& record);
};
