#pragma once
// The key of a model drawn by a mesh element: its colour and alpha.
#include <cstdint>

#include "effects/ews/CEwsKey.h"

class CEwsMeshKey : public CEwsKey {
public:
    CEwsMeshKey() : CEwsKey(3) {}
    void Save(CEwsChunk& chunk, CEwsResourcePool& pool) const override;
    void Load(CEwsChunk& chunk, CEwsResourcePool& pool) override;

    float vector1[3] = {0, 0, 0};   // the three vectors are carried, not drawn
    float vector2[3] = {0, 0, 0};
    float vector3[3] = {1, 1, 1};
    float alpha = 1;
    float colour[3] = {1, 1, 1};    // red, green, blue
};
