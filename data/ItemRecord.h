#pragma once
// One item definition (item.tbl), found by its id.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

struct ItemRecord {
    static constexpr size_t kSize = 164;

    uint16_t id = 0;                         // at 0; 1-based, the ItemSlot item id
    uint8_t kind = 0;                        // at 2; 2..9 equipment; 8 and 9 multiply requirement 1's option additions; 14 usable
    uint16_t groundModel = 0;                // at 4; 1-based, CResourceCache::GetItemMesh
    uint16_t textureNumber = 0;              // at 6; 1-based, in the item texture archive; bit 15 drawn alpha-tested
    uint16_t iconNumber = 0;                 // at 8; in the item icon bank
    std::array<uint16_t, 6> weaponModels{};  // at 14; 1-based weapon.tbl model carried by a character of kind k ([k - 1])
    std::array<uint16_t, 4> sounds{};        // at 26; sound numbers of the item as a weapon
    std::string name;                        // at 34, at most 21 bytes
    uint8_t weaponType = 0;                  // at 55; compared with a martial skill's weapon type
    uint16_t maxDurability = 0;              // at 58; base maximum durability
    std::array<uint32_t, 2> prices{};        // at 60
    uint32_t stackLimit = 0;                 // at 68; 1 one per slot, 2 or more stacks merge, 0 only the slot the server chose
    uint8_t schoolRequirement = 0;           // at 77; byte 77
    uint8_t classRequirement = 0;            // at 78; byte 78, compared with byte 1 of the character record
    std::array<uint16_t, 6> requirements{};  // at 82; base requirements 1..6
    std::array<uint8_t, 3> effectKinds{};    // at 94; 5 maximum life, 6 maximum inner energy, 11 maximum stamina
    std::array<uint16_t, 3> effectValues{};  // at 98; [0] is also a book's skill, a use kind's map, an upgrade stone's mode
    std::array<uint16_t, 18> attributes{};   // at 122; the item's own value of attribute t ([t - 1]); [0] is also the use kind
    // The record as stored: the bytes no field names are read by offset and carried unchanged.
    std::array<uint8_t, kSize> bytes{};

    // Reads one record from its kSize bytes.
    static ItemRecord Parse(const uint8_t* record);
};
