#pragma once
// Kind 0, the effect node: shows an effect of the same script, moved, turned and timed by its keys.
// Scenes are trees of nodes; a child node can hang from a bone of its parent's effect.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "effects/ews/CEwsKeyedElement.h"
#include "effects/ews/CEwsModelKey.h"

class CEwsEffect;
class CEwsParticleElement;
class CEwsTrailElement;
class CFxRibbon;
class CParticleSystem;

class CEwsModelElement : public CEwsKeyedElement<CEwsModelKey> {
public:
    CEwsModelElement(const std::string& name, uint32_t frames) : CEwsKeyedElement(name, kEwsNode, frames) {}
    ~CEwsModelElement() override;   // with the private systems and ribbons still held
    void Save(CEwsChunk& chunk, CEwsResourcePool& pool) override;
    // The effect name is looked up in the pool's current script.
    bool Load(CEwsChunk& chunk, CEwsResourcePool& pool) override;

    // The referenced effect's first element of a kind; null without an effect. Kept as part of the
    // node element's interface; nothing calls it today.
    CEwsElement* FindEffectElement(uint32_t kind) const;

    // This node and its subtree at a frame under a parent matrix; frames above 300 change nothing.
    void UpdateTree(uint16_t frame, const CMatrix4* parent);
    // Draws the referenced effect at the sub-effect frame under the world matrix; the frame and
    // matrix arguments are not used.
    void Evaluate(CFxBatch* batch, uint16_t frame, const CMatrix4* parent) override;
    // One particle system per particle element and one ribbon per trail element of the effect.
    void CreatePrivateResources();
    void ReleasePrivateResources();
    // Lends the node's systems and ribbons to the effect's elements, and takes them back.
    void ApplyPrivateResources();
    void WithdrawPrivateResources();

    CEwsEffect* effect = nullptr;   // owned by the script; null when its name was not found
    uint8_t flightFlag = 0;         // the node that travels to the target
    uint16_t flightStartFrame = 0;  // instance frame from which the flight may end
    uint16_t secondFrame = 0;       // carried
    float depth = 0;
    CMatrix4 worldMatrix = kIdentityMatrix;
    int32_t subEffectFrame = 0;
    std::vector<std::pair<CEwsTrailElement*, CFxRibbon*>> ribbonAssignments;
    std::vector<std::pair<CEwsParticleElement*, CParticleSystem*>> particleAssignments;

private:
    // What the effect's elements held before the node lent them its own.
    struct Withdrawn {
        CParticleSystem* system = nullptr;
        CFxRibbon* ribbon = nullptr;
        uint16_t lastPointFrame = 0;
    };
    std::vector<Withdrawn> m_withdrawn;
};
