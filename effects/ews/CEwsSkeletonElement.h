#pragma once
// Kind 1: a bone hierarchy posed from a motion; its bones carry its children, the meshes skinned to
// it and the child nodes of the scene nodes that show its effect.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "effects/ews/CEwsKeyedElement.h"
#include "effects/ews/CEwsSkeletonKey.h"

class CEwsMotionRes;

// One bone as the file stores it (296 bytes).
struct EwsBone {
    static constexpr size_t kRecordSize = 296;
    int32_t parent = -1;           // -1 for a root
    std::string name;
    float restOffset[3] = {0, 0, 0};
    float restRotation[3] = {0, 0, 0};
    uint8_t carried[12] = {};
    CMatrix4 local = kIdentityMatrix;
    CMatrix4 inverseBind = kIdentityMatrix;
    CMatrix4 world = kIdentityMatrix;
};

class CEwsSkeletonElement : public CEwsKeyedElement<CEwsSkeletonKey> {
public:
    CEwsSkeletonElement(const std::string& name, uint32_t frames) : CEwsKeyedElement(name, kEwsSkeleton, frames) {
        m_current.motionFrame = -1;
    }
    void Save(CEwsChunk& chunk, CEwsResourcePool& pool) override;
    // Refuses bone parents outside -1..count-1.
    bool Load(CEwsChunk& chunk, CEwsResourcePool& pool) override;

    // Poses the bones, then evaluates the children hung on them (meshes skinned by bone name).
    void Evaluate(CFxBatch* batch, uint16_t frame, const CMatrix4* parent) override;
    void PoseBones(uint16_t frame, const CMatrix4* parent);
    // Keys frames start.. with the motion's frames; false for a null motion.
    bool ApplyMotion(CEwsMotionRes* motion, uint16_t start);
    void BuildBindPose();
    const EwsBone* FindBone(const std::string& boneName) const;   // the first of the name, or null

    bool HasNoBones() const { return bones.empty(); }   // kept as part of the skeleton's interface; nothing calls it today
    void ClearBones();

    std::string skeletonName;   // carried
    std::vector<std::unique_ptr<EwsBone>> bones;   // a parent precedes its children
    CEwsMotionRes* poseMotion = nullptr;
    int32_t poseMotionFrame = -1;
    std::vector<CEwsMotionRes*> motions;   // not owned
};
