/*
 * Serialises groups of mesh objects behind a table of offsets counted from the start of the file.
 * WriteObjArchive reserves the table and fills in each entry when it reaches that group, while
 * Object writes one mesh with its optional blocks. MakeObjGroup builds a small group for it from
 * bare triangles.
 */
#include "tools/formats/ObjArchiveWriter.h"

#include "platform/ByteWriter.h"

namespace {

void Matrix(ByteWriter& out, const CMatrix4& m) {
    // The first index changes slowest: i = 6 writes At(1, 2).
    for (int i = 0; i < 16; ++i) out.F32(m.At(i / 4, i % 4));
}

void Object(ByteWriter& out, const ObjMesh& o) {
    // The length counts the terminator, so a name of three letters is written as 4.
    out.U32(uint32_t(o.name.size() + 1));
    out.Bytes(o.name.data(), o.name.size());
    out.U8(0);
    out.U32(o.matrixFlag);
    // The block follows for exactly 1; another value is written without it.
    if (o.matrixFlag == 1) {
        out.U32(o.matrixWord);
        Matrix(out, o.extraMatrix);
    }
    for (uint32_t w : o.words4) out.U32(w);
    for (uint32_t w : o.words3) out.U32(w);
    out.U32(o.word);
    out.U32(o.triangleCount);
    for (uint32_t w : o.words4b) out.U32(w);
    Matrix(out, o.placement);
    out.U32(o.extraFlag);
    if (o.extraFlag == 1) {
        for (const ObjExtraArray& e : o.extra) {
            out.U32(e.flag);
            if (e.flag != 1) continue;
            // The count comes from its own field, not from the size of the records, so the caller
            // has to keep the two in step.
            out.U32(e.count);
            out.Bytes(e.records.data(), e.records.size());
        }
    }
    out.U32(o.colorFlag);
    // The colours carry no count of their own in the file.
    if (o.colorFlag == 1)
        for (uint32_t c : o.colors) out.U32(c);
    out.U32(uint32_t(o.vertices.size()));
    for (const ObjVertex& v : o.vertices) {
        for (float f : {v.x, v.y, v.z, v.nx, v.ny, v.nz, v.u, v.v}) out.F32(f);
    }
}

}  // namespace

std::vector<uint8_t> WriteObjArchive(const std::vector<ObjGroup>& groups) {
    ByteWriter out;
    out.U16(uint16_t(groups.size()));
    out.Bytes("\0\0\0\0\0\0", 6);
    // The table starts at byte 8; with two groups it ends at 16, where the first group begins.
    size_t table = out.Size();
    for (size_t i = 0; i < groups.size(); ++i) out.U32(0);
    for (size_t i = 0; i < groups.size(); ++i) {
        out.PutU32At(table + 4 * i, uint32_t(out.Size()));
        const ObjGroup& g = groups[i];
        out.U32(uint32_t(g.objects.size()));
        for (uint32_t w : g.words) out.U32(w);
        for (const ObjMesh& o : g.objects) Object(out, o);
    }
    return std::move(out.Data());
}

ObjGroup MakeObjGroup(const char* name, const std::vector<ObjVertex>& corners, float x, float y, float z,
                      const std::vector<uint32_t>& colors) {
    ObjGroup g;
    ObjMesh o;
    o.name = name;
    // Rounds down: 7 corners count as 2 triangles, though all 7 are kept as vertices.
    o.triangleCount = uint32_t(corners.size() / 3);
    SetTranslation(o.placement, x, y, z);
    o.vertices = corners;
    if (!colors.empty()) {
        o.colorFlag = 1;
        o.colors = colors;
    }
    g.objects.push_back(std::move(o));
    return g;
}
