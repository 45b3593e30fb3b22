#pragma once
// The base of the seven element kinds: a named piece of an effect with its place in the container's
// tree, a frame count and one key per frame, and the search for the key frames around a frame.
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/CMatrix4.h"

class CEwsChunk;
class CEwsKey;
class CEwsResourcePool;
class CFxBatch;

// Element kinds and the ids of their sub-chunks in a script.
enum EwsElementKind : uint32_t {
    kEwsNode = 0, kEwsSkeleton = 1, kEwsBillboard = 2, kEwsMesh = 3, kEwsParticle = 4, kEwsTrail = 5, kEwsDummy = 6,
};
constexpr uint32_t kEwsElementKinds = 7;
uint16_t EwsElementChunkId(uint32_t kind);   // 0 for a kind outside 0..6
int32_t EwsElementKindOfChunk(uint16_t id);  // -1 for an id outside the table

class CEwsElement {
public:
    // Frame counts above this are refused when read: each frame holds a key.
    static constexpr uint32_t kMaxFrames = 65536;

    virtual ~CEwsElement() = default;
    CEwsElement(const CEwsElement&) = delete;
    CEwsElement& operator=(const CEwsElement&) = delete;

    // Resizes the key list; every kind makes count fresh default keys (all earlier keys are lost).
    virtual void SetFrameCount(uint32_t count);
    // The base evaluates the frame's keys only.
    virtual void Evaluate(CFxBatch* batch, uint16_t frame, const CMatrix4* parent);
    virtual void Save(CEwsChunk& chunk, CEwsResourcePool& pool);   // the common element record
    virtual bool Load(CEwsChunk& chunk, CEwsResourcePool& pool);   // false: the record is refused

    // Sets previous key, next key and t for the frame.
    void FindKeys(uint16_t frame);

    bool HasKey(uint16_t frame) const;
    void SetKey(uint16_t frame);
    void ClearKey(uint16_t frame);
    void ClearAllKeys();   // kept as part of the element's interface; nothing calls it today
    int32_t GetKeyState(uint16_t frame) const;   // -1 beyond the frame count
    bool IsSelected(uint16_t frame) const;
    void Select(uint16_t frame);
    void Deselect(uint16_t frame);   // kept as part of the element's interface; nothing calls it today
    void DeselectAll();              // kept as part of the element's interface; nothing calls it today
    void MakeSelectedBetween();   // every selected key becomes state 3 and is deselected

    void SetPosition(float x, float y, float z);   // both rebuild the local matrix: Rx Rz Ry, then the position
    void SetRotation(float x, float y, float z);

    // The tree. A child hangs from this element under an attachment name, kept only under nodes and
    // skeletons. A link that would make an element its own ancestor is refused.
    bool AddChild(CEwsElement* child, const char* attachment);
    bool RemoveChild(CEwsElement* child);
    void RemoveAllChildren();
    // kept as part of the element's interface; nothing calls it today
    void SetParent(CEwsElement* parent, const std::string& attachment);
    CEwsElement* FindChildByKind(uint32_t kind) const;   // kept as part of the element's interface; nothing calls it today
    bool IsAncestorOf(const CEwsElement* element) const;

    uint32_t Kind() const { return m_kind; }
    const std::string& Name() const { return m_name; }
    CEwsElement* Parent() const { return m_parent; }
    const std::string& AttachmentName() const { return m_attachment; }
    const std::vector<CEwsElement*>& Children() const { return m_children; }
    uint32_t FrameCount() const { return m_frameCount; }
    CEwsKey* Key(uint32_t frame) const { return frame < m_keys.size() ? m_keys[frame] : nullptr; }
    int32_t PreviousKey() const { return m_prevKey; }
    int32_t NextKey() const { return m_nextKey; }
    float T() const { return m_t; }
    // Previous and next key name frames of the key list (an element without frames has none).
    bool KeysUsable() const {
        return m_prevKey >= 0 && m_nextKey >= 0 && uint32_t(m_prevKey) < m_keys.size() &&
               uint32_t(m_nextKey) < m_keys.size();
    }

    float position[3] = {0, 0, 0};
    float rotation[3] = {0, 0, 0};   // radians about X, Y, Z
    CMatrix4 localMatrix = kIdentityMatrix;
    uint8_t flag = 0;                // carried, not used when playing

protected:
    CEwsElement(const std::string& name, uint32_t kind);
    bool LoadKeys(CEwsChunk& chunk, CEwsResourcePool& pool);   // the key list over default keys
    void SaveKeys(CEwsChunk& chunk, CEwsResourcePool& pool) const;

    std::vector<CEwsKey*> m_keys;   // point into the kind's own key array

private:
    void RebuildLocalMatrix();

    uint32_t m_kind;
    std::string m_name;
    CEwsElement* m_parent = nullptr;
    std::string m_attachment;
    std::vector<CEwsElement*> m_children;   // not owned
    uint32_t m_frameCount = 0;
    int32_t m_prevKey = 0;
    int32_t m_nextKey = 0;
    float m_t = 0;
};

// Linear interpolation of a value field, and of an integer field with the step truncated toward zero.
inline float EwsLerp(float a, float b, float t) { return a + (b - a) * t; }
inline int64_t EwsLerpInt(int64_t a, int64_t b, float t) { return a + int64_t(double(b - a) * double(t)); }
