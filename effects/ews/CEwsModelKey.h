#pragma once
// The key of an effect node: where the referenced effect stands and which of its frames it shows.
#include <cstdint>

#include "effects/ews/CEwsKey.h"

class CEwsModelKey : public CEwsKey {
public:
    CEwsModelKey() : CEwsKey(0) {}
    void Save(CEwsChunk& chunk, CEwsResourcePool& pool) const override;
    void Load(CEwsChunk& chunk, CEwsResourcePool& pool) override;

    float position[3] = {0, 0, 0};
    float rotation[3] = {0, 0, 0};   // radians about X, Y, Z
    float scale = 1;                 // carried, not applied
    uint16_t subFrame = 0;           // frame of the referenced effect at this key
    uint8_t spare = 0;
};
