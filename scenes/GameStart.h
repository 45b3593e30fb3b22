#pragma once
// What the select window's start hands to the game scene: the chosen character and the game server
// that holds it.
#include <cstdint>
#include <string>

#include "world/CharacterRecord.h"

struct GameStart {
    CharacterRecord record;
    uint8_t mapNumber = 0;           // region 1..4
    std::string gameServerAddress;   // dotted address
    uint16_t gameServerPort = 0;
};

extern GameStart StartedCharacter;
