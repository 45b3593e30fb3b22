/*
 * Keeps owner nodes in a std::list, so a pointer from Add or a find stays valid until that very
 * node is erased. An owner may be added twice; Find then returns the older node.
 */
#include "effects/CHSEffectOwnerList.h"

CHSEffectOwnerNode* CHSEffectOwnerList::Add(uint16_t owner, CHSEffectInstance* instance) {
    m_nodes.push_back(CHSEffectOwnerNode{owner, instance});
    return &m_nodes.back();
}

CHSEffectOwnerNode* CHSEffectOwnerList::Find(uint16_t owner) {
    for (auto& n : m_nodes)
        if (n.ownerId == owner) return &n;
    return nullptr;
}

CHSEffectOwnerNode* CHSEffectOwnerList::FindByInstance(const CHSEffectInstance* instance) {
    for (auto& n : m_nodes)
        if (n.instance == instance) return &n;
    return nullptr;
}

void CHSEffectOwnerList::Remove(const CHSEffectOwnerNode* node) {
    // Compares addresses only, so null or a stale pointer is never dereferenced.
    for (auto it = m_nodes.begin(); it != m_nodes.end(); ++it)
        if (&*it == node) {
            m_nodes.erase(it);
            return;
        }
}
