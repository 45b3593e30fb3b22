#pragma once
// Kind 6: an empty named anchor in an effect's tree; it evaluates its keys and draws nothing.
#include <string>

#include "effects/ews/CEwsDummyKey.h"
#include "effects/ews/CEwsKeyedElement.h"

class CEwsDummyElement : public CEwsKeyedElement<CEwsDummyKey> {
public:
    CEwsDummyElement(const std::string& name, uint32_t frames) : CEwsKeyedElement(name, kEwsDummy, frames) {}
    void Save(CEwsChunk& chunk, CEwsResourcePool& pool) override;
    bool Load(CEwsChunk& chunk, CEwsResourcePool& pool) override;
};
