/*
 * Plays one of several glow sequences kept end to end in one billboard, at the position set
 * beforehand.
 */
#include "effects/CMugongEffect.h"

#include <cstdio>

#include "effects/BillboardSequence.h"

bool CMugongEffect::Load() {
    billboard_sequence::Load(billboard, kHalfWidth, kHalfHeight, kFrames, [](int k) {
        char path[128];
        std::snprintf(path, sizeof path, "save3/SEffect/Mugong/bmp/ef03_un%02d_%02d.bmp", k / kFramesPerSet + 1, k % kFramesPerSet + 1);
        return std::string(path);
    });
    return true;
}

void CMugongEffect::Draw(uint8_t set, int frame) {
    // Refuses an unknown set, such as the 0xFF that CSceneEffects passes for a bad school index.
    if (set >= kSets || frame < 0) return;
    billboard_sequence::Draw(billboard, position, set * kFramesPerSet + frame, kPull);
}
