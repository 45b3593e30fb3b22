/*
 * Turns the bytes of a motion file into nodes and key tracks that a mesh looks up by bone name.
 * Load hands the file to Parse, which fills local containers, checks counts against the bytes left
 * and track numbers against the track count, and moves the result into the members only at the
 * end. A failed parse therefore leaves no half-read motion, and in a loaded one each track has
 * exactly FrameCount keys.
 */
#include "gfx/CNxaAnim.h"

#include "gfx/ModelFiles.h"
#include "platform/ByteReader.h"

void CNxaAnim::Clear() {
    m_nodes.clear();
    m_nodes.shrink_to_fit();
    m_tracks.clear();
    m_tracks.shrink_to_fit();
    m_frameCount = 0;
}

bool CNxaAnim::Load(const char* path) {
    if (!path) return false;
    Clear();
    if (!LoadModelFile(path, "nxa", "NXA Load Error", [this](std::span<const uint8_t> b) { return Parse(b); }))
        return false;
    m_name = ModelBaseName(path);
    return true;
}

bool CNxaAnim::Parse(std::span<const uint8_t> bytes) {
    Clear();
    ByteReader in(bytes);
    uint16_t word0 = in.U16();
    uint8_t byte2 = in.U8(), byte3 = in.U8();
    uint32_t frames = in.U32();
    uint32_t word8 = in.U32();
    uint32_t nodeCount = in.U32();
    if (!in.Ok() || nodeCount > in.Remaining() / kNodeSize) return false;

    std::vector<NxaNode> nodes(nodeCount);
    for (NxaNode& node : nodes) {
        node.word = in.U32();
        node.byte = in.U8();
        if (!ReadNameField(in, 64, node.name)) return false;
        for (float& f : node.extra) f = in.F32();
        node.positionTrack = in.I32();
        node.rotationTrack = in.I32();
    }
    uint32_t trackCount = in.U32();
    if (!in.Ok()) return false;
    // Every track is 2 bytes plus 12 per frame; the product is checked before anything is allocated.
    const uint64_t trackSize = 2 + 12ull * frames;
    // With 10 frames a track takes 122 bytes, so 300 bytes left admit 2 tracks. Even with no
    // frames the size is 2, so the divisor is never 0.
    if (trackCount > in.Remaining() / trackSize) return false;
    for (const NxaNode& node : nodes) {
        // The cast keeps the comparison signed; against an unsigned count the permitted -1 would
        // become a huge number and be refused.
        if (node.positionTrack < -1 || node.positionTrack >= int64_t(trackCount)) return false;
        if (node.rotationTrack < -1 || node.rotationTrack >= int64_t(trackCount)) return false;
    }

    std::vector<NxaTrack> tracks(trackCount);
    for (NxaTrack& track : tracks) {
        track.order = in.U8();
        track.byte = in.U8();
        track.keys.resize(frames);
        for (Vector3& key : track.keys) {
            key.x = ReadFiniteF32(in);
            key.y = ReadFiniteF32(in);
            key.z = ReadFiniteF32(in);
        }
    }
    if (!in.Ok()) return false;

    m_word0 = word0;
    m_byte2 = byte2;
    m_byte3 = byte3;
    m_frameCount = frames;
    m_word8 = word8;
    m_nodes = std::move(nodes);
    m_tracks = std::move(tracks);
    return true;
}

// The pointer is good only until the next Clear, Parse or Load.
const NxaNode* CNxaAnim::FindNode(const std::string& name) const {
    for (const NxaNode& node : m_nodes)
        if (node.name == name) return &node;
    return nullptr;
}
