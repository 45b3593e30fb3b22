#pragma once
// One motion read from an ".nxa" file: per animated bone, by name, a position track and a rotation
// track with one key per frame. Sampled, never interpolated; read-only once loaded.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "gfx/ModelMath.h"

struct NxaNode {
    uint32_t word = 0;             // kept, not interpreted
    uint8_t byte = 0;              // kept, not interpreted
    std::string name;              // matched byte for byte against bone names
    float extra[3] = {0, 0, 0};    // kept, not interpreted
    int32_t positionTrack = -1;    // -1: none
    int32_t rotationTrack = -1;    // -1: none
};

struct NxaTrack {
    uint8_t order = 0;             // rotation order code (rotation tracks only)
    uint8_t byte = 0;              // kept, not interpreted
    std::vector<Vector3> keys;    // one per frame
};

class CNxaAnim {
public:
    CNxaAnim() = default;
    ~CNxaAnim() { Clear(); }
    CNxaAnim(const CNxaAnim&) = delete;
    CNxaAnim& operator=(const CNxaAnim&) = delete;

    void Clear();
    // Reads the file; a missing or malformed file is reported under "NXA Load Error" and leaves the
    // animation empty.
    bool Load(const char* path);
    // Parses the bytes of a whole file (no message); false leaves the animation empty.
    bool Parse(std::span<const uint8_t> bytes);

    const std::string& Name() const { return m_name; }
    uint32_t FrameCount() const { return m_frameCount; }
    const std::vector<NxaNode>& Nodes() const { return m_nodes; }
    const std::vector<NxaTrack>& Tracks() const { return m_tracks; }
    // The first node of that name, or null.
    const NxaNode* FindNode(const std::string& name) const;

    static constexpr size_t kHeaderSize = 16;
    static constexpr size_t kNodeSize = 89;

private:
    std::string m_name;
    uint16_t m_word0 = 2;          // the header's uninterpreted fields, with their defaults
    uint8_t m_byte2 = 4;
    uint8_t m_byte3 = 4;
    uint32_t m_frameCount = 0;
    uint32_t m_word8 = 0;
    std::vector<NxaNode> m_nodes;
    std::vector<NxaTrack> m_tracks;
};
