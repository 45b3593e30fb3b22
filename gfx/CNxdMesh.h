#pragma once
// The one model class for everything that moves or is held: a bone-rigid mesh read from an ".nxd"
// file. Every vertex follows one bone; the lit-vertex buffer is filled on the processor at each
// draw. Other meshes hang on fourteen named attachment channels; a body may carry a weapon trail
// and a weapon its glow billboards.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "gfx/LitVertex.h"
#include "gfx/ModelMath.h"

class CBillboard;
class CNxaAnim;
class Raster;
class CWeaponTrail;
class Surface;

struct NxdBone {
    int32_t parent = -1;           // -1 for a root; always an earlier bone
    std::string name;              // compared byte for byte
    Vector3 position;             // bind position relative to the parent
    Vector3 rotation;             // bind rotation about X, Y, Z in radians
    bool hasChild = false;         // some bone names this one its parent
    CMatrix4 local = kIdentityMatrix, world = kIdentityMatrix, inverseBind = kIdentityMatrix, final = kIdentityMatrix;
};

struct NxdVertex {                 // also the layout of a normal
    int32_t bone = 0;
    Vector3 position;             // bone space after loading
};

struct NxdTexCoord {
    float u = 0, v = 0;
};

struct NxdMaterial {
    std::string textureName;
    int32_t firstFace = 0;
    int32_t faceCount = 0;
    Surface* texture = nullptr;    // set by the owner of the mesh, never released by it
};

struct NxdCorner {
    int32_t vertex = 0, normal = 0, texCoord = 0;
};

struct NxdFace {
    int32_t tag = 0;               // not interpreted
    int32_t corner[3] = {0, 0, 0};
};

struct AttachChannel {
    int32_t bone = -1;             // -1 when the skeleton has no bone of the channel's name
    class CNxdMesh* part = nullptr;
};

struct GlowRecord {
    std::unique_ptr<CBillboard> billboard;   // does not own its texture
    std::string boneName;
    int32_t bone = 0;
    Vector3 offset;               // bone space after loading
};

class CNxdMesh {
public:
    static constexpr int kChannelCount = 14;
    static constexpr size_t kMaxCorners = 65536;   // corner indices reach the device as u16
    static constexpr size_t kBoneSize = 92, kVertexSize = 16, kTexCoordSize = 8, kMaterialSize = 72,
                            kCornerSize = 12, kFaceSize = 16;
    static constexpr size_t kGlowRecordSize = 84;

    CNxdMesh();
    ~CNxdMesh();
    CNxdMesh(const CNxdMesh&) = delete;
    CNxdMesh& operator=(const CNxdMesh&) = delete;

    void Release();
    // Reads the file and computes the bind pose; with the trail flag also creates the weapon trail.
    // A missing or malformed file is reported under "NXD Load Error" and leaves the mesh empty.
    bool Load(const char* path, bool withTrail);
    // Parses the bytes of a whole file and computes the bind pose (no message, no trail); false
    // leaves the mesh empty.
    bool Parse(std::span<const uint8_t> bytes);
    void BuildDrawBuffers();
    void FreeDrawBuffers();
    void CopyFrom(const CNxdMesh& source);

    void AttachPart(CNxdMesh* part, int channel);
    void DetachPart(int channel);
    void DetachAll();
    void UpdateAttachments();
    // Poses the skeleton from one frame; a frame past the end takes the last one, an animation
    // without frames gives the bind pose.
    void ApplyFrame(const CNxaAnim& anim, int frame, int unused = 0);
    // Fills the lit vertices from the current pose: final matrices, root position, one point
    // transform per corner.
    void Skin();
    // Skins and draws the mesh (one indexed draw per material), its trail, its parts and its glow,
    // under the world transform the owner set. A mesh without draw buffers draws nothing of its own.
    void Draw(Raster* device);
    // Poses from the animation's first frame and draws: the effects' shells and planes.
    void DrawAnimated(Raster* device, const CNxaAnim& anim);
    // Draws a part posed like its host (or by itself when standalone), blended by its alpha.
    void DrawPart(Raster* device);

    // Glow billboards, read from a ".glw" file.
    bool LoadGlow(const char* path);
    bool ParseGlow(std::span<const uint8_t> bytes);   // no message; false leaves no glow
    void SetGlowTexture(Surface* texture);
    void FreeGlow();
    void DrawGlow(Raster* device, float eyeX, float eyeY, float eyeZ);
    void SetGlowFlag(bool on) { m_glowFlag = on; }
    bool GlowFlag() const { return m_glowFlag; }

    // The weapon trail; each does nothing when the mesh has none.
    void SetTrailVisible(bool visible);
    void SetTrailColor(uint32_t startColor, uint32_t endColor);
    void SetTrailStyle(float length, uint8_t style, int channel);
    void AttachTrail(int channel);

    const std::string& Name() const { return m_name; }
    CNxdMesh* Host() const { return m_host; }
    int32_t HostBone() const { return m_hostBone; }
    const CMatrix4& MeshTransform() const { return m_meshMatrix; }
    std::vector<NxdBone>& Bones() { return m_bones; }
    const std::vector<NxdVertex>& Vertices() const { return m_vertices; }
    std::vector<NxdMaterial>& Materials() { return m_materials; }
    const std::vector<NxdCorner>& Corners() const { return m_corners; }
    const std::vector<LitVertex>& DrawVertices() const { return m_drawVertices; }
    const std::vector<uint16_t>& DrawIndices() const { return m_drawIndices; }
    const AttachChannel& Channel(int channel) const { return m_channels[channel]; }
    const Vector3& RootPosition() const { return m_rootPosition; }
    CWeaponTrail* Trail() const { return m_trail.get(); }
    bool TrailVisible() const { return m_trailVisible; }
    int32_t TrailBone() const { return m_trailBone; }
    const std::vector<GlowRecord>& Glows() const { return m_glows; }
    int FindBone(const std::string& name) const;   // the first bone of that name, or -1

private:
    void ComputeBindPose();
    void FillChannels();
    void CreateTrail();
    void PoseFromHost(const CNxdMesh& host, int32_t channelBone);
    bool IsAboveInHostChain(const CNxdMesh* mesh) const;

    std::string m_name;
    CNxdMesh* m_host = nullptr;                // the mesh this part was last hung on
    int32_t m_hostBone = -1;
    std::vector<CNxdMesh*> m_holders;          // every mesh whose channel holds this part
    CMatrix4 m_meshMatrix = kIdentityMatrix;
    std::vector<NxdBone> m_bones;
    std::vector<NxdVertex> m_vertices;
    std::vector<NxdVertex> m_normals;
    std::vector<NxdTexCoord> m_texCoords;
    std::vector<NxdMaterial> m_materials;
    std::vector<NxdCorner> m_corners;
    std::vector<NxdFace> m_faces;
    std::vector<LitVertex> m_drawVertices;
    std::vector<uint16_t> m_drawIndices;
    std::array<AttachChannel, kChannelCount> m_channels;
    Vector3 m_rootPosition;
    std::unique_ptr<CWeaponTrail> m_trail;
    bool m_trailVisible = false;
    int32_t m_trailBone = -1;
    std::vector<GlowRecord> m_glows;
    bool m_glowFlag = false;
};
