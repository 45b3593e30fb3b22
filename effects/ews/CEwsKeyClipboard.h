#pragma once
// Copies a range of keys out of one element and pastes them into another element of the same kind.
#include <cstdint>
#include <memory>
#include <vector>

#include "effects/ews/CEwsKey.h"

class CEwsElement;

class CEwsKeyClipboard {
public:
    CEwsKeyClipboard() = default;
    virtual ~CEwsKeyClipboard() { Clear(); }
    CEwsKeyClipboard(const CEwsKeyClipboard&) = delete;
    CEwsKeyClipboard& operator=(const CEwsKeyClipboard&) = delete;

    void Clear();
    // The keys of frames first..last that the element has; returns last.
    int32_t Copy(const CEwsElement* element, int32_t first, int32_t last);
    // A copy of the element's key at a frame, as a key of the kind; null when the kind is not the
    // element's (its keys are of another type) or the frame is beyond its keys.
    static std::unique_ptr<CEwsKey> CloneKey(uint32_t kind, const CEwsElement* element, uint32_t frame);
    // Fills the frames from start on that the element has; false for an element of another kind.
    bool Paste(CEwsElement* element, uint32_t start) const;

    size_t Count() const { return m_keys.size(); }

private:
    int32_t m_kind = -1;
    std::vector<std::unique_ptr<CEwsKey>> m_keys;
};
