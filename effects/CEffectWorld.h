#pragma once
// What the effects ask of the world they play in: the local player, and the monsters and
// characters their owners and targets are. The game scene fills it in from its object lists;
// until one is set the default finds nothing.
#include <cstdint>

#include "gfx/Vector3.h"

// One actor as the effects see it.
struct EffectActor {
    float worldX = 0, worldY = 0, worldZ = 0;
    int32_t tileX = 0, tileZ = 0;
    bool down = false;      // a dead monster (action 7) or a dying character (action 4)
    bool hostile = false;   // a character the local player may attack

    static EffectActor At(const Vector3& world, const Vector3& tile, bool down) {
        EffectActor a;
        a.worldX = world.x;
        a.worldY = world.y;
        a.worldZ = world.z;
        a.tileX = int32_t(tile.x);   // tiles truncate toward zero
        a.tileZ = int32_t(tile.z);
        a.down = down;
        return a;
    }
};

class CEffectWorld {
public:
    virtual ~CEffectWorld() = default;
    virtual uint16_t LocalPlayerId() { return 0; }
    virtual bool LocalPlayerPosition(Vector3& /*world*/) { return false; }
    virtual bool FindMonster(uint16_t /*id*/, EffectActor& /*out*/) { return false; }
    // Any character, the local player's id included.
    virtual bool FindCharacter(uint16_t /*id*/, EffectActor& /*out*/) { return false; }
};
