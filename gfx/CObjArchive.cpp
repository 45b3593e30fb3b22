/*
 * Turns the bytes of a scenery archive into groups of objects and hands them over only when the
 * whole archive has parsed. Parse reads a table of offsets, one per group, and ReadObject then
 * takes each object's fields strictly in file order. Counts are checked against the bytes still
 * left before any list is sized from them, so a wild count is refused instead of reserving memory.
 * Objects with corner colours also get a second, ready-lit vertex list.
 */
#include "gfx/CObjArchive.h"

#include "gfx/ModelFiles.h"
#include "platform/ByteReader.h"
#include "platform/Files.h"
#include "platform/System.h"

namespace {

// The smallest object record: every fixed field with all flags absent and an empty name byte.
constexpr size_t kMinObjectSize = 4 + 1 + 4 + 16 + 12 + 4 + 4 + 16 + 64 + 4 + 4 + 4;
constexpr size_t kExtraRecordSizes[3] = {16, 20, 16};

CMatrix4 ReadMatrix(ByteReader& in) {
    CMatrix4 m;
    for (int i = 0; i < 16; ++i) m.At(i / 4, i % 4) = ReadFiniteF32(in);
    return m;
}

// A refusal can leave the object half filled; that is harmless because Parse drops its whole local
// group list on false.
bool ReadObject(ByteReader& in, ObjMesh& o) {
    uint32_t nameLength = in.U32();
    if (!in.Ok() || nameLength == 0 || nameLength > CObjArchive::kMaxNameLength) return false;
    std::span<const uint8_t> name = in.View(nameLength);
    if (!in.Ok()) return false;
    // The name ends at its first zero byte, or at nameLength when there is none: six bytes holding
    // "ab", a zero and "xyz" give "ab".
    o.name.assign(reinterpret_cast<const char*>(name.data()), strnlen(reinterpret_cast<const char*>(name.data()), nameLength));

    o.matrixFlag = in.U32();
    if (o.matrixFlag == 1) {   // every flag means present only when it is exactly 1
        o.matrixWord = in.U32();
        o.extraMatrix = ReadMatrix(in);
    }
    for (uint32_t& w : o.words4) w = in.U32();
    for (uint32_t& w : o.words3) w = in.U32();
    o.word = in.U32();
    o.triangleCount = in.U32();
    for (uint32_t& w : o.words4b) w = in.U32();
    o.placement = ReadMatrix(in);
    o.extraFlag = in.U32();
    if (o.extraFlag == 1) {
        for (int k = 0; k < 3; ++k) {
            ObjExtraArray& e = o.extra[k];
            e.flag = in.U32();
            if (e.flag != 1) continue;
            e.count = in.U32();
            // Dividing the bytes left avoids a product that could overflow: with 100 bytes left
            // and 20-byte records, at most 5 are accepted.
            if (!in.Ok() || e.count > in.Remaining() / kExtraRecordSizes[k]) return false;
            std::span<const uint8_t> records = in.View(size_t(e.count) * kExtraRecordSizes[k]);
            e.records.assign(records.begin(), records.end());
        }
    }
    if (!in.Ok()) return false;
    // Widened to 64 bits because 3 * 0x60000000 is 0x120000000, which would wrap to 0x20000000 in
    // 32 bits and pass the checks below.
    const uint64_t corners = 3ull * o.triangleCount;
    o.colorFlag = in.U32();
    if (o.colorFlag == 1) {
        if (!in.Ok() || corners > in.Remaining() / 4) return false;
        o.colors.resize(size_t(corners));
        for (uint32_t& c : o.colors) c = in.U32();
    }
    uint32_t vertexCount = in.U32();
    // The corners are the vertices, three per triangle; fewer would leave triangles without corners.
    if (!in.Ok() || vertexCount < corners || vertexCount > in.Remaining() / sizeof(ObjVertex)) return false;
    o.vertices.resize(vertexCount);
    for (ObjVertex& v : o.vertices) {
        v.x = ReadFiniteF32(in); v.y = ReadFiniteF32(in); v.z = ReadFiniteF32(in);
        v.nx = ReadFiniteF32(in); v.ny = ReadFiniteF32(in); v.nz = ReadFiniteF32(in);
        v.u = ReadFiniteF32(in); v.v = ReadFiniteF32(in);
    }
    if (!in.Ok()) return false;
    // Index i is valid in both lists, since vertexCount is at least the corner count; surplus
    // vertices get no lit copy. The OR forces full alpha: 0x00102030 becomes 0xFF102030.
    if (o.colorFlag == 1) {
        o.litVertices.resize(size_t(corners));
        for (size_t i = 0; i < o.litVertices.size(); ++i) {
            LitVertex& l = o.litVertices[i];
            const ObjVertex& v = o.vertices[i];
            l.x = v.x; l.y = v.y; l.z = v.z;
            l.diffuse = o.colors[i] | 0xFF000000u;
            l.u = v.u; l.v = v.v;
        }
    }
    return true;
}

}  // namespace

CObjArchive::~CObjArchive() = default;

void CObjArchive::Clear() {
    m_groups.clear();
    m_groups.shrink_to_fit();
}

// A null path returns before Clear and so keeps the earlier contents; other failures leave the
// archive empty.
bool CObjArchive::Load(const char* path) {
    if (!path) return false;
    Clear();
    std::optional<std::vector<uint8_t>> bytes = platform::files::ReadWholeFile(path);
    if (!bytes) return false;
    if (!Parse(*bytes)) {
        platform::sys::MessageBox(nullptr, std::string("Broken mesh archive ") + path, "error");
        return false;
    }
    return true;
}

bool CObjArchive::Parse(std::span<const uint8_t> bytes) {
    Clear();
    ByteReader in(bytes);
    uint16_t groupCount = in.U16();
    // Six unread bytes follow the two-byte count, so the offset table starts at byte 8.
    in.Skip(6);
    if (!in.Ok() || groupCount > in.Remaining() / 4) return false;
    std::vector<uint32_t> offsets(groupCount);
    for (uint32_t& o : offsets) o = in.U32();

    std::vector<ObjGroup> groups(groupCount);
    for (size_t i = 0; i < groups.size(); ++i) {
        // Offsets count from the start of the archive, so each group gets its own reader and
        // groups need not follow one another.
        ByteReader at(bytes);
        if (!at.Seek(offsets[i])) return false;
        uint32_t objectCount = at.U32();
        for (uint32_t& w : groups[i].words) w = at.U32();
        if (!at.Ok() || objectCount > at.Remaining() / kMinObjectSize) return false;
        groups[i].objects.resize(objectCount);
        for (ObjMesh& o : groups[i].objects)
            if (!ReadObject(at, o)) return false;
    }
    m_groups = std::move(groups);
    return true;
}
