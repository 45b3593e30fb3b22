#pragma once
// The value of one element at one frame: the common part every key kind starts with.
#include <cstdint>

class CEwsChunk;
class CEwsResourcePool;

// Key states: what a frame's key says about the key frames around it.
enum EwsKeyState : uint8_t {
    kEwsKeyNone = 0,      // no key information
    kEwsKeyFrame = 1,     // a key frame
    kEwsKeyAfterLast = 2, // after the last key frame: shows the key before it
    kEwsKeyBetween = 3,   // between two key frames: interpolated
};

class CEwsKey {
public:
    explicit CEwsKey(uint32_t keyKind = 0) : kind(keyKind) {}
    virtual ~CEwsKey() = default;
    CEwsKey(const CEwsKey&) = default;
    CEwsKey& operator=(const CEwsKey&) = default;

    virtual void Save(CEwsChunk& chunk, CEwsResourcePool& pool) const;   // kind, state, selected, visible
    virtual void Load(CEwsChunk& chunk, CEwsResourcePool& pool);         // a short record fails the chunk

    uint32_t kind;
    uint8_t state = kEwsKeyNone;
    uint8_t selected = 0;
    uint8_t visible = 1;
};
