#pragma once
// Kind 3: a model resource drawn with a keyed colour and alpha, placed by its model's bones.
#include <cstdint>
#include <string>

#include "effects/ews/CEwsKeyedElement.h"
#include "effects/ews/CEwsMeshKey.h"

class CEwsModelRes;

class CEwsMeshElement : public CEwsKeyedElement<CEwsMeshKey> {
public:
    CEwsMeshElement(const std::string& name, uint32_t frames) : CEwsKeyedElement(name, kEwsMesh, frames) {}
    void Save(CEwsChunk& chunk, CEwsResourcePool& pool) override;
    bool Load(CEwsChunk& chunk, CEwsResourcePool& pool) override;
    // The model in the frame's colour and alpha; the parent matrix is not applied.
    void Evaluate(CFxBatch* batch, uint16_t frame, const CMatrix4* parent) override;

    CEwsModelRes* model = nullptr;   // pool-owned; null when the pool has no model of the name
};
