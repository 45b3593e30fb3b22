#pragma once
// Kind 5: a fading ribbon left behind a moving point, advanced once per effect frame.
#include <cstdint>
#include <string>
#include <vector>

#include "effects/ews/CEwsKeyedElement.h"
#include "effects/ews/CEwsTrailKey.h"

class CEwsTextureRes;
class CFxRibbon;

class CEwsTrailElement : public CEwsKeyedElement<CEwsTrailKey> {
public:
    CEwsTrailElement(const std::string& name, uint32_t frames) : CEwsKeyedElement(name, kEwsTrail, frames) {}
    void Save(CEwsChunk& chunk, CEwsResourcePool& pool) override;
    bool Load(CEwsChunk& chunk, CEwsResourcePool& pool) override;
    // Configures the ribbon, advances it once per new frame and draws it.
    void Evaluate(CFxBatch* batch, uint16_t frame, const CMatrix4* parent) override;
    void ConfigureRibbon();
    void SetHistoryLength(uint32_t n);
    void PushHistory(const CMatrix4& matrix);

    CEwsTextureRes* texture = nullptr;   // pool-owned
    uint8_t segments = 5;                // handed to the ribbon at every evaluation
    std::vector<CMatrix4> history;       // kept by the history operations, not drawn
    uint8_t historyReset = 1;
    uint16_t lastPointFrame = 0;         // frame of the ribbon's last advance
    CFxRibbon* ribbon = nullptr;         // not owned; given by the container or a node
};
