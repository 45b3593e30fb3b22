#pragma once
// Kind 2: one textured quad facing the camera, anchored at its centre or the middle of an edge.
#include <cstdint>
#include <string>

#include "effects/ews/CEwsBillboardKey.h"
#include "effects/ews/CEwsKeyedElement.h"

class CEwsBillboardElement : public CEwsKeyedElement<CEwsBillboardKey> {
public:
    CEwsBillboardElement(const std::string& name, uint32_t frames) : CEwsKeyedElement(name, kEwsBillboard, frames) {}
    void Save(CEwsChunk& chunk, CEwsResourcePool& pool) override;
    bool Load(CEwsChunk& chunk, CEwsResourcePool& pool) override;
    // The quad of the frame, drawn at once; children are not evaluated.
    void Evaluate(CFxBatch* batch, uint16_t frame, const CMatrix4* parent) override;

    uint8_t anchorMode = 0;   // 0 centre, 1 left, 2 top, 3 right, 4 bottom edge
};
