/*
 * Holds clones of one element's keys until they are assigned to another element's frames. Copy
 * empties the clipboard, notes the element's kind and collects keys in frame order through
 * CloneKey; Paste compares that kind and writes the clones to consecutive frames. The kind decides
 * which element and key types the static casts use, so it is compared before any cast.
 */
#include "effects/ews/CEwsKeyClipboard.h"

#include "effects/ews/CEwsBillboardElement.h"
#include "effects/ews/CEwsDummyElement.h"
#include "effects/ews/CEwsMeshElement.h"
#include "effects/ews/CEwsModelElement.h"
#include "effects/ews/CEwsParticleElement.h"
#include "effects/ews/CEwsSkeletonElement.h"
#include "effects/ews/CEwsTrailElement.h"

namespace {

// The key types by element kind; every element of a kind keeps keys of that kind's type.
template <class Element>
std::unique_ptr<CEwsKey> CloneAs(const CEwsElement* element, uint32_t frame) {
    // The clone is built as the element's own KeyType, so the derived fields are kept behind the
    // base pointer.
    const auto* key = static_cast<const Element*>(element)->KeyAt(frame);
    return key ? std::make_unique<typename Element::KeyType>(*key) : nullptr;
}

// Replaces the whole key, state and selection included. Neither cast is checked, so the caller
// must have matched the kinds.
template <class Element>
void PasteAs(CEwsElement* element, uint32_t frame, const CEwsKey& key) {
    auto* target = static_cast<Element*>(element)->KeyAt(frame);
    if (target) *target = static_cast<const typename Element::KeyType&>(key);
}

}  // namespace

void CEwsKeyClipboard::Clear() { m_keys.clear(); }

int32_t CEwsKeyClipboard::Copy(const CEwsElement* element, int32_t first, int32_t last) {
    Clear();
    if (!element) return last;
    m_kind = int32_t(element->Kind());
    // A 64-bit counter can pass last even when last is the largest int32_t. Skipped frames leave
    // no gap: copying -2..3 stores frames 0 to 3 as entries 0 to 3.
    for (int64_t f = first; f <= last; ++f) {
        if (f < 0 || f >= int64_t(element->FrameCount())) continue;
        if (auto key = CloneKey(element->Kind(), element, uint32_t(f))) m_keys.push_back(std::move(key));
    }
    return last;
}

std::unique_ptr<CEwsKey> CEwsKeyClipboard::CloneKey(uint32_t kind, const CEwsElement* element, uint32_t frame) {
    if (!element || element->Kind() != kind) return nullptr;
    switch (kind) {
    case kEwsNode: return CloneAs<CEwsModelElement>(element, frame);
    case kEwsSkeleton: return CloneAs<CEwsSkeletonElement>(element, frame);
    case kEwsBillboard: return CloneAs<CEwsBillboardElement>(element, frame);
    case kEwsMesh: return CloneAs<CEwsMeshElement>(element, frame);
    case kEwsParticle: return CloneAs<CEwsParticleElement>(element, frame);
    case kEwsTrail: return CloneAs<CEwsTrailElement>(element, frame);
    case kEwsDummy: return CloneAs<CEwsDummyElement>(element, frame);
    default: return nullptr;
    }
}

bool CEwsKeyClipboard::Paste(CEwsElement* element, uint32_t start) const {
    if (!element || m_kind < 0 || element->Kind() != uint32_t(m_kind)) return false;
    for (size_t i = 0; i < m_keys.size(); ++i) {
        // Entry i goes to start + i, whatever frame it came from, and the 64-bit sum cannot wrap.
        // With start 8, three keys and 10 frames, two keys land on 8 and 9, the third is dropped
        // and the result is still true.
        const uint64_t frame = uint64_t(start) + i;
        if (frame >= element->FrameCount()) continue;
        const CEwsKey& key = *m_keys[i];
        switch (m_kind) {
        case kEwsNode: PasteAs<CEwsModelElement>(element, uint32_t(frame), key); break;
        case kEwsSkeleton: PasteAs<CEwsSkeletonElement>(element, uint32_t(frame), key); break;
        case kEwsBillboard: PasteAs<CEwsBillboardElement>(element, uint32_t(frame), key); break;
        case kEwsMesh: PasteAs<CEwsMeshElement>(element, uint32_t(frame), key); break;
        case kEwsParticle: PasteAs<CEwsParticleElement>(element, uint32_t(frame), key); break;
        case kEwsTrail: PasteAs<CEwsTrailElement>(element, uint32_t(frame), key); break;
        case kEwsDummy: PasteAs<CEwsDummyElement>(element, uint32_t(frame), key); break;
        default: break;
        }
    }
    return true;
}
