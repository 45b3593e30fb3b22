#pragma once
// The 1944-byte character record as the login and game servers send it: kind, names, level and
// stats, pools, martial-skill slots, tints, equipment, bag and storage, look and a marked place.
// Read and written field by field; the bytes the client does not interpret travel back unchanged.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/ItemSlot.h"

class ByteReader;
class ByteWriter;

struct CharacterRecord {
    static constexpr size_t kSize = 1944;
    static constexpr int kFirstMoogongSlot = 1;
    static constexpr int kLastMoogongSlot = 17;
    static constexpr size_t kEquipmentSlots = 10;
    static constexpr size_t kBagSlots = 32;
    static constexpr size_t kStorageSlots = 32;
    static constexpr size_t kNameSize = 14, kStatusTextSize = 15, kGuildNameSize = 14;

    uint8_t kind = 0;                                // at 0; 1..6, char.tbl record kind - 1
    uint8_t bodyType = 0;                            // at 1; 1 or 2
    uint8_t school = 0;                              // at 2; 1..3
    std::array<char, kNameSize> name{};              // at 3; NUL-terminated unless all 14 bytes are used
    std::array<char, kStatusTextSize> statusText{};  // at 17; shown under the name by the status window
    std::array<char, kGuildNameSize> guildName{};    // at 32
    uint8_t guildRank = 0;                           // at 46; 0 none, 1..13 (13 master)
    uint8_t level = 0;                               // at 47
    uint32_t experience = 0;                         // at 48
    uint32_t nextLevelExperience = 0;                // at 52
    int32_t fame = 0;                                // at 56
    std::array<int16_t, 5> stats{};                  // at 60
    uint16_t freeStatPoints = 0;                     // at 70
    int32_t hp = 0;                                  // at 72; -1 once the dying animation has ended
    int32_t hpMax = 0;                               // at 76
    int16_t energy = 0;                              // at 80
    int16_t energyMax = 0;                           // at 82
    uint16_t unused84 = 0;                           // at 84
    int16_t stamina = 0;                             // at 86
    int16_t staminaMax = 0;                          // at 88
    uint16_t unused90 = 0;                           // at 90
    int32_t pkValue = 0;                             // at 92
    uint8_t gmFlag = 0;                              // at 96
    uint8_t unused97 = 0;                            // at 97
    int16_t chatBan = 0;                             // at 98
    uint8_t activeMoogongSlot = 0;                   // at 100; 1..17, 0 none
    uint8_t stanceMoogongSlot = 0;                   // at 101; 1..17, 0 none
    // at 102 + 2k: the skill of slot k = 1..17; entry 0 (offset 102) is no slot and is carried as it came
    std::array<uint16_t, kLastMoogongSlot + 1> moogong{};
    uint16_t creationTileX = 0;                      // at 138
    uint16_t creationTileZ = 0;                      // at 140
    std::array<uint8_t, 6> tint{};                   // at 142; palette row of body parts 0..5, 0 none
    std::array<ItemSlot, kEquipmentSlots> equipment{};   // at 148; slots 1..6 show on the body
    std::array<ItemSlot, kBagSlots> bag{};           // at 388
    std::array<ItemSlot, kStorageSlots> storage{};   // at 1156
    std::array<uint16_t, 6> look{};                  // at 1924; model numbers of parts 0..5 as last derived
    uint8_t markedMap = 0;                           // at 1936; 1..4, 0 none
    uint8_t unused1937 = 0;                          // at 1937
    uint16_t markedX = 0;                            // at 1938
    uint16_t markedZ = 0;                            // at 1940
    std::array<uint8_t, 2> unused1942{};             // at 1942

    bool operator==(const CharacterRecord&) const = default;

    // Reads kSize bytes; a short input fails the reader and gives a zeroed record.
    static CharacterRecord Parse(ByteReader& in);
    // Appends exactly kSize bytes.
    void Serialize(ByteWriter& out) const;

    // The texts, each read at most to its field's width.
    std::string Name() const { return Text(name.data(), name.size()); }
    std::string StatusText() const { return Text(statusText.data(), statusText.size()); }
    std::string GuildName() const { return Text(guildName.data(), guildName.size()); }
    // Stores a text cut to its field's width and padded with NULs.
    void SetName(const std::string& text) { SetText(name.data(), name.size(), text); }
    void SetGuildName(const std::string& text) { SetText(guildName.data(), guildName.size(), text); }

    // The skill number held by martial-skill slot 1..17; 0 for any other slot byte.
    uint16_t MoogongAt(int slot) const;

private:
    static std::string Text(const char* field, size_t width);
    static void SetText(char* field, size_t width, const std::string& text);
};

// The kind of a school 1..3 and body type 1..2, and the school a kind 1..6 belongs to (0 outside).
uint8_t CharacterKindOf(uint8_t school, uint8_t bodyType);
uint8_t SchoolOfKind(uint8_t kind);
