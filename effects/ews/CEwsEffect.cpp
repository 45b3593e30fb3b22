#include "effects/ews/CEwsEffect.h"

#include <algorithm>

#include "effects/ews/CEwsBillboardElement.h"
#include "effects/ews/CEwsChunk.h"
#include "effects/ews/CEwsDummyElement.h"
#include "effects/ews/CEwsMeshElement.h"
#include "effects/ews/CEwsModelElement.h"
#include "effects/ews/CEwsParticleElement.h"
#include "effects/ews/CEwsSkeletonElement.h"
#include "effects/ews/CEwsTrailElement.h"
#include "effects/ews/EwsNames.h"
#include "effects/fx/CMemFile.h"

namespace {

constexpr uint32_t kWrittenFrameLimit = 300;   // written for the editor; the reader ignores it

std::unique_ptr<CEwsElement> MakeElement(uint32_t kind, const std::string& name, uint32_t frames) {
    switch (kind) {
    case kEwsNode: return std::make_unique<CEwsModelElement>(name, frames);
    case kEwsSkeleton: return std::make_unique<CEwsSkeletonElement>(name, frames);
    case kEwsBillboard: return std::make_unique<CEwsBillboardElement>(name, frames);
    case kEwsMesh: return std::make_unique<CEwsMeshElement>(name, frames);
    case kEwsParticle: return std::make_unique<CEwsParticleElement>(name, frames);
    case kEwsTrail: return std::make_unique<CEwsTrailElement>(name, frames);
    default: return std::make_unique<CEwsDummyElement>(name, frames);
    }
}

}  // namespace

CEwsEffect::CEwsEffect(const std::string& name, uint32_t kind) : m_kind(kind), m_name(CutEwsName(name)) {}

// Children are unlinked first so that no element points at a destroyed one while the list goes.
CEwsEffect::~CEwsEffect() {
    ReleaseResources();
    for (auto& e : m_elements) e->RemoveAllChildren();
}

CEwsElement* CEwsEffect::AddElement(uint32_t kind, const std::string& name, CEwsElement*, uint32_t frames) {
    m_elements.push_back(MakeElement(kind, name, frames));
    return m_elements.back().get();
}

int32_t CEwsEffect::IndexOf(const std::string& name) const {
    for (size_t i = 0; i < m_elements.size(); ++i)
        if (m_elements[i]->Name() == name) return int32_t(i);
    return -1;
}

CEwsElement* CEwsEffect::FindElement(const std::string& name) const {
    int32_t i = IndexOf(name);
    return i < 0 ? nullptr : m_elements[size_t(i)].get();
}

CEwsElement* CEwsEffect::FindByKind(uint32_t kind) const {
    for (const auto& e : m_elements)
        if (e->Kind() == kind) return e.get();
    return nullptr;
}

bool CEwsEffect::LinkChild(const std::string& parent, const std::string& child, const std::string& attachment) {
    CEwsElement* p = FindElement(parent);
    CEwsElement* c = FindElement(child);
    if (!p || !c) return false;
    // AddChild moves a child that has a parent and clears its attachment name on the way, which may be
    // the very string given here; it refuses links that would close a loop.
    const std::string name = attachment;
    return p->AddChild(c, name.c_str());
}

bool CEwsEffect::Unlink(const std::string& name) {
    CEwsElement* e = FindElement(name);
    if (!e || !e->Parent()) return false;
    return e->Parent()->RemoveChild(e);
}

bool CEwsEffect::RemoveElement(const std::string& name) {
    CEwsElement* e = FindElement(name);
    if (!e) return false;
    RemoveSubtree(e);
    return true;
}

// By pointer rather than by name, so that a child sharing a name with another element removes
// itself and not the other.
void CEwsEffect::RemoveSubtree(CEwsElement* element) {
    const std::vector<CEwsElement*> children = element->Children();
    for (CEwsElement* c : children) RemoveSubtree(c);
    if (element->Parent()) element->Parent()->RemoveChild(element);
    ReleaseElementResources(element);
    auto it = std::find_if(m_elements.begin(), m_elements.end(), [element](const auto& e) { return e.get() == element; });
    if (it != m_elements.end()) m_elements.erase(it);
}

void CEwsEffect::UpdateRoots(CFxBatch* batch, uint16_t frame, const CMatrix4* parent) {
    for (const auto& e : m_elements)
        if (!e->Parent()) e->Evaluate(batch, frame, parent);
}

// ---------------------------------------------------------------------------------------------
// The effect and scene body.
void CEwsEffect::Save(CEwsChunk& chunk, CEwsResourcePool& pool) {
    ByteWriter& out = chunk.Out();
    out.U32(m_kind);
    WriteEwsName(out, m_name);
    out.U32(kWrittenFrameLimit);
    const size_t count = std::min(m_elements.size(), kMaxSavedElements);
    out.U8(uint8_t(count));
    for (size_t i = 0; i < count; ++i) {
        CEwsElement* e = m_elements[i].get();
        CEwsChunk sub(out, EwsElementChunkId(e->Kind()));
        e->Save(sub, pool);
        sub.Close();
    }
    uint32_t links = 0;
    for (const auto& e : m_elements) links += uint32_t(e->Children().size());
    out.U32(links);
    for (const auto& e : m_elements) {
        for (const CEwsElement* c : e->Children()) {
            WriteEwsName(out, e->Name());
            WriteEwsName(out, c->Name());
        }
    }
}

bool CEwsEffect::Load(CEwsChunk& chunk, CEwsResourcePool& pool) {
    CMemFile* image = chunk.Image();
    if (!image) return false;
    ByteReader& in = chunk.In();
    const uint32_t kind = in.U32();
    std::string name = ReadEwsName(in);
    in.U32();
    const uint8_t count = in.U8();
    // The chunk id made this object an effect or a scene; a record saying otherwise is refused.
    if (!in.Ok() || kind != m_kind) return false;
    m_name = name;
    for (uint8_t i = 0; i < count; ++i) {
        CEwsChunk sub(*image);
        if (!in.Ok()) return false;
        const int32_t elementKind = EwsElementKindOfChunk(sub.Id());
        if (elementKind < 0) {
            if (!in.Skip(sub.Size())) return false;
            continue;
        }
        CEwsElement* e = AddElement(uint32_t(elementKind), "new", nullptr, 10);
        if (!e->Load(sub, pool) || !in.Ok()) return false;
    }
    const uint32_t links = in.U32();
    if (!in.Ok() || links > in.Remaining() / (2 * kEwsNameField)) return false;
    for (uint32_t i = 0; i < links; ++i) {
        const std::string parent = ReadEwsName(in);
        const std::string child = ReadEwsName(in);
        if (!in.Ok()) return false;
        CEwsElement* c = FindElement(child);
        if (c) LinkChild(parent, child, c->AttachmentName());
    }
    // A node showing its own container would draw it inside itself without end.
    for (const auto& e : m_elements) {
        if (e->Kind() != kEwsNode) continue;
        auto* node = static_cast<CEwsModelElement*>(e.get());
        if (node->effect == this) node->effect = nullptr;
    }
    return true;
}
