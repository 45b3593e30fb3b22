/*
 * Plays a billboard whose sets of frames lie end to end in one sequence, at the position set
 * beforehand.
 */
#include "effects/CHoSinEffect.h"

#include <cstdio>

#include "effects/BillboardSequence.h"

bool CHoSinEffect::Load() {
    billboard_sequence::Load(billboard, kHalfWidth, kHalfHeight, kFrames, [](int k) {
        char path[128];
        // With 20 frames a set, k 23 would name hosin02_04, as files count from 1.
        std::snprintf(path, sizeof path, "save3/SEffect/HoSin/bmp2/ef07_hosin%02d_%02d.bmp", k / kFramesPerSet + 1, k % kFramesPerSet + 1);
        return std::string(path);
    });
    return true;
}

void CHoSinEffect::Draw(uint8_t set, int frame) {
    if (set >= kSets || frame < 0) return;
    billboard_sequence::Draw(billboard, position, set * kFramesPerSet + frame, kPull);
}
