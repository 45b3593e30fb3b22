#pragma once
// A named skinned mesh carried inside an effect script: a bone hierarchy and sub-meshes whose
// vertices are each bound rigidly to one bone and lit by one directional light in that bone's space.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/CMatrix4.h"

class CEwsChunk;
class CEwsSubMesh;
class CFxBatch;

struct EwsModelBone {
    int32_t parent = -1;   // -1 for a root
    std::string name;
    float restOffset[3] = {0, 0, 0};
    float restRotation[3] = {0, 0, 0};
    CMatrix4 local = kIdentityMatrix;
    CMatrix4 inverseBind = kIdentityMatrix;
    CMatrix4 current = kIdentityMatrix;   // set by a skeleton, or the rest pose
    float lightDirection[3] = {0, 0, 0};  // the model's light in this bone's current space
};

class CEwsModelRes {
public:
    CEwsModelRes();
    ~CEwsModelRes();
    CEwsModelRes(const CEwsModelRes&) = delete;
    CEwsModelRes& operator=(const CEwsModelRes&) = delete;

    // False for a short body and for bone, vertex, triangle or parent indices outside their lists.
    bool Read(CEwsChunk& chunk);
    void BuildBindPose();
    int32_t FindBone(const std::string& name) const;
    int32_t FindSubMesh(const std::string& textureName) const;
    void UpdateBoneLights();
    float VertexLight(uint32_t subMesh, uint32_t normal) const;   // 0..1
    void Draw(CFxBatch* batch);

    std::string name;
    std::vector<std::unique_ptr<EwsModelBone>> bones;
    std::vector<std::unique_ptr<CEwsSubMesh>> subMeshes;
    float lightDirection[3] = {0, -1, -1};
    float lightColour[3] = {1, 1, 1};
    int32_t ambientLevel = 32;
    int32_t diffuseLevel = 192;
    uint32_t formatWord = 1;
    uint32_t enabled = 1;
    float colour[3] = {1, 1, 1};
    float alpha = 1;
};
