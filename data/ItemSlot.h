#pragma once
// One item instance, 24 bytes, the same in the character record and on the wire.
#include <array>
#include <cstddef>
#include <cstdint>

class ByteReader;
class ByteWriter;

struct ItemSlot {
    static constexpr size_t kSize = 24;
    static constexpr uint16_t kMoneyId = 10001;   // the count is the amount

    uint16_t itemId = 0;                    // 1-based item.tbl id, 0 empty
    uint16_t durability = 0;
    uint32_t count = 0;
    std::array<uint8_t, 4> optionType{};    // 1..18, 0 none
    std::array<uint8_t, 4> optionLevel{};   // 1..20; 0 and 0xFF empty
    std::array<uint8_t, 5> upgradeCount{};  // [j] belongs to option slot j, [4] is a fifth counter
    std::array<uint8_t, 3> reserved{};      // zero

    bool operator==(const ItemSlot&) const = default;

    // Reads 24 bytes; a short input fails the reader and gives an empty slot.
    static ItemSlot Read(ByteReader& in);
    void Write(ByteWriter& out) const;
};
