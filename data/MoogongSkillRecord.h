#pragma once
// One martial skill (moogong_skill.tbl); index = moogong number - 1.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

struct MoogongSkillRecord {
    static constexpr size_t kSize = 44;

    std::string name;          // at 0, at most 20 bytes
    uint8_t type = 0;          // at 20; 7 weapon skill, 8..14 stance skills, 15 and above special attacks
    uint8_t minLevel = 0;      // at 21; lowest character level that may learn it
    uint8_t iconNumber = 0;    // at 22; in the skill icon bank
    uint8_t weaponType = 0;    // at 23; 0 any; compared with the item record's weapon type
    uint16_t infoValue1 = 0;   // at 24; shown by the information box
    uint16_t infoValue2 = 0;   // at 26; shown by the information box
    uint8_t infoValue3 = 0;    // at 30; shown by the information box
    uint16_t energyCost = 0;   // at 32; used only while the character's inner energy is above it
    uint8_t casterEffect = 0;  // at 35; effect number started on the user, 0 none
    uint8_t targetEffect = 0;  // at 36; effect number started at the target's tile, 0 none
    uint32_t trailColour = 0;  // at 40; weapon-trail colour while the skill is used
    // The record as stored: the bytes no field names are read by offset and carried unchanged.
    std::array<uint8_t, kSize> bytes{};

    // Reads one record from its kSize bytes.
    static MoogongSkillRecord Parse(const uint8_t* record);
};
