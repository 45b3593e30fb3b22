#pragma once
// The key of a trail: the ribbon strip direction, width and colours.
#include <cstdint>

#include "effects/ews/CEwsKey.h"

class CEwsTrailKey : public CEwsKey {
public:
    CEwsTrailKey() : CEwsKey(5) {}
    void Save(CEwsChunk& chunk, CEwsResourcePool& pool) const override;
    void Load(CEwsChunk& chunk, CEwsResourcePool& pool) override;

    float spareVector[3] = {0, 0, 0};
    float axis[3] = {0, 0, 0};          // direction of the strip width, element space
    int32_t width = 500;                // width of the newest point
    uint32_t spareWord = 100;
    uint32_t startColour = 0xFFFFFFFF;  // 0xAARRGGBB
    uint32_t endColour = 0;
};
