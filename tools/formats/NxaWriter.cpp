/*
 * Writes the fixed header, then the nodes and the tracks, each list behind its own count.
 */
#include "tools/formats/NxaWriter.h"

#include "platform/ByteWriter.h"

std::vector<uint8_t> WriteNxa(const NxaFile& file) {
    ByteWriter out;
    out.U16(2);
    out.U8(4);
    out.U8(4);
    out.U32(file.frameCount);
    out.U32(0);
    out.U32(uint32_t(file.nodes.size()));
    for (const NxaNode& n : file.nodes) {
        out.U32(n.word);
        out.U8(n.byte);
        out.FixedString(n.name, 64);
        for (float f : n.extra) out.F32(f);
        out.I32(n.positionTrack);
        out.I32(n.rotationTrack);
    }
    out.U32(uint32_t(file.tracks.size()));
    for (const NxaTrack& t : file.tracks) {
        out.U8(t.order);
        out.U8(t.byte);
        // A track stores no key count, so it must get exactly frameCount keys: with 5 frames and 3
        // keys, two zero keys follow, and keys beyond frameCount are left out.
        for (uint32_t k = 0; k < file.frameCount; ++k) {
            Vector3 key = k < t.keys.size() ? t.keys[k] : Vector3{};
            out.F32(key.x);
            out.F32(key.y);
            out.F32(key.z);
        }
    }
    return std::move(out.Data());
}
