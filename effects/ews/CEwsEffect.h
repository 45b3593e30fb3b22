#pragma once
// A named, ordered set of effect elements joined into trees by parent and child links: an effect
// (kind 0), a scene of effect nodes (kind 1) or a running instance (kind 2).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/CMatrix4.h"

class CEwsChunk;
class CEwsElement;
class CEwsResourcePool;
class CFxBatch;

enum EwsContainerKind : uint32_t { kEwsEffectKind = 0, kEwsSceneKind = 1, kEwsInstanceKind = 2 };

class CEwsEffect {
public:
    // Containers hold at most this many elements in a script: the count is one byte.
    static constexpr size_t kMaxSavedElements = 255;

    CEwsEffect(const std::string& name, uint32_t kind);
    virtual ~CEwsEffect();
    CEwsEffect(const CEwsEffect&) = delete;
    CEwsEffect& operator=(const CEwsEffect&) = delete;

    // Evaluates every root element in list order.
    virtual void UpdateRoots(CFxBatch* batch, uint16_t frame, const CMatrix4* parent);
    virtual void Save(CEwsChunk& chunk, CEwsResourcePool& pool);
    // The body of an effect or scene chunk; false (the file is refused) for a short or inconsistent body.
    virtual bool Load(CEwsChunk& chunk, CEwsResourcePool& pool);

    // Kinds 0 to 5 make their element, any other value a dummy; the parent is not used.
    CEwsElement* AddElement(uint32_t kind, const std::string& name, CEwsElement* parent, uint32_t frames);
    int32_t IndexOf(const std::string& name) const;
    CEwsElement* FindElement(const std::string& name) const;
    CEwsElement* FindByKind(uint32_t kind) const;
    bool LinkChild(const std::string& parent, const std::string& child, const std::string& attachment);
    bool Unlink(const std::string& name);
    bool RemoveElement(const std::string& name);   // with its whole subtree
    // Particle systems for the particle elements and ribbons for the trail elements that have none,
    // and the nodes' private ones; ReleaseResources destroys them (a second call is harmless).
    void CreateResources();
    void ReleaseResources();

    uint32_t Kind() const { return m_kind; }
    const std::string& Name() const { return m_name; }
    const std::vector<std::unique_ptr<CEwsElement>>& Elements() const { return m_elements; }

private:
    void RemoveSubtree(CEwsElement* element);
    static void ReleaseElementResources(CEwsElement* element);

    uint32_t m_kind;
    std::string m_name;
    std::vector<std::unique_ptr<CEwsElement>> m_elements;
};
