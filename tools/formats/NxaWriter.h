#pragma once
// Writes ".nxa" animation files: a 16-byte header, 89-byte node records and the keyed tracks.
#include <cstdint>
#include <vector>

#include "gfx/CNxaAnim.h"

struct NxaFile {
    uint32_t frameCount = 0;
    std::vector<NxaNode> nodes;
    std::vector<NxaTrack> tracks;          // each with frameCount keys (missing keys are written as 0)
};

std::vector<uint8_t> WriteNxa(const NxaFile& file);
