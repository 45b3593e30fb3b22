/*
 * Writes the mesh as arrays in a fixed order, each behind a 32-bit count. There are no offsets, so
 * where an array starts follows from the counts and record sizes before it, and changing either
 * shifts all that comes later. Indexes are written as they stand, without a range check.
 */
#include "tools/formats/NxdWriter.h"

#include "platform/ByteWriter.h"

namespace {

void Vec3(ByteWriter& out, const Vector3& v) {
    out.F32(v.x);
    out.F32(v.y);
    out.F32(v.z);
}

}  // namespace

std::vector<uint8_t> WriteNxd(const NxdFile& file) {
    ByteWriter out;
    out.U32(uint32_t(file.bones.size()));
    // A bone record takes 92 bytes: the parent, 64 for the name and two vectors.
    for (const NxdBone& b : file.bones) {
        out.I32(b.parent);
        out.FixedString(b.name, 64);
        Vec3(out, b.position);
        Vec3(out, b.rotation);
    }
    // Both lists share one 16-byte record form, and each has its own count, so they may differ in
    // length.
    for (const auto* list : {&file.vertices, &file.normals}) {
        out.U32(uint32_t(list->size()));
        for (const NxdVertex& v : *list) {
            out.I32(v.bone);
            Vec3(out, v.position);
        }
    }
    out.U32(uint32_t(file.texCoords.size()));
    for (const NxdTexCoord& t : file.texCoords) {
        out.F32(t.u);
        out.F32(t.v);
    }
    out.U32(uint32_t(file.materials.size()));
    for (const NxdMaterial& m : file.materials) {
        out.FixedString(m.textureName, 64);
        out.I32(m.firstFace);
        out.I32(m.faceCount);
    }
    out.U32(uint32_t(file.corners.size()));
    for (const NxdCorner& c : file.corners) {
        out.I32(c.vertex);
        out.I32(c.normal);
        out.I32(c.texCoord);
    }
    out.U32(uint32_t(file.faces.size()));
    for (const NxdFace& f : file.faces) {
        out.I32(f.tag);
        for (int32_t c : f.corner) out.I32(c);
    }
    return std::move(out.Data());
}
