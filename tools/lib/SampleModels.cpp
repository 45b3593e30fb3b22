/*
 * Builds small models and a swing animation in memory from boxes on a chain of bones.
 * FigureBoneNames supplies the figure's bone names, and the same list can be given to MakeSwingNxa
 * so that nodes and bones agree. Each model adds its bones and boxes first and its single material
 * last.
 */
#include "tools/lib/SampleModels.h"

#include <string>

namespace {

constexpr const char* kFigureNames[] = {
    "Hips", "Spine", "RightShoulder", "RightElbow", "RightWeapon",
    "LeftShoulder", "LeftElbow", "LeftWeapon", "Rightknee", "RightAnkle", "Leftknee", "LeftAnkle",
};

// Appends a box of half size h around c on `bone`: 8 vertices, 12 faces, 36 corners.
void AddBox(NxdFile& f, int32_t bone, Vector3 c, float h) {
    // Vertices and normals are added in pairs, so one index serves both in a corner. Bits 0, 1 and
    // 2 of i choose the side on x, y and z: vertex 5 is at +x, -y, +z.
    const int32_t v0 = int32_t(f.vertices.size());
    for (int i = 0; i < 8; ++i) {
        f.vertices.push_back({bone, {c.x + (i & 1 ? h : -h), c.y + (i & 2 ? h : -h), c.z + (i & 4 ? h : -h)}});
        f.normals.push_back({bone, {0, 0, 1}});
    }
    // Each row goes round the edge of one side, and all six share one winding; it is cut into
    // corners 0, 1, 2 and 0, 2, 3, so the first side gives triangles 0, 1, 3 and 0, 3, 2.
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

// Counts the faces present now, so it must follow the last AddBox; a face added later would belong
// to no material.
void OneMaterial(NxdFile& f, const char* texture) {
    NxdMaterial m;
    m.textureName = texture;
    m.firstFace = 0;
    m.faceCount = int32_t(f.faces.size());
    f.materials.push_back(m);
}

}  // namespace

// Past the twelve fixed names the index makes the name, so the thirteenth bone is Bone12.
std::vector<std::string> FigureBoneNames(int boneCount) {
    std::vector<std::string> names;
    for (int i = 0; i < boneCount; ++i)
        names.push_back(i < int(std::size(kFigureNames)) ? kFigureNames[i] : "Bone" + std::to_string(i));
    return names;
}

// A bone's position is one step from its parent, but vertices hold the summed height: with step
// 10, bone 3 has position 10 and its boxes sit at z = 30. Box centres are 2.5 x half apart, which
// leaves a gap of half a `half` between neighbours.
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

// Node i owns tracks 2i and 2i + 1, so the position track must be pushed before the rotation
// track. Pass the step used for the figure, or the position keys will not match its bones.
NxaFile MakeSwingNxa(const std::vector<std::string>& boneNames, uint32_t frames, float swing, float step) {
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
            float z = i == 0 ? 0.0f : step;
            pos.keys.push_back({0, 0, i == 0 ? -10.0f : -z});
            // Runs from 0 on the first frame to 1 on the last: five frames give 0, 0.25, 0.5, 0.75
            // and 1. A single frame stays at 0 instead of dividing by zero.
            float t = frames > 1 ? float(k) / float(frames - 1) : 0.0f;
            rot.keys.push_back({0, 0, swing * t});
        }
        a.tracks.push_back(pos);
        a.tracks.push_back(rot);
    }
    return a;
}
