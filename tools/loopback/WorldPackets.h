#pragma once
// The server's packets that show and move world objects, as whole payloads with their type first:
// other players (0x3EB, 0x44E), monsters (0x578, 0x57C), npcs (0x514) and ground items (0x6A4). Tests,
// fuzz corpora and the loopback server build them here.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/ItemSlot.h"

struct CharacterAppearFields {
    uint16_t id = 0;
    uint8_t kind = 1;
    uint16_t x = 0, z = 0;
    std::string name;                      // cut to 14 bytes
    std::array<ItemSlot, 6> equipment{};   // slots 1..6
    std::array<uint8_t, 6> tint{};
    uint8_t direction = 1, pkMode = 0;
    int32_t pkValue = 0, fame = 0;
    uint8_t combatMode = 0;
    uint16_t action = 1;
    uint8_t moveMode = 1, slot = 0;
    uint16_t skill = 0;
    uint8_t stance = 0;
    std::string guildName;                 // the raw 14 bytes of the field
    uint8_t guildRank = 0;
};

std::vector<uint8_t> CharacterAppearPacket(const CharacterAppearFields& f);                  // 206 bytes
std::vector<uint8_t> CharacterMovePacket(uint16_t id, uint16_t x, uint16_t z, uint8_t mode);   // 9 bytes
std::vector<uint8_t> MonsterAppearPacket(uint16_t id, uint8_t kind, uint16_t x, uint16_t z, int32_t hp,
                                         uint8_t direction);                                  // 14 bytes
// One step of a monster to a neighbouring tile (0x57C), the tile named twice as the server sends it.
std::vector<uint8_t> MonsterStepPacket(uint16_t id, uint16_t x, uint16_t z, uint8_t kind);   // 13 bytes
std::vector<uint8_t> NpcAppearPacket(uint16_t id, uint8_t kind, uint16_t x, uint16_t z, uint8_t direction,
                                     const std::string& name);                                // 30 bytes
std::vector<uint8_t> GroundItemAppearPacket(uint16_t groundId, uint16_t x, uint16_t z, const ItemSlot& item);  // 32
