#pragma once
// The key of a camera-facing quad: texture, offset, size and blending.
#include <cstdint>

#include "effects/ews/CEwsKey.h"

class CEwsTextureRes;

class CEwsBillboardKey : public CEwsKey {
public:
    CEwsBillboardKey() : CEwsKey(2) {}
    void Save(CEwsChunk& chunk, CEwsResourcePool& pool) const override;
    void Load(CEwsChunk& chunk, CEwsResourcePool& pool) override;

    CEwsTextureRes* texture = nullptr;   // pool-owned; written by name
    float offset[3] = {0, 0, 0};         // from the parent matrix
    uint32_t spare1 = 0;
    int32_t halfHeight = 0;
    int32_t halfWidth = 0;
    uint8_t blendMode = 0;               // 0 additive by colour, else alpha blending
    uint32_t spare2 = 0;
};
