/*
 * Loads a skinned mesh, poses its bones from a motion and draws it with the parts, glows and
 * weapon trail hung on it. Parse checks the file and moves the vertices into bone space;
 * BuildDrawBuffers must then be called before any geometry shows. For each frame ApplyFrame sets
 * the bone world matrices and passes the pose down to attached parts, and Draw skins the vertices
 * and issues the draws. A part can be shared by several bodies but holds one pose at a time, that
 * of the last host to pose it, so one body should be posed and drawn before the next.
 */
#include "gfx/CNxdMesh.h"

#include <algorithm>

#include "gfx/CBillboard.h"
#include "gfx/CCamera.h"
#include "gfx/CMatrix4.h"
#include "gfx/CNxaAnim.h"
#include "gfx/CWeaponTrail.h"
#include "gfx/ModelFiles.h"
#include "platform/ByteReader.h"
#include "platform/raster/Raster.h"

namespace {

// Indexed by channel number. Names must match the file's byte for byte, lower-case knee included,
// and channels 0, 1 and 3 all hang on the hips.
constexpr const char* kChannelBones[CNxdMesh::kChannelCount] = {
    "Hips", "Hips", "Spine", "Hips", "LeftWeapon", "LeftShoulder", "LeftElbow", "Leftknee",
    "LeftAnkle", "RightWeapon", "RightShoulder", "RightElbow", "Rightknee", "RightAnkle",
};

constexpr int kTrailSegments = 10;
constexpr uint32_t kTrailStart = 0x008500, kTrailEnd = 0x000000;
constexpr float kTrailLength = 500.0f;
constexpr int kTrailChannel = 9;

// RotationX(1.57) x Scale(-1, -1, 1): the file's axes into the client's. 1.57, not pi/2, as the
// models were authored against it.
CMatrix4 BuildCMatrix4() { return RotationMatrix(0, 1.57f) * ScaleMatrix(-1, -1, 1); }

CMatrix4 RotationXYZ(const Vector3& r) {
    return RotationMatrix(0, r.x) * RotationMatrix(1, r.y) * RotationMatrix(2, r.z);
}

// The code is a single bit that picks one of the six axis orders, and the leftmost factor is
// applied first: 16 turns about Z, then X, then Y. An unknown code drops the angles altogether.
CMatrix4 RotationByOrder(uint8_t order, const Vector3& r) {
    const CMatrix4 rx = RotationMatrix(0, r.x), ry = RotationMatrix(1, r.y),
                     rz = RotationMatrix(2, r.z);
    switch (order) {
    case 1: return rx * ry * rz;
    case 2: return rx * rz * ry;
    case 4: return ry * rz * rx;
    case 8: return ry * rx * rz;
    case 16: return rz * rx * ry;
    case 32: return rz * ry * rx;
    default: return kIdentityMatrix;
    }
}

Vector3 ReadVec3(ByteReader& in) {
    Vector3 v;
    v.x = ReadFiniteF32(in);
    v.y = ReadFiniteF32(in);
    v.z = ReadFiniteF32(in);
    return v;
}

// A count that the rest of the file cannot hold is refused before anything is allocated.
bool ReadCount(ByteReader& in, size_t recordSize, uint32_t& count) {
    count = in.U32();
    // The division rounds down, so 100 bytes left with 12-byte records admit a count of 8 but not
    // 9. Ok is tested as well because a count read past the end means nothing.
    return in.Ok() && count <= in.Remaining() / recordSize;
}

bool InRange(int32_t index, size_t count) { return index >= 0 && size_t(index) < count; }

}  // namespace

CNxdMesh::CNxdMesh() : m_meshMatrix(BuildCMatrix4()) {}

CNxdMesh::~CNxdMesh() {
    // A part destroyed while still attached leaves every channel holding it, so no dangling part is drawn.
    for (CNxdMesh* holder : m_holders)
        for (AttachChannel& ch : holder->m_channels)
            if (ch.part == this) ch.part = nullptr;
    m_holders.clear();
    m_host = nullptr;
    // Its DetachAll takes this mesh out of the holder lists of its own parts, which would
    // otherwise keep a pointer to a destroyed host.
    Release();
}

// Empties the mesh but leaves m_holders and m_host alone, so a mesh that is reloaded while worn
// stays on its hosts' channels. Its own parts, trail and glows are let go and have to be set up
// again.
void CNxdMesh::Release() {
    FreeDrawBuffers();
    m_bones.clear();
    m_vertices.clear();
    m_normals.clear();
    m_texCoords.clear();
    m_materials.clear();
    m_corners.clear();
    m_faces.clear();
    m_bones.shrink_to_fit();
    m_vertices.shrink_to_fit();
    m_normals.shrink_to_fit();
    m_texCoords.shrink_to_fit();
    m_materials.shrink_to_fit();
    m_corners.shrink_to_fit();
    m_faces.shrink_to_fit();
    m_trail.reset();
    m_trailVisible = false;
    m_trailBone = -1;
    DetachAll();
    for (AttachChannel& ch : m_channels) ch.bone = -1;
    FreeGlow();
}

bool CNxdMesh::Load(const char* path, bool withTrail) {
    if (!path) return false;
    Release();
    if (!LoadModelFile(path, "nxd", "NXD Load Error", [this](std::span<const uint8_t> b) { return Parse(b); }))
        return false;
    m_name = ModelBaseName(path);
    // The trail has to wait for the bones, since CreateTrail looks its bone up by name.
    if (withTrail) CreateTrail();
    return true;
}

// The blocks come in a fixed order: bones, vertices, normals, texture coordinates, materials,
// corners, faces. Each index is checked against the block it points into, because skinning and
// drawing later use them unchecked. All goes into locals first, so a refusal at any point leaves
// the mesh as empty as Release made it.
bool CNxdMesh::Parse(std::span<const uint8_t> bytes) {
    Release();
    ByteReader in(bytes);
    uint32_t count = 0;

    if (!ReadCount(in, kBoneSize, count)) return false;
    std::vector<NxdBone> bones(count);
    for (size_t i = 0; i < bones.size(); ++i) {
        NxdBone& b = bones[i];
        b.parent = in.I32();
        if (!ReadNameField(in, 64, b.name)) return false;
        b.position = ReadVec3(in);
        b.rotation = ReadVec3(in);
        // World matrices are built in array order, so a parent must come earlier.
        if (b.parent != -1 && !(b.parent >= 0 && size_t(b.parent) < i)) return false;
        // Skin uses this mark to tell the skeleton's real root from a lone bone without children.
        if (b.parent >= 0) bones[size_t(b.parent)].hasChild = true;
    }

    auto readBoneVectors = [&](std::vector<NxdVertex>& out) {
        if (!ReadCount(in, kVertexSize, count)) return false;
        out.resize(count);
        for (NxdVertex& v : out) {
            v.bone = in.I32();
            v.position = ReadVec3(in);
            if (!InRange(v.bone, bones.size())) return false;
        }
        return in.Ok();
    };
    std::vector<NxdVertex> vertices, normals;
    if (!readBoneVectors(vertices) || !readBoneVectors(normals)) return false;

    if (!ReadCount(in, kTexCoordSize, count)) return false;
    std::vector<NxdTexCoord> texCoords(count);
    for (NxdTexCoord& t : texCoords) {
        t.u = ReadFiniteF32(in);
        t.v = ReadFiniteF32(in);
    }

    if (!ReadCount(in, kMaterialSize, count)) return false;
    std::vector<NxdMaterial> materials(count);
    for (NxdMaterial& m : materials) {
        if (!ReadNameField(in, 64, m.textureName)) return false;
        m.firstFace = in.I32();
        m.faceCount = in.I32();
    }

    // The corner limit matters because BuildDrawBuffers narrows corner numbers to 16-bit indices.
    if (!ReadCount(in, kCornerSize, count) || count > kMaxCorners) return false;
    std::vector<NxdCorner> corners(count);
    for (NxdCorner& c : corners) {
        c.vertex = in.I32();
        c.normal = in.I32();
        c.texCoord = in.I32();
        if (!InRange(c.vertex, vertices.size()) || !InRange(c.normal, normals.size()) ||
            !InRange(c.texCoord, texCoords.size()))
            return false;
    }

    if (!ReadCount(in, kFaceSize, count)) return false;
    std::vector<NxdFace> faces(count);
    for (NxdFace& f : faces) {
        f.tag = in.I32();
        for (int32_t& c : f.corner) {
            c = in.I32();
            if (!InRange(c, corners.size())) return false;
        }
    }
    if (!in.Ok()) return false;
    for (const NxdMaterial& m : materials) {
        // Materials precede the faces in the file, so their ranges can be checked only now. The
        // sum is taken in 64 bits: a first face of 2147483647 plus a count of 1 would overflow 32
        // bits and could slip through.
        if (m.firstFace < 0 || m.faceCount < 0 || int64_t(m.firstFace) + m.faceCount > int64_t(faces.size()))
            return false;
    }

    m_bones = std::move(bones);
    m_vertices = std::move(vertices);
    m_normals = std::move(normals);
    m_texCoords = std::move(texCoords);
    m_materials = std::move(materials);
    m_corners = std::move(corners);
    m_faces = std::move(faces);
    ComputeBindPose();
    return true;
}

// Must run exactly once on freshly parsed data, since it rewrites the vertices in place and a
// second run would apply the inverse again. For example, without rotations, a root at (0, 10, 0)
// and a child at (0, 5, 0) from it put the child at (0, 15, 0); a vertex of the child at (0, 16,
// 0) is stored as (0, 1, 0).
void CNxdMesh::ComputeBindPose() {
    for (NxdBone& b : m_bones) {
        b.local = RotationXYZ(b.rotation);
        SetTranslation(b.local, b.position.x, b.position.y, b.position.z);
        b.world = b.parent < 0 ? b.local : b.local * m_bones[size_t(b.parent)].world;
        b.inverseBind = InverseAffine(b.world);
    }
    for (NxdVertex& v : m_vertices) v.position = AffinePoint(m_bones[size_t(v.bone)].inverseBind, v.position);
    for (NxdVertex& n : m_normals) n.position = Direction(m_bones[size_t(n.bone)].inverseBind, n.position);
    FillChannels();
}

void CNxdMesh::FillChannels() {
    for (int c = 0; c < kChannelCount; ++c) {
        m_channels[c].bone = -1;
        for (size_t i = 0; i < m_bones.size(); ++i)
            if (m_bones[i].name == kChannelBones[c]) m_channels[c].bone = int32_t(i);   // the last one wins
    }
}

// Returns the first match, while FillChannels keeps the last: with two bones named Spine at 2 and
// 5, this gives 2 and channel 2 gets 5.
int CNxdMesh::FindBone(const std::string& name) const {
    for (size_t i = 0; i < m_bones.size(); ++i)
        if (m_bones[i].name == name) return int(i);
    return -1;
}

// The trail starts hidden. If the mesh has no RightWeapon bone, m_trailBone stays -1 and the trail
// is never sampled.
void CNxdMesh::CreateTrail() {
    m_trail = std::make_unique<CWeaponTrail>();
    m_trail->Init(kTrailSegments, kTrailStart, kTrailEnd, 1, kTrailLength);
    m_trailVisible = false;
    m_trailBone = -1;
    AttachTrail(kTrailChannel);
}

// Makes one vertex per corner rather than per position, because a corner pairs a position with its
// own texture coordinates. The indices never change after this; Skin refills the positions,
// texture coordinates and diffuse colour on each draw.
void CNxdMesh::BuildDrawBuffers() {
    if (m_bones.empty()) return;
    FreeDrawBuffers();
    LitVertex blank;
    blank.diffuse = 0x00FFFFFF;
    blank.specular = 0x00FFFFFF;
    m_drawVertices.assign(m_corners.size(), blank);
    m_drawIndices.resize(m_faces.size() * 3);
    // Face 2, for instance, fills indices 6, 7 and 8, which is the layout Draw relies on when it
    // turns a material's face range into an index range.
    for (size_t f = 0; f < m_faces.size(); ++f)
        for (int k = 0; k < 3; ++k) m_drawIndices[3 * f + k] = uint16_t(m_faces[f].corner[k]);
}

void CNxdMesh::FreeDrawBuffers() {
    m_drawVertices.clear();
    m_drawVertices.shrink_to_fit();
    m_drawIndices.clear();
    m_drawIndices.shrink_to_fit();
}

// Copies the geometry, glows and bone poses, but not the attached parts, the holders or the draw
// buffers, so BuildDrawBuffers is needed before the copy shows. The self test comes first because
// Release would empty the source.
void CNxdMesh::CopyFrom(const CNxdMesh& source) {
    if (&source == this) return;
    Release();
    m_name = source.m_name;
    m_bones = source.m_bones;
    m_vertices = source.m_vertices;
    m_normals = source.m_normals;
    m_texCoords = source.m_texCoords;
    m_materials = source.m_materials;   // the textures stay owned elsewhere
    m_corners = source.m_corners;
    m_faces = source.m_faces;
    // Only the channels are rebuilt: the copied vertices are already in bone space, and
    // ComputeBindPose would move them a second time.
    FillChannels();
    // The copy gets a fresh, hidden trail with the default colours and length, not the source's
    // current settings.
    if (source.m_trail) CreateTrail();
    m_glows.reserve(source.m_glows.size());
    for (const GlowRecord& g : source.m_glows) {
        GlowRecord copy;
        // Each glow owns its billboard, so the copy needs new ones; the frame texture is shared by
        // pointer.
        copy.billboard = std::make_unique<CBillboard>(false);
        copy.billboard->SetSize(g.billboard->HalfWidth(), g.billboard->HalfHeight(), 1);
        const Vector3& p = g.billboard->Position();
        copy.billboard->SetPosition(p.x, p.y, p.z);
        copy.billboard->SetFrameTexture(0, g.billboard->FrameTexture(0));
        copy.boneName = g.boneName;
        copy.bone = g.bone;
        copy.offset = g.offset;
        m_glows.push_back(std::move(copy));
    }
}

// Climbs through every holder, not just the current host. If a body holds an arm and the arm holds
// a blade, asking the blade about the body gives true, so the blade cannot take the body as a
// part. The climb ends because AttachPart lets no loop form.
bool CNxdMesh::IsAboveInHostChain(const CNxdMesh* mesh) const {
    if (this == mesh) return true;
    for (const CNxdMesh* holder : m_holders)
        if (holder->IsAboveInHostChain(mesh)) return true;
    return false;
}

// A cached part is shared: every body wearing the same item holds the same mesh on its channel.
// The part remembers each holder, and its host is the one it was last hung on.
void CNxdMesh::AttachPart(CNxdMesh* part, int channel) {
    if (!part || channel < 0 || channel >= kChannelCount) return;
    // A mesh carrying itself, directly or through its parts, would pose and draw without end.
    if (IsAboveInHostChain(part)) return;
    // Within one host a part sits on one channel only. The old channel is cleared directly, not
    // through DetachPart, because this mesh remains a holder.
    for (int c = 0; c < kChannelCount; ++c)
        if (c != channel && m_channels[c].part == part) m_channels[c].part = nullptr;
    if (m_channels[channel].part && m_channels[channel].part != part) DetachPart(channel);
    m_channels[channel].part = part;
    // A holder is listed once, however often the part is hung on it again.
    if (std::find(part->m_holders.begin(), part->m_holders.end(), this) == part->m_holders.end())
        part->m_holders.push_back(this);
    part->m_host = this;
    part->m_hostBone = m_channels[channel].bone;
}

void CNxdMesh::DetachPart(int channel) {
    if (channel < 0 || channel >= kChannelCount) return;
    CNxdMesh* part = m_channels[channel].part;
    m_channels[channel].part = nullptr;
    if (!part) return;
    auto& holders = part->m_holders;
    holders.erase(std::remove(holders.begin(), holders.end(), this), holders.end());
    // If the part is following some other body, losing this holder changes nothing for it.
    if (part->m_host != this) return;
    // The part goes on following the body that still holds it last, if any.
    part->m_host = nullptr;
    part->m_hostBone = -1;
    if (holders.empty()) return;
    // When A and then B wear the same part, B is its host; taking it off B makes A the host again,
    // with the bone of A's channel.
    CNxdMesh* other = holders.back();
    for (const AttachChannel& ch : other->m_channels)
        if (ch.part == part) {
            part->m_host = other;
            part->m_hostBone = ch.bone;
        }
}

void CNxdMesh::DetachAll() {
    for (int c = 0; c < kChannelCount; ++c) DetachPart(c);
}

// The host must be posed first. A root of the part takes over the world matrix of the channel's
// bone, and its own local offset is dropped. Other bones borrow the host's local matrix when the
// names match, so a sleeve bends with the arm that wears it. The borrowed matrix is not stored in
// the part, which can then be posed for another body.
void CNxdMesh::PoseFromHost(const CNxdMesh& host, int32_t channelBone) {
    for (NxdBone& b : m_bones) {
        if (b.parent < 0) {
            // A channel without its bone gives the part's roots nothing to follow: they keep their own pose.
            b.world = channelBone >= 0 ? host.m_bones[size_t(channelBone)].world : b.local;
            continue;
        }
        int same = host.FindBone(b.name);
        const CMatrix4& local = same >= 0 ? host.m_bones[size_t(same)].local : b.local;
        b.world = local * m_bones[size_t(b.parent)].world;
    }
}

void CNxdMesh::UpdateAttachments() {
    if (m_trail && m_trailVisible && m_trailBone >= 0 && size_t(m_trailBone) < m_bones.size()) {
        // The mesh matrix brings the bone into the space in which Skin leaves the vertices, so
        // that the trail lines up with the drawn weapon.
        m_trail->SetBoneMatrix(m_bones[size_t(m_trailBone)].world * m_meshMatrix);
        m_trail->Sample();
    }
    for (int c = 0; c < kChannelCount; ++c) {
        CNxdMesh* part = m_channels[c].part;
        if (!part) continue;
        // The part has to be posed before its own attachments are, since they read its world
        // matrices.
        part->PoseFromHost(*this, m_channels[c].bone);
        part->UpdateAttachments();
    }
}

// Sets every bone from one frame's keys and then poses the parts and samples a visible trail, so
// each call adds to the trail even when the frame is the same. The last argument is ignored.
void CNxdMesh::ApplyFrame(const CNxaAnim& anim, int frame, int) {
    const uint32_t frames = anim.FrameCount();
    // With 30 frames, 45 becomes 29 and -3 becomes 0. Negatives are handled before the cast, which
    // would otherwise turn them into huge numbers and pick the last frame.
    const size_t f = frames == 0 ? 0 : size_t(frame < 0 ? 0 : (uint32_t(frame) >= frames ? frames - 1 : uint32_t(frame)));
    for (NxdBone& b : m_bones) {
        const NxaNode* node = frames ? anim.FindNode(b.name) : nullptr;
        // A node without a rotation track has no order code to combine by: it poses like no node.
        if (node && node->rotationTrack < 0) node = nullptr;
        if (frames == 0) {
            b.local = RotationXYZ(b.rotation);   // no frames: the bind pose
            SetTranslation(b.local, b.position.x, b.position.y, b.position.z);
        } else if (!node) {
            // A bone the motion does not mention loses its bind rotation and keeps only its
            // position, unlike the case of a motion without frames.
            b.local = kIdentityMatrix;
            SetTranslation(b.local, b.position.x, b.position.y, b.position.z);
        } else {
            const NxaTrack& rot = anim.Tracks()[size_t(node->rotationTrack)];
            b.local = RotationByOrder(rot.order, rot.keys[f]);
            Vector3 t = b.position;
            if (node->positionTrack >= 0) {
                const Vector3& k = anim.Tracks()[size_t(node->positionTrack)].keys[f];
                // Position keys replace the bone's own offset and are stored with opposite signs.
                // For the hips a further 10 is taken off, so a key of (1, 2, 90) gives (-1, -2,
                // -100).
                t = {-k.x, -k.y, -k.z};
                if (b.name == "Hips") t.z -= 10.0f;
            }
            SetTranslation(b.local, t.x, t.y, t.z);
        }
        b.world = b.parent < 0 ? b.local : b.local * m_bones[size_t(b.parent)].world;
    }
    UpdateAttachments();
}

// Each vertex follows a single bone, without blending of weights. The bone-space positions are
// only read, so calling this again with the same pose gives the same result.
void CNxdMesh::Skin() {
    for (NxdBone& b : m_bones) b.final = b.world * m_meshMatrix;
    for (const NxdBone& b : m_bones)
        if (b.parent < 0 && b.hasChild) m_rootPosition = Translation(b.final);
    // Without draw buffers (no bones, or never built) there is nothing to fill.
    if (m_drawVertices.size() != m_corners.size()) return;
    LitVertex* out = m_drawVertices.data();
    for (const NxdCorner& c : m_corners) {
        const NxdVertex& v = m_vertices[size_t(c.vertex)];
        const Vector3 p = AffinePoint(m_bones[size_t(v.bone)].final, v.position);
        const NxdTexCoord& t = m_texCoords[size_t(c.texCoord)];
        out->x = p.x;
        out->y = p.y;
        out->z = p.z;
        out->diffuse = 0xFFFFFFFF;
        out->u = t.u;
        out->v = t.v;
        ++out;
    }
}

void CNxdMesh::Draw(Raster* device) {
    if (!device) return;
    device->SetRenderState(platform::raster::kRsLighting, 0);
    device->SetRenderState(platform::raster::kRsAlphaBlendEnable, 1);
    // Must come before DrawGlow below, which places the billboards by the final matrices made
    // here.
    Skin();
    device->SetRenderState(platform::raster::kRsSrcBlend, platform::raster::kBlendSrcAlpha);
    device->SetRenderState(platform::raster::kRsDestBlend, platform::raster::kBlendInvSrcAlpha);
    if (!m_drawVertices.empty() && m_drawVertices.size() == m_corners.size()) {
        const uint32_t vertexCount = uint32_t(m_drawVertices.size());
        for (const NxdMaterial& m : m_materials) {
            if (m.faceCount == 0) continue;
            device->SetTexture(0, m.texture);
            // A material with first face 4 and 2 faces draws 6 indices starting at index 12.
            device->DrawIndexedPrimitive(platform::raster::kTriangleList, kLitVertexFormat, m_drawVertices.data(), vertexCount,
                                         m_drawIndices.data() + 3 * size_t(m.firstFace), 3 * uint32_t(m.faceCount), 0);
        }
    }
    if (m_trail && m_trailVisible) m_trail->Draw(device);
    for (const AttachChannel& ch : m_channels)
        if (ch.part) ch.part->Draw(device);
    DrawGlow(device, Camera.eye.x, Camera.eye.y, Camera.eye.z);
    // The states are set to fixed values, not put back to what they were: lighting ends on, alpha
    // blending off, and the blend factors stay as set above. A caller that needs something else
    // must set it again.
    device->SetRenderState(platform::raster::kRsLighting, 1);
    device->SetRenderState(platform::raster::kRsAlphaBlendEnable, 0);
}

// Always shows frame 0, so it gives a still pose and not a running motion.
void CNxdMesh::DrawAnimated(Raster* device, const CNxaAnim& anim) {
    ApplyFrame(anim, 0);
    Draw(device);
}

// Draws a part by itself, first taking the host's present pose again because another body may have
// posed the shared part since. Without a host it keeps the pose it has.
void CNxdMesh::DrawPart(Raster* device) {
    if (m_host) {
        for (int c = 0; c < kChannelCount; ++c)
            if (m_host->m_channels[c].part == this) PoseFromHost(*m_host, m_host->m_channels[c].bone);
    }
    Draw(device);
}

// ---- glow billboards ----

bool CNxdMesh::LoadGlow(const char* path) {
    if (!path) return false;
    FreeGlow();
    return LoadModelFile(path, "glowbillboards", "GLW Load Error",
                         [this](std::span<const uint8_t> b) { return ParseGlow(b); });
}

bool CNxdMesh::ParseGlow(std::span<const uint8_t> bytes) {
    FreeGlow();
    ByteReader in(bytes);
    uint32_t count = in.U32();
    // The count must describe the file exactly: a longer or shorter file is not a glow file.
    if (!in.Ok() || in.Remaining() % kGlowRecordSize != 0 || count != in.Remaining() / kGlowRecordSize)
        return false;
    std::vector<GlowRecord> glows;
    glows.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        GlowRecord g;
        if (!ReadNameField(in, 64, g.boneName)) return false;
        float halfWidth = ReadFiniteF32(in), halfHeight = ReadFiniteF32(in);
        float a = ReadFiniteF32(in), b = ReadFiniteF32(in), c = ReadFiniteF32(in);
        // A boneless mesh has no bone 0 to hang a glow on.
        if (m_bones.empty()) continue;
        // The file's axes are swapped and mirrored here: (1, 2, 3) becomes (-1, -3, 2).
        g.offset = {-a, -c, b};
        g.billboard = std::make_unique<CBillboard>(false);
        g.billboard->SetSize(halfWidth, halfHeight, 1);
        g.billboard->SetPosition(g.offset.x, g.offset.y, g.offset.z);
        int bone = FindBone(g.boneName);
        // A glow whose bone is unknown goes to bone 0 and is not dropped.
        g.bone = bone < 0 ? 0 : bone;
        glows.push_back(std::move(g));
    }
    if (!in.Ok()) return false;
    // Transformed as a direction, not a point, because the offset is measured from the bone and
    // not from the model's origin. DrawGlow later adds the bone's position.
    for (GlowRecord& g : glows) g.offset = Direction(m_bones[size_t(g.bone)].inverseBind, g.offset);
    m_glows = std::move(glows);
    return true;
}

// Reaches only the glows present now, so it belongs after LoadGlow.
void CNxdMesh::SetGlowTexture(Surface* texture) {
    for (GlowRecord& g : m_glows) g.billboard->SetFrameTexture(0, texture);
}

void CNxdMesh::DrawGlow(Raster* device, float eyeX, float eyeY, float eyeZ) {
    if (m_glows.empty() || !m_glowFlag) return;
    for (GlowRecord& g : m_glows) {
        const Vector3 p = AffinePoint(m_bones[size_t(g.bone)].final, g.offset);
        g.billboard->SetPosition(p.x, p.y, p.z);
        g.billboard->Draw(device, 0, eyeX, eyeY, eyeZ, 0);
    }
}

void CNxdMesh::FreeGlow() {
    m_glows.clear();
    m_glows.shrink_to_fit();
}

// ---- weapon trail ----

void CNxdMesh::SetTrailVisible(bool visible) {
    if (m_trail) m_trailVisible = visible;
}

void CNxdMesh::SetTrailColor(uint32_t startColor, uint32_t endColor) {
    if (m_trail) m_trail->SetColor(startColor, endColor);
}

// Style 2 points the blade along +X and any other value along -Y. Length and direction change even
// when AttachTrail then refuses the channel.
void CNxdMesh::SetTrailStyle(float length, uint8_t style, int channel) {
    if (!m_trail) return;
    m_trail->SetLength(length);
    m_trail->SetBladeDirection(style == 2 ? Vector3{1, 0, 0} : Vector3{0, -1, 0});
    AttachTrail(channel);
}

void CNxdMesh::AttachTrail(int channel) {
    if (!m_trail) return;
    // Only channels 9 to 11 can carry the trail. For another channel, or when the bone is missing,
    // the trail stays on the bone it had.
    const char* name = channel == 9 ? "RightWeapon" : channel == 10 ? "RightShoulder" : channel == 11 ? "RightElbow" : nullptr;
    if (!name) return;
    int bone = FindBone(name);
    if (bone < 0) return;
    m_trailBone = bone;
    m_trail->Reset(m_bones[size_t(bone)].world);
}
