#pragma once
// One of the account's three character slots on the select screen, as the character list fills it.
#include <cstdint>

#include "world/CharacterRecord.h"

struct CharacterSlot {
    CharacterRecord record;
    uint8_t slotNumber = 0;       // slot index + 1; 0 empty
    char serverAddress[16] = {};  // the game server's dotted address, always terminated
    uint16_t port = 0;
    uint16_t map = 0;             // 1..4
};
