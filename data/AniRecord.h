#pragma once
// One motion of char_ani.tbl, npc_ani.tbl or mob_ani.tbl.
#include <array>
#include <cstddef>
#include <cstdint>

struct AniRecord {
    static constexpr size_t kSize = 62;

    uint16_t lastFrame = 0;                   // at 0; the motion loops or ends when the frame counter passes it
    std::array<uint16_t, 10> hitFrames{};     // at 2; frame + 1 at which the attacked character reacts; 0 ends the list
    std::array<uint16_t, 10> soundFrames{};   // at 22; frame + 1 at which a sound plays; 0 ends the list
    std::array<uint16_t, 10> soundNumbers{};  // at 42; the sound of each sound frame; 0 plays nothing
    // The record as stored: the bytes no field names are read by offset and carried unchanged.
    std::array<uint8_t, kSize> bytes{};

    // Reads one record from its kSize bytes.
    static AniRecord Parse(const uint8_t* record);
};
