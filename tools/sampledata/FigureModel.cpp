#include "tools/sampledata/FigureModel.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <utility>

#include "tools/formats/ImageBlockWriter.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kShadeLight[kFigureShades] = {1.0f, 0.8f, 0.64f, 0.48f};
constexpr int kPatchColumns = 8;   // two colours of four shades a row, eight rows

Vector3 Add(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vector3 Sub(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vector3 Scale(Vector3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }
float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vector3 Cross(Vector3 a, Vector3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Vector3 Unit(Vector3 a) {
    const float n = std::sqrt(Dot(a, a));
    return n > 0 ? Scale(a, 1.0f / n) : Vector3{0, 0, 1};
}

// The shade of a face by where it looks: up, front or back, sideways, down.
int ShadeOf(Vector3 normal) {
    if (normal.z > 0.6f) return 0;
    if (normal.z < -0.6f) return 3;
    return std::fabs(normal.y) >= std::fabs(normal.x) ? 1 : 2;
}

// The middle of a colour's shade in the palette texture.
NxdTexCoord PatchCentre(int colour, int shade) {
    const int column = (colour % 2) * kFigureShades + shade, row = colour / 2;
    return {(float(column) + 0.5f) / kPatchColumns, (float(row) + 0.5f) / kPatchColumns};
}

// The eight corners of a block: from-end then to-end, each (-u -v), (+u -v), (+u +v), (-u +v).
std::array<Vector3, 8> Corners(const FigureBlock& b) {
    const Vector3 axis = Unit(Sub(b.to, b.from));
    // Width across x, or across y for a block along x; square to the axis, so that a slanted block
    // keeps its cross-section. The depth is across the third direction.
    Vector3 u = std::fabs(axis.x) > std::max(std::fabs(axis.y), std::fabs(axis.z)) ? Vector3{0, 1, 0} : Vector3{1, 0, 0};
    u = Unit(Sub(u, Scale(axis, Dot(u, axis))));
    const Vector3 v = Unit(Cross(axis, u));
    std::array<Vector3, 8> c;
    for (int end = 0; end < 2; ++end) {
        const Vector3 centre = end ? b.to : b.from;
        const float w = end ? b.w1 : b.w0, d = end ? b.d1 : b.d0;
        const float su[4] = {-w, w, w, -w}, sv[4] = {-d, -d, d, d};
        for (int k = 0; k < 4; ++k) c[size_t(end * 4 + k)] = Add(centre, Add(Scale(u, su[k]), Scale(v, sv[k])));
    }
    return c;
}

// How far the root is carried, and how each bone turns, at time t (0..1) of a motion.
struct Pose {
    Vector3 turn;   // about x (a limb hanging down swings back), y (it swings towards -x), z (towards +x)
    Vector3 move;   // the root only
};

float Ease(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// The pose k of the way from a to b.
Pose Blend(const Pose& a, const Pose& b, float k) {
    return {Add(a.turn, Scale(Sub(b.turn, a.turn), k)), Add(a.move, Scale(Sub(b.move, a.move), k))};
}

Pose TwoLegged(const FigureSkeleton& s, const FigureBone& b, SampleMotion m, float t) {
    const float c = 2 * kPi * t, side = float(b.side);
    const float hipHeight = s.bones[0].at.z;
    Pose p;
    Vector3& r = p.turn;
    switch (m) {
    case SampleMotion::kIdle:
        if (b.limb == Limb::kSpine) r.x = 0.03f * std::sin(c);
        if (b.limb == Limb::kHead) r.x = -0.03f * std::sin(c);
        if (b.limb == Limb::kShoulder) r = {0.06f * std::sin(c), -side * 0.08f, 0};
        if (b.limb == Limb::kElbow) r.x = -0.2f;
        break;
    case SampleMotion::kWalk:
    case SampleMotion::kRun: {
        const bool run = m == SampleMotion::kRun;
        const float k = run ? 2 * c : c, swing = std::sin(k);
        const float lift = 0.5f * (1 - std::cos(k + (b.side > 0 ? 0 : kPi)));
        if (b.limb == Limb::kRoot) p.move.z = run ? -10 - 6 * std::fabs(std::cos(k)) : -3 * std::fabs(std::cos(k));
        if (b.limb == Limb::kSpine) r = {run ? 0.3f : 0.02f, 0, 0.1f * swing};
        if (b.limb == Limb::kHead) r.x = run ? -0.25f : 0.0f;
        if (b.limb == Limb::kThigh) r.x = side * (run ? 0.85f : 0.5f) * swing - (run ? 0.2f : 0.0f);
        if (b.limb == Limb::kKnee) r.x = run ? 0.3f + 0.9f * lift : 0.1f + 0.5f * lift;
        if (b.limb == Limb::kAnkle) r.x = -0.15f * side * swing;
        if (b.limb == Limb::kShoulder) r = {-side * (run ? 0.8f : 0.45f) * swing, -side * 0.1f, 0};
        if (b.limb == Limb::kElbow) r.x = run ? -1.3f : -0.35f;
        break;
    }
    case SampleMotion::kAttack: {
        // The right arm is raised behind the head, strikes down in front and comes back, the left
        // guards, the feet in a lunge.
        const float stance = std::min({1.0f, 4 * t, 4 * (1 - t)});
        const float raise = t < 0.45f ? -2.7f * Ease(t / 0.45f)
                            : t < 0.6f ? -2.7f + 2.2f * Ease((t - 0.45f) / 0.15f)
                                       : -0.5f * (1 - Ease((t - 0.6f) / 0.4f));
        if (b.limb == Limb::kRoot) p.move = {0, -10 * stance, -12 * stance};
        if (b.limb == Limb::kSpine) r = {0.2f * std::sin(kPi * t), 0, -0.35f * std::sin(kPi * t)};
        if (b.limb == Limb::kShoulder) r = b.side > 0 ? Vector3{raise, -0.15f, 0} : Vector3{-0.7f * stance, -0.25f * stance, 0};
        if (b.limb == Limb::kElbow) r.x = b.side > 0 ? (t < 0.45f ? -0.7f : -0.15f) : -1.0f * stance;
        if (b.limb == Limb::kThigh) r.x = -side * 0.4f * stance;
        if (b.limb == Limb::kKnee) r.x = 0.4f * stance;
        break;
    }
    case SampleMotion::kHit: {
        const float e = std::sin(kPi * t);
        if (b.limb == Limb::kRoot) p.move.y = 12 * e;
        if (b.limb == Limb::kSpine) r.x = -0.45f * e;
        if (b.limb == Limb::kHead) r.x = -0.4f * e;
        if (b.limb == Limb::kShoulder) r = {0.35f * e, -side * 0.5f * e, 0};
        if (b.limb == Limb::kElbow) r.x = -0.6f * e;
        if (b.limb == Limb::kThigh) r.x = -0.15f * e;
        if (b.limb == Limb::kKnee) r.x = 0.3f * e;
        break;
    }
    case SampleMotion::kDying: {
        // Falls on its back, arms spread, and lies there.
        const float f = Ease(1.5f * t);
        if (b.limb == Limb::kRoot) {
            r.x = -f * kPi / 2;
            p.move.z = -(hipHeight - s.lieHeight) * f;
        }
        if (b.limb == Limb::kHead) r.z = 0.5f * f;
        if (b.limb == Limb::kShoulder) r = {-0.4f * f, -side * 1.1f * f, 0};
        if (b.limb == Limb::kElbow) r.x = -0.4f * f;
        if (b.limb == Limb::kKnee) r.x = (b.side > 0 ? 0.8f : 0.15f) * f;
        break;
    }
    case SampleMotion::kRestStart:
    case SampleMotion::kRestEnd: {
        // Kneels down from where the idle starts into the resting pose, or rises from it again, so
        // that each motion begins where the one before it ended.
        const float k = Ease(m == SampleMotion::kRestStart ? t : 1 - t);
        return Blend(TwoLegged(s, b, SampleMotion::kIdle, 0), TwoLegged(s, b, SampleMotion::kRest, 0), k);
    }
    case SampleMotion::kRest:
        // Kneels sitting on its heels, the hands on the thighs, breathing slowly.
        if (b.limb == Limb::kRoot) p.move.z = -(hipHeight - s.sitHeight);
        if (b.limb == Limb::kSpine) r.x = 0.04f * std::sin(c);
        if (b.limb == Limb::kThigh) r.x = -1.0f;
        if (b.limb == Limb::kKnee) r.x = 2.57f;
        if (b.limb == Limb::kAnkle) r.x = 1.4f;
        if (b.limb == Limb::kShoulder) r = {-0.35f, side * 0.1f, 0};
        if (b.limb == Limb::kElbow) r.x = -0.7f;
        break;
    case SampleMotion::kGesture:
        // The salute, the fists together before the chest, turning once about its own height
        // (the file's z, the client's vertical) so the figure shows every side.
        if (b.limb == Limb::kRoot) r.z = 2 * kPi * t;
        if (b.limb == Limb::kSpine) r.x = 0.2f * std::sin(kPi * t);
        if (b.limb == Limb::kShoulder) r = {-0.75f, side * 0.45f, 0};
        if (b.limb == Limb::kElbow) r.x = -1.35f;
        break;
    }
    return p;
}

Pose FourLegged(const FigureSkeleton& s, const FigureBone& b, SampleMotion m, float t) {
    const float c = 2 * kPi * t, side = float(b.side);
    const bool front = b.limb == Limb::kFrontLeg || b.limb == Limb::kFrontPaw;
    const bool leg = front || b.limb == Limb::kBackLeg || b.limb == Limb::kBackPaw;
    const bool upper = b.limb == Limb::kFrontLeg || b.limb == Limb::kBackLeg;
    const float hipHeight = s.bones[0].at.z;
    Pose p;
    Vector3& r = p.turn;
    switch (m) {
    case SampleMotion::kIdle:
    case SampleMotion::kRestStart:
    case SampleMotion::kRest:
    case SampleMotion::kRestEnd:
    case SampleMotion::kGesture:
        if (b.limb == Limb::kSpine) r.x = 0.02f * std::sin(c);
        if (b.limb == Limb::kHead) r.x = 0.08f * std::sin(c);
        if (b.limb == Limb::kTail) r.z = 0.35f * std::sin(2 * c);
        break;
    case SampleMotion::kWalk:
    case SampleMotion::kRun: {
        // A walk steps the diagonal pairs together; a run bounds, the front pair against the back.
        const bool run = m == SampleMotion::kRun;
        const float k = run ? 2 * c : c;
        const float phase = run ? (front ? 0.0f : kPi) + (b.side > 0 ? 0.4f : 0.0f)
                                : ((front == (b.side > 0)) ? 0.0f : kPi);
        const float swing = std::sin(k + phase), lift = 0.5f * (1 - std::cos(k + phase));
        if (b.limb == Limb::kRoot) p.move.z = run ? 5 * std::sin(k) : -2 * std::fabs(std::cos(k));
        if (b.limb == Limb::kSpine) r.x = run ? 0.12f * std::sin(k) : 0.0f;
        if (b.limb == Limb::kHead) r.x = run ? -0.1f : 0.06f * std::sin(2 * k);
        if (b.limb == Limb::kTail) r = {run ? -0.4f : 0.0f, 0, 0.25f * std::sin(k)};
        if (upper) r.x = (run ? 0.75f : 0.45f) * swing;
        if (b.limb == Limb::kFrontPaw) r.x = (run ? 0.9f : 0.5f) * lift;
        if (b.limb == Limb::kBackPaw) r.x = -(run ? 0.7f : 0.4f) * lift;
        break;
    }
    case SampleMotion::kAttack: {
        // Rears up, springs forward with the forelegs out and the head down, lands again.
        const float e = std::sin(kPi * t);
        if (b.limb == Limb::kRoot) {
            r.x = -0.3f * e;
            p.move = {0, -0.35f * hipHeight * e, 0.15f * hipHeight * e};
        }
        if (b.limb == Limb::kHead) r.x = 0.45f * e;
        if (b.limb == Limb::kTail) r.x = -0.5f * e;
        if (b.limb == Limb::kFrontLeg) r.x = -0.9f * e;
        if (b.limb == Limb::kFrontPaw) r.x = 0.6f * e;
        if (b.limb == Limb::kBackLeg) r.x = 0.45f * e;
        break;
    }
    case SampleMotion::kHit: {
        const float e = std::sin(kPi * t);
        if (b.limb == Limb::kRoot) p.move.y = 0.15f * hipHeight * e;
        if (b.limb == Limb::kHead) r.x = -0.5f * e;
        if (b.limb == Limb::kTail) r.x = 0.5f * e;
        if (upper) r.y = -side * 0.35f * e;
        break;
    }
    case SampleMotion::kDying: {
        // Rolls onto its side, the legs stiff, and lies there.
        const float f = Ease(1.5f * t);
        if (b.limb == Limb::kRoot) {
            r.y = f * kPi / 2;
            p.move.z = -(hipHeight - s.lieHeight) * f;
        }
        if (b.limb == Limb::kHead) r.x = 0.35f * f;
        if (leg && upper) r.x = (front ? -0.3f : 0.3f) * f;
        break;
    }
    }
    return p;
}

}  // namespace

int FigureSkeleton::Add(const std::string& name, const std::string& parent, Vector3 at, Limb limb, int side) {
    bones.push_back({name, parent.empty() ? -1 : Find(parent), at, limb, side});
    return int(bones.size()) - 1;
}

int FigureSkeleton::Find(const std::string& name) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return int(i);
    return -1;
}

Vector3 FigureSkeleton::At(const std::string& name) const {
    const int i = Find(name);
    return i < 0 ? Vector3{} : bones[size_t(i)].at;
}

Vector3 FigureSkeleton::Offset(size_t bone) const {
    const FigureBone& b = bones[bone];
    return b.parent < 0 ? b.at : Sub(b.at, bones[size_t(b.parent)].at);
}

bool FigureSkeleton::FourLegged() const {
    return std::any_of(bones.begin(), bones.end(), [](const FigureBone& b) { return b.limb == Limb::kFrontLeg; });
}

std::vector<uint16_t> FigurePalettePixels(const FigurePalette& palette, int width, int height) {
    std::vector<uint16_t> pixels(size_t(std::max(width, 0)) * size_t(std::max(height, 0)));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int column = x * kPatchColumns / width, row = y * kPatchColumns / height;
            const uint32_t rgb = palette[size_t(row * 2 + column / kFigureShades)];
            const float k = kShadeLight[column % kFigureShades];
            const auto channel = [&](int shift) { return std::clamp(int(float((rgb >> shift) & 0xFF) * k), 8, 247); };
            // Truncated as the colour tables' grey levels are, so that a grey stays one of theirs.
            const int r = channel(16), g = channel(8), b = channel(0);
            pixels[size_t(y) * size_t(width) + size_t(x)] = uint16_t((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
        }
    return pixels;
}

TexBlock FigurePaletteTexture(const FigurePalette& palette, int width, int height) {
    return {0, EncodeImageBlock(uint16_t(width), uint16_t(height), FigurePalettePixels(palette, width, height),
                                BlockEncoding::kRunLength)};
}

NxdFile FigureNxd(const FigureSkeleton& skeleton, const std::vector<FigureBlock>& blocks,
                  const std::vector<std::string>& materials) {
    NxdFile f;
    for (const FigureBone& b : skeleton.bones) {
        NxdBone bone;
        bone.parent = b.parent;
        bone.name = b.name;
        bone.position = skeleton.Offset(f.bones.size());
        f.bones.push_back(bone);
    }
    std::map<std::pair<int, int>, int32_t> patches;   // (colour, shade) -> its texture coordinate
    // The sides of a block as corner numbers. Each is wound counter-clockwise seen from outside in
    // the file's axes, which the client's left-handed view shows clockwise: the device culls the
    // faces it sees the other way round, the block's far side.
    constexpr int kQuads[6][4] = {{0, 1, 2, 3}, {4, 7, 6, 5},   // the from and to ends, then the sides
                                   {0, 4, 5, 1}, {1, 5, 6, 2}, {2, 6, 7, 3}, {3, 7, 4, 0}};
    constexpr int kTriangles[2][3] = {{0, 1, 2}, {0, 2, 3}};
    for (size_t m = 0; m < std::max<size_t>(materials.size(), 1); ++m) {
        NxdMaterial material;
        material.textureName = m < materials.size() ? materials[m] : "body";
        material.firstFace = int32_t(f.faces.size());
        for (const FigureBlock& b : blocks) {
            if (b.material != m) continue;
            const std::array<Vector3, 8> c = Corners(b);
            Vector3 middle{};
            for (const Vector3& p : c) middle = Add(middle, Scale(p, 1.0f / 8));
            const int32_t v0 = int32_t(f.vertices.size());
            for (const Vector3& p : c) f.vertices.push_back({b.bone, p});
            for (size_t side = 0; side < 6; ++side) {
                if (side < 2 && !(b.ends & (side == 0 ? FigureBlock::kFromEnd : FigureBlock::kToEnd))) continue;
                const auto& q = kQuads[side];
                Vector3 normal = Unit(Cross(Sub(c[size_t(q[1])], c[size_t(q[0])]), Sub(c[size_t(q[2])], c[size_t(q[0])])));
                int order[4] = {q[0], q[1], q[2], q[3]};
                const Vector3 centre = Scale(Add(c[size_t(q[0])], c[size_t(q[2])]), 0.5f);
                if (Dot(normal, Sub(centre, middle)) < 0) {   // wound the other way: turn it round
                    std::swap(order[1], order[3]);
                    normal = Scale(normal, -1);
                }
                const int shade = ShadeOf(normal);
                auto [at, added] = patches.try_emplace({b.colour, shade}, int32_t(f.texCoords.size()));
                if (added) f.texCoords.push_back(PatchCentre(b.colour, shade));
                const int32_t n = int32_t(f.normals.size());
                f.normals.push_back({b.bone, normal});
                for (const auto& tri : kTriangles) {
                    NxdFace face;
                    for (int k = 0; k < 3; ++k) {
                        face.corner[k] = int32_t(f.corners.size());
                        f.corners.push_back({v0 + order[tri[k]], n, at->second});
                    }
                    f.faces.push_back(face);
                }
            }
        }
        material.faceCount = int32_t(f.faces.size()) - material.firstFace;
        f.materials.push_back(material);
    }
    return f;
}

NxaFile FigureMotionNxa(const FigureSkeleton& skeleton, SampleMotion motion) {
    NxaFile a;
    a.frameCount = SampleMotionFrames(motion);
    const bool fourLegged = skeleton.FourLegged();
    for (size_t i = 0; i < skeleton.bones.size(); ++i) {
        const FigureBone& b = skeleton.bones[i];
        NxaNode n;
        n.name = b.name;
        n.positionTrack = int32_t(2 * i);
        n.rotationTrack = int32_t(2 * i + 1);
        a.nodes.push_back(n);
        NxaTrack position, rotation;
        rotation.order = 1;   // about x, then y, then z
        const Vector3 bind = skeleton.Offset(i);
        for (uint32_t k = 0; k < a.frameCount; ++k) {
            const float t = a.frameCount > 1 ? float(k) / float(a.frameCount - 1) : 0.0f;
            const Pose p = fourLegged ? FourLegged(skeleton, b, motion, t) : TwoLegged(skeleton, b, motion, t);
            // Position keys are stored negated; the client lowers a "Hips" key by 10 more.
            Vector3 key = Scale(Add(bind, p.move), -1);
            if (b.name == "Hips") key.z -= 10;
            position.keys.push_back(key);
            rotation.keys.push_back(p.turn);
        }
        a.tracks.push_back(position);
        a.tracks.push_back(rotation);
    }
    return a;
}
