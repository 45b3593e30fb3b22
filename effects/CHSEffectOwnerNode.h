#pragma once
// One owner whose aura follows it: the owner's id and the very instance it was added for, so the
// engine moves that aura and no other effect of the same owner.
#include <cstdint>

class CHSEffectInstance;

struct CHSEffectOwnerNode {
    uint16_t ownerId = 0;
    CHSEffectInstance* instance = nullptr;   // not owned; the engine drops the node when it goes
};
