/*
 * Serialises an effect description into bytes: a fixed header, then chunks made of a 16-bit id, a
 * 32-bit body size and the body. A writer function opens its chunk as a local object, whose
 * destructor fills in the size once the body is written. Containers hold their elements as nested
 * chunks, and an element holds its keys. Several fields can be overridden by the description, so a
 * file can also be written with values that disagree with each other.
 */
#include "tools/formats/EwsWriter.h"

#include "platform/ByteWriter.h"

namespace {

// Indexed by element kind, 0 to 6.
constexpr uint16_t kElementIds[7] = {0x3000, 0x0004, 0x0001, 0x0002, 0x0003, 0x0006, 0x0005};

// A name of 64 bytes or more fills the field without a NUL, as a broken file would.
void Name(ByteWriter& out, const std::string& s) { out.FixedString(s, 64); }
void Floats(ByteWriter& out, const float* v, size_t n) {
    for (size_t i = 0; i < n; ++i) out.F32(v[i]);
}
template <size_t N>
void Floats(ByteWriter& out, const std::array<float, N>& v) { Floats(out, v.data(), N); }
// Takes the matrix as 16 consecutive floats starting at _11.
void Matrix(ByteWriter& out, const CMatrix4& m) { Floats(out, &m._11, 16); }

// Opens a chunk; Close patches the size.
struct Chunk {
    // Remembers where the size goes and writes a zero there, since the body's length is not known
    // yet.
    Chunk(ByteWriter& out, uint16_t id) : out(out) {
        out.U16(id);
        at = out.Size();
        out.U32(0);
    }
    // The size leaves out the id and the size field itself: a 10-byte body in a chunk at offset 0
    // has its size at 2 and ends at 16, and 16 - 2 - 4 = 10. A nested chunk closes first, so the
    // outer size covers it whole, head included.
    ~Chunk() { out.PutU32At(at, uint32_t(out.Size() - at - 4)); }
    ByteWriter& out;
    size_t at;
};

// The layout follows the element's kind, passed in; the key's own kind is only written out and may
// differ. Kinds above 5 get just the seven common bytes. The frame number is written by the caller
// beforehand.
void Key(ByteWriter& out, uint32_t kind, const EwsKeyFile& k) {
    out.U32(k.kind);
    out.U8(k.state);
    out.U8(k.selected);
    out.U8(k.visible);
    switch (kind) {
    case 0:
        Floats(out, k.position);
        Floats(out, k.rotation);
        out.F32(k.scale);
        out.U16(k.subFrame);
        out.U8(k.spare);
        break;
    case 1:
        Name(out, k.name);
        out.I32(k.motionFrame);
        break;
    case 2:
        Name(out, k.name);
        Floats(out, k.offset);
        out.U32(k.spare1);
        out.I32(k.halfHeight);
        out.I32(k.halfWidth);
        out.U8(k.blendMode);
        out.U32(k.spare2);
        break;
    case 3:
        Floats(out, k.vector1);
        Floats(out, k.vector2);
        Floats(out, k.vector3);
        out.F32(k.alpha);
        Floats(out, k.colour);
        break;
    case 4:
        Floats(out, k.emitter);
        out.U32(k.rate);
        break;
    case 5:
        Floats(out, k.spareVector);
        Floats(out, k.axis);
        out.I32(k.width);
        out.U32(k.spareWord);
        out.U32(k.startColour);
        out.U32(k.endColour);
        break;
    default:
        break;
    }
}

void Element(ByteWriter& out, const EwsElementFile& e) {
    // A nonzero chunkId wins over the table; a kind past the table falls back to the id of kind 6.
    const uint16_t id = e.chunkId ? e.chunkId : (e.kind < 7 ? kElementIds[e.kind] : 0x0005);
    Chunk chunk(out, id);
    // Raw bytes replace the whole body. The early return still runs the chunk's destructor, so the
    // size is right here too.
    if (!e.raw.empty()) {
        out.Bytes(e.raw.data(), e.raw.size());
        return;
    }
    // 0xFFFFFFFF means no override: the element's kind is repeated in the record. The first frame
    // count below works the same way against frameCount.
    out.U32(e.recordKind == 0xFFFFFFFF ? e.kind : e.recordKind);
    Name(out, e.name);
    Floats(out, e.position);
    Floats(out, e.rotation);
    Matrix(out, e.local);
    out.U32(e.firstFrameCount == 0xFFFFFFFF ? e.frameCount : e.firstFrameCount);
    out.U8(e.flag);
    Name(out, e.parent);
    Name(out, e.attachment);
    // The count is a single byte, so the list must stay within 255 names.
    out.U8(uint8_t(e.children.size()));
    for (const std::string& c : e.children) Name(out, c);
    out.U32(e.frameCount);
    switch (e.kind) {
    case 0:
        Name(out, e.effect);
        out.U8(e.flight);
        out.U16(e.flightStart);
        out.U16(e.secondFrame);
        break;
    case 1:
        Name(out, e.skeletonName);
        out.U32(uint32_t(e.bones.size()));
        for (const EwsBoneFile& b : e.bones) {
            out.I32(b.parent);
            Name(out, b.name);
            Floats(out, b.offset);
            Floats(out, b.rotation);
            for (int i = 0; i < 12; ++i) out.U8(0);
            Matrix(out, b.local);
            Matrix(out, b.inverseBind);
            Matrix(out, b.world);
        }
        break;
    case 2: out.U8(e.anchor); break;
    case 3: Name(out, e.resource); break;
    case 4:
        Name(out, e.firstName);
        Name(out, e.resource);
        break;
    case 5:
        Name(out, e.resource);
        out.U8(e.segments);
        break;
    default: break;
    }
    // Only keys in states 1 to 3 are stored, and the count comes before them, so this test and the
    // skip in the loop below must agree. States 0, 1, 3 and 4 give a count of 2.
    uint32_t count = 0;
    for (const EwsKeyFile& k : e.keys)
        if (k.state >= 1 && k.state <= 3) ++count;
    out.U32(count);
    for (const EwsKeyFile& k : e.keys) {
        if (k.state < 1 || k.state > 3) continue;
        out.U32(k.frame);
        Key(out, e.kind, k);
    }
}

void Container(ByteWriter& out, const EwsContainerFile& c) {
    // A scene differs from the other containers in its chunk id and in its default kind, 1 instead
    // of 0.
    Chunk chunk(out, c.scene ? 0x2000 : 0x1000);
    out.U32(c.kind == 0xFFFFFFFF ? (c.scene ? 1 : 0) : c.kind);
    Name(out, c.name);
    out.U32(300);
    // One byte again: at most 255 elements, while the link count below has 32 bits.
    out.U8(uint8_t(c.elements.size()));
    for (const EwsElementFile& e : c.elements) Element(out, e);
    out.U32(uint32_t(c.links.size()));
    for (const auto& [parent, child] : c.links) {
        Name(out, parent);
        Name(out, child);
    }
}

void Texture(ByteWriter& out, const EwsTextureFile& t) {
    Chunk chunk(out, 0x0208);
    Name(out, t.name);
    out.U8(t.imageType);
    out.U32(uint32_t(t.image.size()));
    out.Bytes(t.image.data(), t.image.size());
    for (int i = 0; i < 3; ++i) out.U32(0);
    out.U8(t.playMode);
    out.F32(t.scrollU);
    out.F32(t.scrollV);
    out.F32(t.frameTime);
    out.U32(uint32_t(t.frames.size()));
    for (const std::string& f : t.frames) Name(out, f);
}

void Points(ByteWriter& out, const std::vector<EwsPointFile>& points) {
    out.U32(uint32_t(points.size()));
    for (const EwsPointFile& p : points) {
        out.U32(p.bone);
        out.F32(p.x);
        out.F32(p.y);
        out.F32(p.z);
    }
}

// The count is in triples, not values: two triples write 2 and then six numbers.
void Triples(ByteWriter& out, const std::vector<std::array<uint32_t, 3>>& triples) {
    out.U32(uint32_t(triples.size()));
    for (const auto& t : triples)
        for (uint32_t v : t) out.U32(v);
}

void Model(ByteWriter& out, const EwsModelFile& m) {
    Chunk chunk(out, 0x0108);
    out.U32(1);
    Name(out, m.name);
    out.U32(uint32_t(m.bones.size()));
    for (const EwsModelBoneFile& b : m.bones) {
        out.I32(b.parent);
        Name(out, b.name);
        Floats(out, b.offset);
        Floats(out, b.rotation);
    }
    out.U32(uint32_t(m.subMeshes.size()));
    for (const EwsSubMeshFile& s : m.subMeshes) {
        Name(out, s.texture);
        for (int i = 0; i < 6; ++i) out.U8(255);
        out.U32(0);
        out.U8(255);
        out.U8(255);
        out.U32(0);
        // Positions and normals carry their own counts, so the two lists may differ in length.
        Points(out, s.positions);
        Points(out, s.normals);
        out.U32(uint32_t(s.texCoords.size()));
        for (const auto& t : s.texCoords) Floats(out, t);
        Triples(out, s.renderVertices);
        Triples(out, s.secondTriples);
        out.U32(0);
        // Counts single 16-bit indices, not triangles.
        out.U32(uint32_t(s.indices.size()));
        for (uint16_t i : s.indices) out.U16(i);
    }
}

void Motion(ByteWriter& out, const EwsMotionFile& m) {
    Chunk chunk(out, 0x0308);
    Name(out, m.name);
    out.U16(2);
    out.U8(4);
    out.U8(4);
    out.U32(m.frameCount);
    out.U32(0);
    out.U32(uint32_t(m.joints.size()));
    for (const EwsJointFile& j : m.joints) {
        for (int i = 0; i < 5; ++i) out.U8(0);
        Name(out, j.name);
        for (int i = 0; i < 15; ++i) out.U8(0);
        out.I32(j.positionTrack);
        out.I32(j.rotationTrack);
    }
    out.U32(uint32_t(m.tracks.size()));
    for (const EwsTrackFile& t : m.tracks) {
        out.U8(t.order);
        out.U8(0);
        // A track stores no length of its own, so it must hold exactly frameCount vectors. Missing
        // ones are written as zeros and surplus ones dropped: with three frames and two vectors,
        // the third is 0, 0, 0.
        for (uint32_t f = 0; f < m.frameCount; ++f) {
            const std::array<float, 3> v = f < t.vectors.size() ? t.vectors[f] : std::array<float, 3>{};
            Floats(out, v);
        }
    }
}

}  // namespace

std::vector<uint8_t> WriteEws(const EwsFile& file) {
    ByteWriter out;
    out.U16(file.format);
    out.U8(file.byte2);
    out.U8(file.byte3);
    // The loop bounds are file offsets: this one fills bytes 4 to 27, and the next starts at 34,
    // which counts on six options between them. The header is then 50 bytes long.
    for (int i = 4; i < 28; ++i) out.U8(0);
    for (uint8_t o : file.options) out.U8(o);
    for (int i = 34; i < 50; ++i) out.U8(0);
    for (const EwsTextureFile& t : file.textures) Texture(out, t);
    for (const EwsModelFile& m : file.models) Model(out, m);
    for (const EwsMotionFile& m : file.motions) Motion(out, m);
    for (const EwsUnknownChunk& u : file.unknown) {
        // Living in the loop body, the chunk is closed before the next one opens.
        Chunk chunk(out, u.id);
        out.Bytes(u.body.data(), u.body.size());
    }
    for (const EwsContainerFile& c : file.containers) Container(out, c);
    // The chunks have been closed by now, so their sizes are in place before the buffer is moved
    // out.
    return std::move(out.Data());
}

// Writes a container chunk alone, without the file header, through the same code as a container
// inside a file.
std::vector<uint8_t> WriteEwsContainer(const EwsContainerFile& container) {
    ByteWriter out;
    Container(out, container);
    return std::move(out.Data());
}
