#pragma once
// The part every element kind shares: its own array of keys of one type, the current (evaluated)
// key and the exact copy of the key frame that CEwsElement::FindKeys found.
#include <cstdint>
#include <string>
#include <vector>

#include "effects/ews/CEwsElement.h"

template <class KeyT>
class CEwsKeyedElement : public CEwsElement {
public:
    using KeyType = KeyT;

    void SetFrameCount(uint32_t count) override {
        CEwsElement::SetFrameCount(count);
        m_keyArray.assign(count, KeyT());
        for (uint32_t i = 0; i < count; ++i) m_keys[i] = &m_keyArray[i];
    }

    KeyT* KeyAt(uint32_t frame) { return frame < m_keyArray.size() ? &m_keyArray[frame] : nullptr; }
    const KeyT* KeyAt(uint32_t frame) const { return frame < m_keyArray.size() ? &m_keyArray[frame] : nullptr; }
    KeyT& CurrentKey() { return m_current; }
    const KeyT& CurrentKey() const { return m_current; }

    // After FindKeys: when previous and next key are one frame, the whole key of that frame becomes
    // the current key. False when the element has no usable key frame or lies between two.
    bool TakeExactKey() {
        if (!KeysUsable() || PreviousKey() != NextKey()) return false;
        m_current = m_keyArray[size_t(PreviousKey())];
        return true;
    }
    const KeyT* PreviousKeyRecord() const { return KeysUsable() ? &m_keyArray[size_t(PreviousKey())] : nullptr; }
    const KeyT* NextKeyRecord() const { return KeysUsable() ? &m_keyArray[size_t(NextKey())] : nullptr; }

protected:
    CEwsKeyedElement(const std::string& name, uint32_t kind, uint32_t frames) : CEwsElement(name, kind) {
        SetFrameCount(frames);
    }

    KeyT m_current;
    std::vector<KeyT> m_keyArray;
};
