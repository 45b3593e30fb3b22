/*
 * Loads a skinned model from a chunk, then lights and draws it in the pose its bones currently
 * have. Read checks list counts against the bytes left, and the indices that drawing follows
 * against their lists, which lets Draw index without checks of its own; it ends by building the
 * rest pose. Draw refreshes the light direction of each bone, fills the skinned lists, then sends
 * one batch per sub-mesh, with VertexLight giving the brightness of each vertex. The pose comes
 * from the bones' current matrices, which Draw reads but does not change.
 */
#include "effects/ews/CEwsModelRes.h"

#include <algorithm>
#include <cmath>

#include "effects/ews/CEwsChunk.h"
#include "effects/ews/CEwsSubMesh.h"
#include "effects/ews/CEwsTextureRes.h"
#include "effects/ews/EwsFields.h"
#include "effects/ews/EwsNames.h"
#include "effects/ews/EwsPose.h"
#include "effects/fx/CFxBatch.h"
#include "gfx/ModelMath.h"
#include "platform/raster/RasterTypes.h"

namespace {

// Bytes per record in the file: a bone index with three floats, two floats, and three 32-bit
// indices.
constexpr size_t kBoundPointSize = 16, kTexCoordSize = 8, kTripleSize = 12;
constexpr float kLitBeyond = 0.57f;   // normals closer than this to the light direction darken

// A list count the rest of the body can hold.
bool CountFits(ByteReader& in, uint32_t count, size_t recordSize) {
    // Dividing avoids the overflow that count * recordSize could have: with 40 bytes left and
    // 16-byte records, 2 passes and 3 fails. Callers test this before they resize, so an
    // impossible count takes no memory.
    return in.Ok() && count <= in.Remaining() / recordSize;
}

bool ReadBoundPoints(ByteReader& in, std::vector<CEwsSubMesh::BoundPoint>& list, size_t bones) {
    const uint32_t count = in.U32();
    if (!CountFits(in, count, kBoundPointSize)) return false;
    list.resize(count);
    for (auto& p : list) {
        p.bone = in.U32();
        p.x = in.F32();
        p.y = in.F32();
        p.z = in.F32();
        // Draw looks the bone up by this index without a check. It also means that a model without
        // bones cannot have bound points.
        if (p.bone >= bones) return false;
    }
    return in.Ok();
}

bool ReadTriples(ByteReader& in, std::vector<CEwsSubMesh::Triple>& list) {
    const uint32_t count = in.U32();
    if (!CountFits(in, count, kTripleSize)) return false;
    list.resize(count);
    for (auto& t : list) {
        t.position = in.U32();
        t.normal = in.U32();
        t.texCoord = in.U32();
    }
    return in.Ok();
}

bool ReadSubMesh(ByteReader& in, CEwsSubMesh& s, size_t bones) {
    s.textureName = ReadEwsName(in);
    in.Bytes(s.colour1, 3);
    in.Bytes(s.colour2, 3);
    s.value1 = in.U32();
    s.value2 = in.U8();
    s.value3 = in.U8();
    s.lastValue = in.U32();
    if (!ReadBoundPoints(in, s.positions, bones) || !ReadBoundPoints(in, s.normals, bones)) return false;
    const uint32_t coords = in.U32();
    if (!CountFits(in, coords, kTexCoordSize)) return false;
    s.texCoords.resize(coords);
    for (auto& t : s.texCoords) {
        t.u = in.F32();
        t.v = in.F32();
    }
    if (!ReadTriples(in, s.renderVertices) || !ReadTriples(in, s.secondTriples)) return false;
    // This word is read and dropped to reach the index count behind it.
    in.U32();
    const uint32_t indices = in.U32();
    if (!CountFits(in, indices, 2)) return false;
    s.indices.resize(indices);
    for (uint16_t& i : s.indices) i = in.U16();
    if (!in.Ok()) return false;
    // Draw follows these three indices for each vertex, and the index list points into
    // renderVertices, so one index outside its list fails the load.
    for (const auto& r : s.renderVertices)
        if (r.position >= s.positions.size() || r.normal >= s.normals.size() || r.texCoord >= s.texCoords.size())
            return false;
    for (uint16_t i : s.indices)
        if (i >= s.renderVertices.size()) return false;
    // Gives the skinned lists the size of their sources, as Draw overwrites them entry by entry
    // and does not resize.
    s.skinnedPositions = s.positions;
    s.skinnedNormals = s.normals;
    return true;
}

// Cuts off the fraction: 127.5 gives 127, 300 gives 255 and -4 gives 0. The negated test also
// sends NaN to 0.
uint8_t ColourByte(float value) {
    // Colours from a file may lie outside 0..1; a float outside a byte's range has no byte value.
    if (!(value > 0)) return 0;
    return value >= 255 ? 255 : uint8_t(value);
}

// The left matrix acts first: inverseBind takes a rest-pose point into the bone's space, then
// current places it in the pose. While current is still the rest pose the two cancel out and the
// point stays where it was.
Vector3 Skin(const CEwsSubMesh::BoundPoint& p, const EwsModelBone& b) {
    return AffinePoint(b.inverseBind * b.current, Vector3{p.x, p.y, p.z});
}

}  // namespace

CEwsModelRes::CEwsModelRes() = default;
CEwsModelRes::~CEwsModelRes() = default;

// Empties both lists first, so an object can be read into again. On false they keep what was read
// before the failure, and the bind pose is not built.
bool CEwsModelRes::Read(CEwsChunk& chunk) {
    bones.clear();
    subMeshes.clear();
    ByteReader& in = chunk.In();
    formatWord = in.U32();
    name = ReadEwsName(in);
    const uint32_t boneCount = in.U32();
    if (!CountFits(in, boneCount, 4 + kEwsNameField + 24)) return false;
    bones.reserve(boneCount);
    for (uint32_t i = 0; i < boneCount; ++i) {
        auto b = std::make_unique<EwsModelBone>();
        b->parent = in.I32();
        b->name = ReadEwsName(in);
        ReadFloats(in, b->restOffset);
        ReadFloats(in, b->restRotation);
        // A parent of -1 marks a root; any other value must be an index into the list, since
        // BuildBindPose looks it up.
        if (!in.Ok() || b->parent < -1 || b->parent >= int32_t(boneCount)) return false;
        bones.push_back(std::move(b));
    }
    const uint32_t subCount = in.U32();
    // A sub-mesh record is at least its name, its carried fields and six list counts.
    if (!CountFits(in, subCount, kEwsNameField + 16 + 6 * 4 + 4)) return false;
    subMeshes.reserve(subCount);
    for (uint32_t i = 0; i < subCount; ++i) {
        auto s = std::make_unique<CEwsSubMesh>();
        if (!ReadSubMesh(in, *s, bones.size())) return false;
        subMeshes.push_back(std::move(s));
    }
    BuildBindPose();
    return true;
}

// ---------------------------------------------------------------------------------------------
// The rest pose: Rx Rz Ry with the rest offset, chained to the parent; its inverse is the bind matrix.
void CEwsModelRes::BuildBindPose() {
    // A single pass in list order takes the parent's current matrix as it stands, so parents
    // belong before their children.
    for (auto& b : bones) {
        const CMatrix4 r = EwsPoseMatrix(b->restRotation, b->restOffset);
        b->local = r;
        b->current = b->parent < 0 ? r : r * bones[size_t(b->parent)]->current;
        b->current.Inverse(&b->inverseBind);
    }
}

int32_t CEwsModelRes::FindBone(const std::string& boneName) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i]->name == boneName) return int32_t(i);
    return -1;
}

// When several sub-meshes use one texture the first is returned; -1 means that none does.
int32_t CEwsModelRes::FindSubMesh(const std::string& textureName) const {
    for (size_t i = 0; i < subMeshes.size(); ++i)
        if (subMeshes[i]->textureName == textureName) return int32_t(i);
    return -1;
}

// Turning the light back through each bone's current matrix lets VertexLight work with the
// unskinned normals. The result goes stale when a bone moves, so Draw calls this every time.
void CEwsModelRes::UpdateBoneLights() {
    const Vector3 light{lightDirection[0], lightDirection[1], lightDirection[2]};
    for (auto& b : bones) {
        CMatrix4 inverse;
        b->current.Inverse(&inverse);
        const Vector3 d = Direction(inverse, light);
        b->lightDirection[0] = d.x;
        b->lightDirection[1] = d.y;
        b->lightDirection[2] = d.z;
    }
}

// The result lies in 0..1; an index outside its list gives 0, which draws black.
float CEwsModelRes::VertexLight(uint32_t subMesh, uint32_t normal) const {
    if (subMesh >= subMeshes.size() || normal >= subMeshes[subMesh]->normals.size()) return 0;
    const CEwsSubMesh::BoundPoint& n = subMeshes[subMesh]->normals[normal];
    if (n.bone >= bones.size()) return 0;
    const float* l = bones[n.bone]->lightDirection;
    float d = n.x * l[0] + n.y * l[1] + n.z * l[2];
    // Bounds k to 1 at most, even when the normal or the light is longer than unit length.
    d = std::clamp(d, -1.0f, 1.0f);
    float level = float(ambientLevel + diffuseLevel);
    // k runs from 0 at the threshold to 1 at d = 1 and takes away that share of the diffuse level.
    // With both levels at 100, d = 0.785 gives k = 0.5 and a level of 150, d = 1 leaves 100, and d
    // at or below 0.57 keeps the full 200.
    const float k = (d - kLitBeyond) / (1 - kLitBeyond);
    if (k > 0) level -= float(diffuseLevel) * k;
    level = std::clamp(level, 0.0f, 255.0f);
    return level / 255.0f;
}

// ---------------------------------------------------------------------------------------------
// Rigid skinning, then one batch per sub-mesh.
void CEwsModelRes::Draw(CFxBatch* batch) {
    if (!batch || !enabled) return;
    UpdateBoneLights();
    for (auto& s : subMeshes) {
        for (size_t i = 0; i < s->positions.size(); ++i) {
            const Vector3 v = Skin(s->positions[i], *bones[s->positions[i].bone]);
            s->skinnedPositions[i] = {s->positions[i].bone, v.x, v.y, v.z};
        }
        for (size_t i = 0; i < s->normals.size(); ++i) {
            const Vector3 v = Skin(s->normals[i], *bones[s->normals[i].bone]);
            s->skinnedNormals[i] = {s->normals[i].bone, v.x, v.y, v.z};
        }
    }
    for (uint32_t m = 0; m < subMeshes.size(); ++m) {
        const CEwsSubMesh& s = *subMeshes[m];
        // The texture is set per batch, so each sub-mesh needs its own.
        batch->Begin(uint32_t(s.renderVertices.size()), uint32_t(s.indices.size()), s.texture, platform::raster::kTriangleList, 0);
        for (const auto& r : s.renderVertices) {
            const float light = VertexLight(m, r.normal);
            // Alpha goes in the top byte, then red, green and blue. Light dims only the colours,
            // so an alpha of 0.5 gives 0x7F however the vertex is lit.
            const uint32_t argb = uint32_t(ColourByte(alpha * 255)) << 24 |
                                  uint32_t(ColourByte(light * lightColour[0] * colour[0] * 255)) << 16 |
                                  uint32_t(ColourByte(light * lightColour[1] * colour[1] * 255)) << 8 |
                                  uint32_t(ColourByte(light * lightColour[2] * colour[2] * 255));
            // skinnedPositions runs parallel to positions, so the position index from the file
            // fits both.
            const auto& p = s.skinnedPositions[r.position];
            const auto& t = s.texCoords[r.texCoord];
            batch->AddVertex(p.x, p.y, p.z, argb, t.u, t.v);
        }
        for (uint16_t i : s.indices) batch->AddIndex(i);
        batch->Flush();
    }
}
