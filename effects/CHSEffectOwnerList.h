#pragma once
// The owners whose potion auras follow them, in the order they were added.
#include <cstdint>
#include <list>

#include "effects/CHSEffectOwnerNode.h"

class CHSEffectOwnerList {
public:
    void Create() { RemoveAll(); }
    // Appends a node for the owner and the aura instance it follows with.
    CHSEffectOwnerNode* Add(uint16_t owner, CHSEffectInstance* instance);
    CHSEffectOwnerNode* Find(uint16_t owner);   // the first node of that owner, or null
    CHSEffectOwnerNode* FindByInstance(const CHSEffectInstance* instance);
    // kept as part of the owner list's interface; nothing calls it today
    static uint16_t GetOwnerId(const CHSEffectOwnerNode* node) { return node ? node->ownerId : 0; }
    void Remove(const CHSEffectOwnerNode* node);   // a node not in the list is ignored
    void RemoveAll() { m_nodes.clear(); }
    void Destroy() { RemoveAll(); }   // kept as part of the owner list's interface; nothing calls it today
    uint32_t Count() const { return uint32_t(m_nodes.size()); }
    std::list<CHSEffectOwnerNode>& Nodes() { return m_nodes; }

private:
    std::list<CHSEffectOwnerNode> m_nodes;
};
