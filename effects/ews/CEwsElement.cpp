/*
 * Picks the keys that govern a frame, maintains the tree links and stores the record shared by the
 * element kinds. FindKeys leaves its answer in the previous key, next key and t, which evaluation
 * reads afterwards. AddChild and RemoveChild change both ends of a link together, because the
 * pointers carry no ownership. When loading, Load must accept the record and size the key list
 * before LoadKeys fills in the listed frames.
 */
#include "effects/ews/CEwsElement.h"

#include <algorithm>

#include "effects/ews/CEwsChunk.h"
#include "effects/ews/CEwsKey.h"
#include "effects/ews/EwsFields.h"
#include "effects/ews/EwsNames.h"
#include "effects/ews/EwsPose.h"

namespace {

// Indexed by element kind, so the order must follow EwsElementKind: kind 2, the billboard, gives
// 0x0001. The reverse lookup searches this same table.
constexpr uint16_t kChunkIds[kEwsElementKinds] = {0x3000, 0x0004, 0x0001, 0x0002, 0x0003, 0x0006, 0x0005};
constexpr size_t kKeyRecordMin = 4 + 7;   // frame index and the common key fields


}  // namespace

uint16_t EwsElementChunkId(uint32_t kind) { return kind < kEwsElementKinds ? kChunkIds[kind] : 0; }

int32_t EwsElementKindOfChunk(uint16_t id) {
    for (uint32_t k = 0; k < kEwsElementKinds; ++k)
        if (kChunkIds[k] == id) return int32_t(k);
    return -1;
}

CEwsElement::CEwsElement(const std::string& name, uint32_t kind) : m_kind(kind), m_name(CutEwsName(name)) {}

void CEwsElement::SetFrameCount(uint32_t count) {
    m_frameCount = count;
    // The slots are null here. An override has to point each one at a key, because FindKeys and
    // the key editing methods dereference them unchecked.
    m_keys.assign(count, nullptr);
}

void CEwsElement::Evaluate(CFxBatch*, uint16_t frame, const CMatrix4*) { FindKeys(frame); }

// ---------------------------------------------------------------------------------------------
// The key frames around a frame. A state-2 or state-3 frame without the key frames its state
// promises keeps the previous result, as a state-0 frame does.
void CEwsElement::FindKeys(uint16_t frame) {
    // Beyond the end the result falls back to frame 0 with t 0. For an element without frames that
    // index is still outside the list, which is what KeysUsable tests.
    if (frame >= m_frameCount || frame >= m_keys.size()) {
        m_prevKey = m_nextKey = 0;
        m_t = 0;
        return;
    }
    auto stateOf = [this](int32_t f) { return m_keys[size_t(f)]->state; };
    // Signed, so that the backward searches can step to -1 and stop when no key frame precedes.
    const int32_t f = frame;
    switch (stateOf(f)) {
    case kEwsKeyFrame:
        m_prevKey = m_nextKey = f;
        m_t = 0;
        break;
    // Holds the last key frame: with equal previous and next keys and t 0 there is nothing to
    // blend.
    case kEwsKeyAfterLast: {
        int32_t before = f;
        while (before >= 0 && stateOf(before) != kEwsKeyFrame) --before;
        if (before < 0) break;
        m_prevKey = m_nextKey = before;
        m_t = 0;
        break;
    }
    case kEwsKeyBetween: {
        int32_t before = f, after = f;
        const int32_t last = int32_t(m_keys.size()) - 1;
        while (before >= 0 && stateOf(before) != kEwsKeyFrame) --before;
        while (after <= last && stateOf(after) != kEwsKeyFrame) ++after;
        // Both ends are needed before anything is stored, so a failed search leaves all three
        // result fields as they were.
        if (before < 0 || after > last) break;
        m_prevKey = before;
        m_nextKey = after;
        // The share of the way from one key frame to the next: key frames at 10 and 20 give 0.3
        // for frame 13. The divisor is not zero, because frame f itself is not a key frame and so
        // before < f < after.
        m_t = float(double(f - before) / double(after - before));
        break;
    }
    default:
        break;
    }
}

// True for held and in-between frames as well as key frames; compare GetKeyState with kEwsKeyFrame
// to tell them apart.
bool CEwsElement::HasKey(uint16_t frame) const { return frame < m_keys.size() && m_keys[frame]->state != kEwsKeyNone; }
void CEwsElement::SetKey(uint16_t frame) {
    if (frame < m_keys.size()) m_keys[frame]->state = kEwsKeyFrame;
}
void CEwsElement::ClearKey(uint16_t frame) {
    if (frame < m_keys.size()) m_keys[frame]->state = kEwsKeyNone;
}
void CEwsElement::ClearAllKeys() {
    for (CEwsKey* k : m_keys) k->state = kEwsKeyNone;
}
int32_t CEwsElement::GetKeyState(uint16_t frame) const { return frame < m_keys.size() ? m_keys[frame]->state : -1; }
bool CEwsElement::IsSelected(uint16_t frame) const { return frame < m_keys.size() && m_keys[frame]->selected; }
void CEwsElement::Select(uint16_t frame) {
    if (frame < m_keys.size()) m_keys[frame]->selected = 1;
}
void CEwsElement::Deselect(uint16_t frame) {
    if (frame < m_keys.size()) m_keys[frame]->selected = 0;
}
void CEwsElement::DeselectAll() {
    for (CEwsKey* k : m_keys) k->selected = 0;
}
// Applies to a selected frame whatever its state was, so a selected key frame stops being an end
// point for the frames around it.
void CEwsElement::MakeSelectedBetween() {
    for (CEwsKey* k : m_keys) {
        if (!k->selected) continue;
        k->state = kEwsKeyBetween;
        k->selected = 0;
    }
}

void CEwsElement::SetPosition(float x, float y, float z) {
    position[0] = x;
    position[1] = y;
    position[2] = z;
    RebuildLocalMatrix();
}

void CEwsElement::SetRotation(float x, float y, float z) {
    rotation[0] = x;
    rotation[1] = y;
    rotation[2] = z;
    RebuildLocalMatrix();
}

// Position and rotation are the source and the matrix is derived from them, so writing either
// array directly leaves the matrix unchanged until a setter runs.
void CEwsElement::RebuildLocalMatrix() { localMatrix = EwsPoseMatrix(rotation, position); }

// ---------------------------------------------------------------------------------------------
// The tree.
bool CEwsElement::IsAncestorOf(const CEwsElement* element) const {
    // The walk starts at the parent, so an element does not count as its own ancestor; AddChild
    // tests that case separately.
    for (const CEwsElement* p = element ? element->m_parent : nullptr; p; p = p->m_parent)
        if (p == this) return true;
    return false;
}

bool CEwsElement::AddChild(CEwsElement* child, const char* attachment) {
    if (!attachment || !child) return false;
    // An element under itself would evaluate itself without end.
    if (child == this || child->IsAncestorOf(this)) return false;
    // An element has at most one parent, so the old link goes first. RemoveChild also clears the
    // child's attachment name, so the attachment argument must not point into that string.
    if (child->m_parent) child->m_parent->RemoveChild(child);
    m_children.push_back(child);
    child->m_parent = this;
    child->m_attachment = (m_kind == kEwsNode || m_kind == kEwsSkeleton) ? CutEwsName(attachment) : std::string();
    return true;
}

bool CEwsElement::RemoveChild(CEwsElement* child) {
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) return false;
    // Only the link goes; the element lives on in its container and becomes a root there.
    m_children.erase(it);
    child->m_parent = nullptr;
    child->m_attachment.clear();
    return true;
}

void CEwsElement::RemoveAllChildren() {
    while (!m_children.empty()) RemoveChild(m_children.front());
}

void CEwsElement::SetParent(CEwsElement* parent, const std::string& attachment) {
    m_parent = parent;
    m_attachment = CutEwsName(attachment);
}

CEwsElement* CEwsElement::FindChildByKind(uint32_t kind) const {
    for (CEwsElement* c : m_children)
        if (c->m_kind == kind) return c;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// The common element record.
void CEwsElement::Save(CEwsChunk& chunk, CEwsResourcePool&) {
    ByteWriter& out = chunk.Out();
    out.U32(m_kind);
    WriteEwsName(out, m_name);
    WriteFloats(out, position);
    WriteFloats(out, rotation);
    WriteMatrix(out, localMatrix);
    out.U32(m_frameCount);
    out.U8(flag);
    WriteEwsName(out, m_parent ? m_parent->m_name : std::string());
    WriteEwsName(out, m_attachment);
    // The count is one byte, so names past the 255th child are left out of the record.
    const size_t children = std::min<size_t>(m_children.size(), 255);
    out.U8(uint8_t(children));
    for (size_t i = 0; i < children; ++i) WriteEwsName(out, m_children[i]->m_name);
    // Written a second time because Load keeps this copy and skips the earlier one.
    out.U32(m_frameCount);
}

bool CEwsElement::Load(CEwsChunk& chunk, CEwsResourcePool&) {
    ByteReader& in = chunk.In();
    const uint32_t kind = in.U32();
    std::string name = ReadEwsName(in);
    ReadFloats(in, position);
    ReadFloats(in, rotation);
    ReadMatrix(in, localMatrix);
    in.U32();   // the first frame count; the second one below is the one kept
    flag = in.U8();
    in.Skip(kEwsNameField);   // the parent comes from the links
    std::string attachment = ReadEwsName(in);
    const uint8_t children = in.U8();
    // Checked before the loop so that a count larger than the remaining bytes can hold is refused
    // without collecting links.
    if (!in.Ok() || size_t(children) * kEwsNameField > in.Remaining()) return false;
    // Children are noted by name only, as the elements they name may not have been loaded yet.
    for (uint8_t i = 0; i < children; ++i) chunk.AddLink(name, ReadEwsName(in));
    const uint32_t frames = in.U32();
    // The record's kind decides which key type every user of the element expects.
    if (!in.Ok() || kind != m_kind || frames > kMaxFrames) return false;
    m_name = name;
    // Kept although no parent is set yet: the container passes it back in when it rebuilds the
    // links.
    m_attachment = attachment;
    // A virtual call, so the concrete kind supplies its own default keys for LoadKeys to fill.
    SetFrameCount(frames);
    return true;
}

bool CEwsElement::LoadKeys(CEwsChunk& chunk, CEwsResourcePool& pool) {
    ByteReader& in = chunk.In();
    const uint32_t count = in.U32();
    // Bounds the count by the smallest possible record, 11 bytes: with 35 bytes left, at most 3
    // keys are accepted.
    if (!in.Ok() || count > in.Remaining() / kKeyRecordMin) return false;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t frame = in.U32();
        // The frame number comes from the stream and indexes the list, so it must be below the
        // frame count just loaded. Frames not listed keep their default keys, and a repeated
        // number loads into the same key again.
        if (!in.Ok() || frame >= m_keys.size()) return false;
        m_keys[frame]->Load(chunk, pool);
        if (!in.Ok()) return false;
    }
    return true;
}

void CEwsElement::SaveKeys(CEwsChunk& chunk, CEwsResourcePool& pool) const {
    ByteWriter& out = chunk.Out();
    uint32_t count = 0;
    // This test must match the one in the writing loop below, or the count would disagree with the
    // records that follow it.
    for (const CEwsKey* k : m_keys)
        if (k->state >= kEwsKeyFrame && k->state <= kEwsKeyBetween) ++count;
    out.U32(count);
    for (size_t f = 0; f < m_keys.size(); ++f) {
        const CEwsKey* k = m_keys[f];
        if (k->state < kEwsKeyFrame || k->state > kEwsKeyBetween) continue;
        // Frames without a key are skipped, so each record carries its own frame number: keys on
        // frames 0 and 7 of a ten-frame element give a count of 2 and two records.
        out.U32(uint32_t(f));
        k->Save(chunk, pool);
    }
}
