// The skeleton's evaluation: its bones posed from the key's motion, then its children hung on the
// bones and the meshes among them skinned by bone name.
#include "effects/ews/CEwsMeshElement.h"
#include "effects/ews/CEwsModelRes.h"
#include "effects/ews/CEwsMotionRes.h"
#include "effects/ews/CEwsSkeletonElement.h"
#include "effects/ews/EwsPose.h"
#include "gfx/ModelMath.h"

namespace {

// The rotation of a channel's order code; the first factor is applied first.
CMatrix4 OrderedRotation(uint8_t order, const Vector3& v) {
    const CMatrix4 rx = RotationMatrix(0, v.x), ry = RotationMatrix(1, v.y), rz = RotationMatrix(2, v.z);
    // The codes are single bits, not a running number. One without a case, such as the default 0
    // of a track, gives no rotation.
    switch (order) {
    case 1: return rz * ry * rx;
    case 2: return ry * rz * rx;
    case 4: return rx * rz * ry;
    case 8: return rz * rx * ry;
    case 16: return ry * rx * rz;
    case 32: return rx * ry * rz;
    default: return kIdentityMatrix;
    }
}

}  // namespace

// Poses the skeleton first, because the children read the bones' world matrices. A hidden skeleton
// returns before that, so its children are not evaluated from here either.
void CEwsSkeletonElement::Evaluate(CFxBatch* batch, uint16_t frame, const CMatrix4* parent) {
    FindKeys(frame);
    TakeExactKey();   // skeleton keys are not interpolated
    if (!m_current.visible) return;
    PoseBones(frame, parent);

    CMatrix4 childMatrix = kIdentityMatrix;
    for (CEwsElement* child : Children()) {
        if (child->Kind() == kEwsMesh && static_cast<CEwsMeshElement*>(child)->model) {
            CEwsModelRes& model = *static_cast<CEwsMeshElement*>(child)->model;
            // Model bones are matched to skeleton bones by name. One without a match hangs on its
            // own model parent through its local matrix, which gives this frame's pose if that
            // parent comes earlier in the list.
            for (auto& mb : model.bones) {
                const EwsBone* sb = FindBone(mb->name);
                if (sb) {
                    // The pose is written into the model resource itself, which several meshes may
                    // point at, so the mesh has to be evaluated before another one poses the same
                    // model.
                    mb->current = sb->world;
                } else if (mb->parent < 0 || size_t(mb->parent) >= model.bones.size()) {
                    mb->current = mb->local * (parent ? *parent : kIdentityMatrix);
                } else {
                    mb->current = mb->local * model.bones[size_t(mb->parent)]->current;
                }
            }
        } else if (const EwsBone* b = FindBone(child->AttachmentName())) {
            // The bone's world matrix already includes parent, so it is not multiplied in again.
            childMatrix = b->world;
        }
        child->Evaluate(batch, frame, &childMatrix);
    }
}

const EwsBone* CEwsSkeletonElement::FindBone(const std::string& boneName) const {
    for (const auto& b : bones)
        if (b->name == boneName) return b.get();
    return nullptr;
}

void CEwsSkeletonElement::PoseBones(uint16_t frame, const CMatrix4* parent) {
    // Past the last frame the bones keep the matrices of the previous posing.
    if (frame >= FrameCount()) return;
    const CMatrix4& top = parent ? *parent : kIdentityMatrix;
    auto worldOf = [&](const EwsBone& b) {
        // A bone listed before its parent reads the parent's matrix of the previous posing.
        return b.parent < 0 || size_t(b.parent) >= bones.size() ? b.local * top : b.local * bones[size_t(b.parent)]->world;
    };
    const CEwsMotionRes* motion = m_current.motion;
    // Without a usable motion frame the local matrices stay as they are, and only the world
    // matrices are worked out again, so the skeleton still follows its parent.
    if (motion && m_current.motionFrame >= 0 && m_current.state != kEwsKeyNone) {
        poseMotion = m_current.motion;
        poseMotionFrame = m_current.motionFrame;
        for (auto& b : bones) {
            const EwsJoint* joint = motion->FindJoint(b->name);
            // A frame past the motion's end holds its last pose; a motion without frames has none.
            const Vector3* t = joint ? motion->TrackVector(joint->positionTrack, poseMotionFrame) : nullptr;
            const Vector3* r = joint ? motion->TrackVector(joint->rotationTrack, poseMotionFrame) : nullptr;
            // The rotation is built first and the translation is then set into it; the other way
            // round, this assignment would overwrite the translation. Indexing tracks is valid
            // here because r is non-null only for an index that TrackVector accepted.
            CMatrix4 local = r ? OrderedRotation(motion->tracks[size_t(joint->rotationTrack)]->order, *r) : kIdentityMatrix;
            if (t) SetTranslation(local, t->x, t->y, t->z);
            else SetTranslation(local, b->restOffset[0], b->restOffset[1], b->restOffset[2]);
            b->local = local;
            // The world matrix is set in the same pass, so bones later in the list build on this
            // frame's parent.
            b->world = worldOf(*b);
        }
        return;
    }
    for (auto& b : bones) b->world = worldOf(*b);
}

// Keys are filled from start until the motion or the element ends. With start 10, a motion of 30
// frames and an element of 25, frames 10 to 24 get motion frames 0 to 14. The motion is listed
// even if no frame was keyed, and the keys hold a plain pointer to it, so it must outlive them.
bool CEwsSkeletonElement::ApplyMotion(CEwsMotionRes* motion, uint16_t start) {
    if (!motion) return false;
    motions.push_back(motion);
    for (uint32_t i = 0; i < motion->frameCount; ++i) {
        // The sum is taken in 64 bits so that a large frame count cannot wrap round to an early
        // frame.
        const uint64_t frame = uint64_t(start) + i;
        if (frame >= FrameCount()) break;
        CEwsSkeletonKey* key = KeyAt(uint32_t(frame));
        key->state = kEwsKeyFrame;
        key->motion = motion;
        key->motionFrame = int32_t(i);
    }
    return true;
}

// Resets the bones to their rest values and derives inverseBind from them. No outer parent enters,
// so the bind pose is in the skeleton's own space. Parents must come first in the list, or a child
// uses an old matrix. An unrotated bone resting at x = 5 gets an inverse that moves by -5.
void CEwsSkeletonElement::BuildBindPose() {
    for (auto& b : bones) {
        const CMatrix4 local = EwsPoseMatrix(b->restRotation, b->restOffset);
        b->local = local;
        b->world = b->parent < 0 || size_t(b->parent) >= bones.size() ? local : local * bones[size_t(b->parent)]->world;
        b->world.Inverse(&b->inverseBind);
    }
}
