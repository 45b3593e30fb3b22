#pragma once
// The game side's answers to the item requests of the inventory: moves inside the bag, putting on
// and taking off, discards and uses, applied to the placed character's record as a server would.
#include <array>
#include <cstdint>
#include <vector>

#include "world/CharacterRecord.h"

struct ItemRecord;

class ItemAnswers {
public:
    static constexpr uint16_t kMove = 0x721, kBagSlots = 0x71f, kExchange = 0x723, kDiscard = 0x720, kUse = 0x722;
    static constexpr uint16_t kFirstEquip = 0x4b1, kLastEquip = 0x4b9;

    static bool Handles(uint16_t type);
    // The answers to one request (type first); `record` changes as the request asks when it may.
    static std::vector<std::vector<uint8_t>> Answer(const std::vector<uint8_t>& request, CharacterRecord& record);

    // The sample item table's record of an item id; none for an id it lacks.
    static const ItemRecord* Record(uint16_t itemId);
    // Attribute t (1..18) of an item: a fixed item's own value (an id above 20000 as a signed 16-bit
    // number, a worn kind), else the value of its first option slot of the type; 0 without one.
    static uint16_t Attribute(const ItemSlot& item, uint8_t type);
    // Price value 0 or 1: the record's price and the price additions of its options.
    static uint32_t PriceValue(const ItemSlot& item, uint8_t which);
    // The record's maximum durability raised by attribute 7.
    static uint16_t MaxDurability(const ItemSlot& item);
    // Stores an item as the server does: a stackable item (money among them) joins the first stack of
    // its id, anything else takes the first empty slot. The 1-based slot taken, 0 when there is no room.
    static uint8_t PutInBag(std::array<ItemSlot, CharacterRecord::kBagSlots>& bag, const ItemSlot& item);
    // 0x71f (or another answer of its shape) with the listed bag slots as they now are; an empty list still
    // ends the client's wait.
    static std::vector<uint8_t> BagSlots(const CharacterRecord& record, const std::vector<uint8_t>& slots,
                                         uint16_t type = kBagSlots);
};
