#include "tools/sampledata/SampleModels.h"

#include <functional>
#include <iterator>
#include <string>

namespace {

constexpr const char* kFigureNames[] = {
    "Hips", "Spine", "RightShoulder", "RightElbow", "RightWeapon",
    "LeftShoulder", "LeftElbow", "LeftWeapon", "Rightknee", "RightAnkle", "Leftknee", "LeftAnkle",
};

// Appends a box of half size h around c on `bone`: 8 vertices, 12 faces, 36 corners.
void AddBox(NxdFile& f, int32_t bone, Vector3 c, float h) {
    const int32_t v0 = int32_t(f.vertices.size());
    for (int i = 0; i < 8; ++i) {
        f.vertices.push_back({bone, {c.x + (i & 1 ? h : -h), c.y + (i & 2 ? h : -h), c.z + (i & 4 ? h : -h)}});
        f.normals.push_back({bone, {0, 0, 1}});
    }
    const int quads[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    const int32_t t0 = int32_t(f.texCoords.size());
    f.texCoords.push_back({0, 0});
    f.texCoords.push_back({1, 0});
    f.texCoords.push_back({1, 1});
    f.texCoords.push_back({0, 1});
    for (const auto& q : quads) {
        const int tri[2][3] = {{0, 1, 2}, {0, 2, 3}};
        for (const auto& t : tri) {
            NxdFace face;
            for (int k = 0; k < 3; ++k) {
                face.corner[k] = int32_t(f.corners.size());
                f.corners.push_back({v0 + q[t[k]], v0 + q[t[k]], t0 + t[k]});
            }
            f.faces.push_back(face);
        }
    }
}

void OneMaterial(NxdFile& f, const char* texture) {
    NxdMaterial m;
    m.textureName = texture;
    m.firstFace = 0;
    m.faceCount = int32_t(f.faces.size());
    f.materials.push_back(m);
}

// Every bone of the figure keyed at its bind offset, rotated per frame by rotation(bone, t) with t
// running 0..1 over the motion.
NxaFile FigureMotion(const std::vector<std::string>& boneNames, uint32_t frames, float step,
                     const std::function<Vector3(size_t, float)>& rotation) {
    NxaFile a;
    a.frameCount = frames;
    for (size_t i = 0; i < boneNames.size(); ++i) {
        NxaNode n;
        n.name = boneNames[i];
        n.positionTrack = int32_t(2 * i);
        n.rotationTrack = int32_t(2 * i + 1);
        a.nodes.push_back(n);
        NxaTrack pos, rot;
        rot.order = 1;
        for (uint32_t k = 0; k < frames; ++k) {
            // Position keys are stored negated; the Hips key carries the 10-unit drop.
            pos.keys.push_back({0, 0, i == 0 ? -10.0f : -step});
            const Vector3 r = rotation(i, frames > 1 ? float(k) / float(frames - 1) : 0.0f);
            rot.keys.push_back({r.x, r.y, r.z});
        }
        a.tracks.push_back(pos);
        a.tracks.push_back(rot);
    }
    return a;
}

}  // namespace

std::vector<std::string> FigureBoneNames(int boneCount) {
    std::vector<std::string> names;
    for (int i = 0; i < boneCount; ++i)
        names.push_back(i < int(std::size(kFigureNames)) ? kFigureNames[i] : "Bone" + std::to_string(i));
    return names;
}

NxdFile MakeFigureNxd(int boneCount, int boxesPerBone, float half, float step) {
    NxdFile f;
    std::vector<std::string> names = FigureBoneNames(boneCount);
    for (int i = 0; i < boneCount; ++i) {
        NxdBone b;
        b.parent = i - 1;
        b.name = names[size_t(i)];
        b.position = {0, 0, i == 0 ? 0 : step};
        f.bones.push_back(b);
    }
    for (int i = 0; i < boneCount; ++i) {
        for (int k = 0; k < boxesPerBone; ++k) {
            // File space: bone i sits at z = i x step (the client's height); its boxes spread along x.
            AddBox(f, i, {float(k) * 2.5f * half, 0, float(i) * step}, half);
        }
    }
    OneMaterial(f, "body");
    return f;
}

NxdFile MakeBladeNxd() {
    NxdFile f;
    NxdBone grip;
    grip.parent = -1;
    grip.name = "Grip";
    NxdBone tip;
    tip.parent = 0;
    tip.name = "Tip";
    tip.position = {0, 0, 40};
    f.bones = {grip, tip};
    AddBox(f, 0, {0, 0, 0}, 3);
    AddBox(f, 1, {0, 0, 40}, 2);
    OneMaterial(f, "blade");
    return f;
}

NxaFile MakeSwingNxa(const std::vector<std::string>& boneNames, uint32_t frames, float swing, float step) {
    return FigureMotion(boneNames, frames, step, [swing](size_t, float t) { return Vector3{0, 0, swing * t}; });
}

SampleMotion SampleCharMotion(int index) {
    // Motions 1..3 idle, 4 walk, 5 run, 6 hit, 7 attack, 8 and 9 dying, 10 and 11 the combat-mode
    // change, 12..14 rest start, resting and rest end, 15..24 gestures.
    static constexpr SampleMotion kKinds[kSampleCharMotions] = {
        SampleMotion::kIdle,    SampleMotion::kIdle,    SampleMotion::kIdle,    SampleMotion::kWalk,
        SampleMotion::kRun,     SampleMotion::kHit,     SampleMotion::kAttack,  SampleMotion::kDying,
        SampleMotion::kDying,   SampleMotion::kAttack,  SampleMotion::kAttack,  SampleMotion::kRestStart,
        SampleMotion::kRest,    SampleMotion::kRestEnd, SampleMotion::kGesture, SampleMotion::kGesture,
        SampleMotion::kGesture, SampleMotion::kGesture, SampleMotion::kGesture, SampleMotion::kGesture,
        SampleMotion::kGesture, SampleMotion::kGesture, SampleMotion::kGesture, SampleMotion::kGesture,
    };
    return index >= 0 && index < kSampleCharMotions ? kKinds[index] : SampleMotion::kIdle;
}

uint32_t SampleMotionFrames(SampleMotion motion) {
    switch (motion) {
    case SampleMotion::kIdle: return 20;
    case SampleMotion::kWalk: return 10;
    case SampleMotion::kRun: return 8;
    case SampleMotion::kAttack: return 12;
    case SampleMotion::kHit: return 8;
    case SampleMotion::kDying: return 16;
    case SampleMotion::kRestStart: case SampleMotion::kRestEnd: return 16;
    case SampleMotion::kRest: return 20;
    case SampleMotion::kGesture: return 32;   // past frame 30, where the held pose stops
    }
    return 20;
}

SampleMotion SampleMobSlotMotion(int slot) {
    switch (slot) {
    case 4: return SampleMotion::kWalk;
    case 5: return SampleMotion::kRun;
    case 6: case 7: return SampleMotion::kAttack;
    case 8: case 9: return SampleMotion::kHit;
    case 10: case 11: return SampleMotion::kDying;
    default: return SampleMotion::kIdle;   // 2, and the unused 3
    }
}

SampleMotion SampleNpcSlotMotion(int slot) {
    return slot == 4 ? SampleMotion::kWalk : slot == 1 ? SampleMotion::kIdle : SampleMotion::kGesture;
}

uint16_t SampleMotionOfSlot(int slot) {
    switch (slot) {
    case 1: case 12: return 1;                    // idle, and its two variants
    case 2: case 13: return 2;
    case 3: case 14: return 3;
    case 4: case 15: return 4;                    // walk, combat walk
    case 5: case 16: return 5;                    // run, combat run
    case 6: case 17: return 6;                    // hit
    case 8: case 19: return 8;                    // dying from a walk
    case 9: case 20: return 9;                    // dying otherwise
    case 11: return 10;                           // combat mode on
    case 22: return 11;                           // combat mode off
    case 31: return 12;                           // rest start; resting (13) and rest end (14) follow it
    default: break;
    }
    if (slot >= 32 && slot <= 58) return uint16_t(15 + (slot - 32) % 10);   // gestures
    if (slot == 7 || slot == 18 || (slot >= 23 && slot <= 30)) return 7;     // attacks
    return 1;
}
