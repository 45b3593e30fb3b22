/*
 * Plays a single billboard sequence at the position set before Draw; Load fills it, turning frame
 * 0 into file number 01, since the files count from 1.
 */
#include "effects/CLevelUpEffect.h"

#include <cstdio>

#include "effects/BillboardSequence.h"

bool CLevelUpEffect::Load() {
    billboard_sequence::Load(billboard, kHalfWidth, kHalfHeight, kFrames, [](int k) {
        char path[128];
        std::snprintf(path, sizeof path, "save3/SEffect/LevelUP/bmp/ef02_lv01_%02d.bmp", k + 1);
        return std::string(path);
    });
    return true;
}

void CLevelUpEffect::Draw(int frame) { billboard_sequence::Draw(billboard, position, frame, kPull); }
