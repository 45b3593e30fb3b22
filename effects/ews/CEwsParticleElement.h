#pragma once
// Kind 4: a particle emitter whose keys are the emitter parameters of a particle system it is given.
#include <cstdint>
#include <string>

#include "effects/ews/CEwsKeyedElement.h"
#include "effects/ews/CEwsParticleKey.h"

class CEwsTextureRes;
class CParticleSystem;

class CEwsParticleElement : public CEwsKeyedElement<CEwsParticleKey> {
public:
    CEwsParticleElement(const std::string& name, uint32_t frames) : CEwsKeyedElement(name, kEwsParticle, frames) {}
    void Save(CEwsChunk& chunk, CEwsResourcePool& pool) override;
    bool Load(CEwsChunk& chunk, CEwsResourcePool& pool) override;
    // The frame's parameters into the particle system, its update and its draw.
    void Evaluate(CFxBatch* batch, uint16_t frame, const CMatrix4* parent) override;
    void CopyKeyToSystem();   // the current key's parameters, when a system is set

    CEwsTextureRes* texture = nullptr;            // pool-owned
    CParticleSystem* particleSystem = nullptr;    // not owned; given by the container or a node
};
