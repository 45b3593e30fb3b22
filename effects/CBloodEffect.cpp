/*
 * Loads the blood frames from bitmaps numbered from 01, so frame 0 is file 01; loading reports
 * success even when an image is missing.
 */
#include "effects/CBloodEffect.h"

#include <cstdio>

#include "effects/BillboardSequence.h"

bool CBloodEffect::Load() {
    billboard_sequence::Load(billboard, kHalfWidth, kHalfHeight, kFrames, [](int k) {
        char path[128];
        std::snprintf(path, sizeof path, "save3/SEffect/Blood/bmp/ef01_bl01_%02d.bmp", k + 1);
        return std::string(path);
    });
    return true;
}

void CBloodEffect::Draw(int frame) { billboard_sequence::Draw(billboard, position, frame, kPull); }
