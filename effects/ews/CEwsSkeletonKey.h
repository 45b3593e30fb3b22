#pragma once
// The key of a skeleton: the motion and motion frame that pose its bones.
#include <cstdint>

#include "effects/ews/CEwsKey.h"

class CEwsMotionRes;

class CEwsSkeletonKey : public CEwsKey {
public:
    CEwsSkeletonKey() : CEwsKey(1) {}
    void Save(CEwsChunk& chunk, CEwsResourcePool& pool) const override;
    void Load(CEwsChunk& chunk, CEwsResourcePool& pool) override;

    CEwsMotionRes* motion = nullptr;   // pool-owned; written by name
    int32_t motionFrame = 0;
};
