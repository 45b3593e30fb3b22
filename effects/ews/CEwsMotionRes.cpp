/*
 * Fills a motion from its chunk and answers lookups on it. A pose is found in two steps: FindJoint
 * gives a joint by name, then TrackVector takes one of that joint's track indices and a frame.
 * Joints hold indices into tracks, not pointers, so Read checks them before it accepts the motion.
 * A refused Read leaves a partly filled object, which the caller has to drop.
 */
#include "effects/ews/CEwsMotionRes.h"

#include <algorithm>

#include "effects/ews/CEwsChunk.h"
#include "effects/ews/EwsNames.h"

void CEwsMotionRes::Clear() {
    frameCount = 0;
    spareWord = 0;
    scale = 1;
    tracks.clear();
    joints.clear();
}

bool CEwsMotionRes::Read(CEwsChunk& chunk) {
    Clear();
    ByteReader& in = chunk.In();
    name = ReadEwsName(in);
    formatWord = in.U16();
    formatByte1 = in.U8();
    formatByte2 = in.U8();
    frameCount = in.U32();
    spareWord = in.U32();
    const uint32_t jointCount = in.U32();
    // The count comes from the file, so it is held against the bytes left before reserve uses it:
    // 200 bytes left admit at most 2 joints of 92.
    if (!in.Ok() || jointCount > in.Remaining() / EwsJoint::kRecordSize) return false;
    joints.reserve(jointCount);
    for (uint32_t i = 0; i < jointCount; ++i) {
        auto j = std::make_unique<EwsJoint>();
        in.Bytes(j->carried1, sizeof j->carried1);
        j->name = ReadEwsName(in);
        in.Bytes(j->carried2, sizeof j->carried2);
        j->positionTrack = in.I32();
        j->rotationTrack = in.I32();
        joints.push_back(std::move(j));
    }
    const uint32_t trackCount = in.U32();
    // Two leading bytes and three floats per frame, so 30 frames make 362 bytes. The 2 also keeps
    // the divisor below from being zero for a motion without frames.
    const size_t trackSize = 2 + size_t(frameCount) * 12;
    if (!in.Ok() || trackCount > in.Remaining() / trackSize) return false;
    tracks.reserve(trackCount);
    for (uint32_t i = 0; i < trackCount; ++i) {
        auto t = std::make_unique<EwsTrack>();
        t->order = in.U8();
        t->second = in.U8();
        t->vectors.resize(frameCount);
        for (Vector3& v : t->vectors) v = {in.F32(), in.F32(), in.F32()};
        tracks.push_back(std::move(t));
    }
    if (!in.Ok()) return false;
    // The joints precede the tracks in the file, so their indices can be checked only now. A value
    // of -1 passes as "no track".
    for (const auto& j : joints)
        for (int32_t track : {j->positionTrack, j->rotationTrack})
            if (track < -1 || track >= int32_t(trackCount)) return false;
    return true;
}

const EwsJoint* CEwsMotionRes::FindJoint(const std::string& jointName) const {
    for (const auto& j : joints)
        if (j->name == jointName) return j.get();
    return nullptr;
}

// Keys from a file may name motion frames past the motion's end; they hold its last pose.
const Vector3* CEwsMotionRes::TrackVector(int32_t track, int32_t frame) const {
    if (track < 0 || size_t(track) >= tracks.size() || frame < 0) return nullptr;
    const std::vector<Vector3>& v = tracks[size_t(track)]->vectors;
    if (v.empty()) return nullptr;
    return &v[std::min(size_t(frame), v.size() - 1)];
}
