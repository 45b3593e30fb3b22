/*
 * Paints small effect pictures and builds simple effect meshes, handing each back in memory as a
 * path with its encoded bytes. A picture is computed pixel by pixel from its frame number and
 * colour, with no random source, so a repeated run gives the same frames. The image list collects
 * the billboard frames, then the stance frames and a few single pictures. The mesh list takes its
 * paths from the resource table and picks a plane or a box by position in it. The painters share
 * only constants, so they can run in any order.
 */
#include "tools/sampledata/SampleSceneEffects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "data/ResourcePaths.h"
#include "tools/formats/BmpWriter.h"
#include "tools/formats/TargaWriter.h"

namespace {

constexpr int kSize = 32;
constexpr float kShellHalf = 40.0f;   // a glow round a joint, wider than the limb it wraps
const char* const kSchools[3] = {"jn", "sa", "ma"};
const uint32_t kSchoolColours[3] = {0x40A0FF, 0xFF6040, 0x60FF60};

// A pattern with one number simply ignores b; a result over 159 characters is cut short.
std::string Format(const char* pattern, int a, int b = 0) {
    char out[160];
    std::snprintf(out, sizeof out, pattern, a, b);
    return out;
}

// The school code is passed three times, so a pattern must hold exactly three %s and then one %d.
std::string FormatSchool(const char* pattern, const char* s, int n) {
    char out[160];
    std::snprintf(out, sizeof out, pattern, s, s, s, n);
    return out;
}

// Scales each channel by itself and rounds it: 0x40A0FF at 0.5 gives 0x205080. Keep f within 0..1,
// since a channel above 255 would spill into its neighbour.
uint32_t Scale(uint32_t rgb, float f) {
    auto c = [&](int shift) { return uint32_t(std::lround(float((rgb >> shift) & 0xFF) * f)) << shift; };
    return c(16) | c(8) | c(0);
}

// A ring that widens with the frame on black; black adds nothing under the billboards' blend. The
// widest ring's soft edge ends at the image's border, so no frame is cut.
std::vector<uint8_t> RingBmp(uint32_t colour, int frame, int frames) {
    // kLast comes to 12.5, and with the 3-pixel soft edge the widest ring fades out at 15.5, the
    // distance from the centre to the nearest border pixels.
    constexpr float kFirst = 2.0f, kEdge = 3.0f, kLast = kSize / 2.0f - 0.5f - kEdge;
    std::vector<uint32_t> p(kSize * kSize, 0);
    // Frame 0 has radius 2 and the last frame 12.5; a single-frame series stays at 2 instead of
    // dividing by zero.
    const float radius = kFirst + (kLast - kFirst) * float(frame) / float(frames > 1 ? frames - 1 : 1);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float d = std::hypot(float(x) - 15.5f, float(y) - 15.5f);
            const float f = 1.0f - std::min(1.0f, std::fabs(d - radius) / kEdge);
            if (f > 0) p[size_t(y * kSize + x)] = Scale(colour, f);
        }
    return WriteBmp24(kSize, kSize, p);
}

// The blood of a hit: drops burst from a point over the head, fly apart and fall over the body,
// smaller and dimmer from frame to frame. Only red: the billboard adds its image to the scene, so
// any green or blue would lighten it. The drops stay clear of the image's border in every frame.
std::vector<uint8_t> BloodBmp(int frame, int frames) {
    constexpr int kSide = 64, kDrops = 18;
    constexpr float kFromX = 31.5f, kFromY = 26.0f, kKick = 6.0f, kFall = 40.0f, kStreak = 0.15f;
    auto fraction = [](float v) { return v - std::floor(v); };
    const float t = float(frame) / float(frames > 1 ? frames - 1 : 1);
    // Full strength up to t = 0.7, then a straight fall to half at t = 1.
    const float strength = t < 0.7f ? 1.0f : 1.0f - (t - 0.7f) / 0.3f * 0.5f;
    std::vector<float> red(kSide * kSide, 0.0f);
    // A soft round spot, brightest at its middle.
    auto drop = [&](float x, float y, float r, float k) {
        // The spot's bounding square is clamped to the picture, so a drop near the border can't
        // write outside the buffer.
        for (int py = std::max(0, int(y - r - 1)); py <= std::min(kSide - 1, int(y + r + 1)); ++py)
            for (int px = std::max(0, int(x - r - 1)); px <= std::min(kSide - 1, int(x + r + 1)); ++px) {
                const float d = std::hypot(float(px) - x, float(py) - y) / r;
                // Overlapping spots keep the brighter value instead of adding up, so a streak
                // doesn't brighten its own drop.
                if (d < 1.0f) red[size_t(py * kSide + px)] = std::max(red[size_t(py * kSide + px)], k * (1.0f - d * d));
            }
    };
    for (int i = 0; i < kDrops; ++i) {
        // Each drop gets its own eighteenth of the circle, shifted by less than half a slice; the
        // fractions of multiples of i scatter direction, speed and size repeatably.
        const float angle = 6.2831853f * (float(i) + 0.5f * fraction(float(i) * 0.618f)) / float(kDrops);
        const float speed = 4.0f + 14.0f * fraction(float(i) * 0.382f + 0.3f);
        const float size = 1.3f + 1.1f * fraction(float(i) * 0.7549f);
        const float vx = std::cos(angle) * speed, vy = -std::sin(angle) * speed - kKick;
        auto at = [&](float s) {
            // Rows count downwards, so the kick is negative and the fall positive. Drop 0 has vx
            // 8.2 and vy -6: at s = 1 it is at x 39.7, y 26 - 6 + 20 = 40.
            return std::array<float, 2>{kFromX + vx * s, kFromY + vy * s + 0.5f * kFall * s * s};
        };
        const float r = size * (1.0f - 0.35f * t);
        // The drop where it is now, behind it a thinner, fainter streak back along its flight.
        for (int k = 4; k >= 0; --k) {
            // The streak reaches back 0.15 of the motion in four steps, held at 0 so that it never
            // starts before the burst.
            const auto [x, y] = at(std::max(0.0f, t - kStreak * float(k) / 4.0f));
            drop(x, y, k == 0 ? r : r * 0.6f, strength * (k == 0 ? 1.0f : 0.5f));
        }
    }
    // In a ten-frame series this shows in frames 0 to 2, shrinking from radius 5 to about 2.3.
    if (t < 0.25f) drop(kFromX, kFromY, 5.0f - 12.0f * t, 1.0f - 2.0f * t);   // the splash the drops leave
    std::vector<uint32_t> p(red.size());
    for (size_t i = 0; i < p.size(); ++i) p[i] = uint32_t(std::lround(std::min(1.0f, red[i]) * 235.0f)) << 16;
    return WriteBmp24(kSide, kSide, p);
}

// A disc whose alpha falls off from the centre; the stance glows pulse with the frame.
std::vector<uint8_t> GlowTga(uint32_t colour, float strength, float hole = 0.0f) {
    std::vector<uint32_t> p(kSize * kSize, 0);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float d = std::hypot(float(x) - 15.5f, float(y) - 15.5f) / 16.0f;
            // A strength above 1 gives a solid core once alpha is clamped: at 2.0 the disc is
            // opaque out to half its radius. A hole leaves the middle clear and also caps the
            // peak, at half the strength for a hole of 0.5.
            float a = d < 1.0f && d >= hole ? (1.0f - d) * strength : 0.0f;
            const uint32_t alpha = uint32_t(std::lround(std::min(1.0f, a) * 255.0f));
            // The pixel is packed as red, green, blue, alpha from the high byte down, unlike the
            // 0x00RRGGBB of the bitmaps.
            p[size_t(y * kSize + x)] = colour << 8 | alpha;
        }
    TargaOptions o;
    o.depth = 32;
    return WriteTarga(kSize, kSize, p, o);
}

// Two triangles over four vertices, the texture's corners in quad order.
void AddQuad(NxdFile& f, const std::array<int, 4>& q) {
    for (const auto& t : {std::array<int, 3>{0, 1, 2}, std::array<int, 3>{0, 2, 3}}) {
        NxdFace face;
        for (int k = 0; k < 3; ++k) {
            face.corner[k] = int32_t(f.corners.size());
            const int corner = t[size_t(k)];
            // The vertex index serves as the normal index too, so callers must add one normal per
            // vertex in the same order, and have the quad's four texture corners as entries 0 to
            // 3.
            f.corners.push_back({q[size_t(corner)], q[size_t(corner)], corner});
        }
        f.faces.push_back(face);
    }
}

void AddBillboardFrames(std::vector<SampleFile>& out) {
    for (int n = 1; n <= 10; ++n)
        out.push_back({Format("save3/SEffect/Blood/bmp/ef01_bl01_%02d.bmp", n), BloodBmp(n - 1, 10)});
    for (int n = 1; n <= 30; ++n)
        out.push_back({Format("save3/SEffect/LevelUP/bmp/ef02_lv01_%02d.bmp", n), RingBmp(0xFFE060, n - 1, 30)});
    for (int s = 1; s <= 3; ++s) {
        for (int n = 1; n <= 20; ++n)
            out.push_back({Format("save3/SEffect/HoSin/bmp2/ef07_hosin%02d_%02d.bmp", s, n),
                           RingBmp(kSchoolColours[s - 1], n - 1, 20)});
        for (int n = 1; n <= 21; ++n)
            out.push_back({Format("save3/SEffect/Mugong/bmp/ef03_un%02d_%02d.bmp", s, n),
                           RingBmp(Scale(kSchoolColours[s - 1], 0.7f) | 0x202020, n - 1, 21)});
    }
}

void AddStanceFrames(std::vector<SampleFile>& out) {
    struct Anim {
        const char* pattern;
        int frames;
        float hole;
    };
    const Anim anims[] = {
        {"save2/HighSkill/Tex/%s/ef06_%s_ban/ef06_%s_ban%02d.tga", 20, 0.0f},
        {"save2/HighSkill/Tex/%s/ef08_%s_bo/ef08_%s_bo%02d.tga", 9, 0.5f},
        {"save2/HighSkill/Tex/%s/ef05_%s_draw/ef05_%s_draw%02d.tga", 11, 0.3f},
        {"save2/HighSkill/Tex/%s/ef09_%s_gs/ef09_%s_gs%02d.tga", 10, 0.0f},
    };
    for (const Anim& a : anims)
        for (int s = 0; s < 3; ++s)
            for (int n = 1; n <= a.frames; ++n) {
                // One full sine wave over the series, so the last frame leads back into the first.
                // With 20 frames the strength peaks at 1.4 in frame 5 and bottoms at 0.4 in frame
                // 15.
                const float pulse = 0.5f + 0.5f * std::sin(float(n) * 6.2831853f / float(a.frames));
                out.push_back({FormatSchool(a.pattern, kSchools[s], n), GlowTga(kSchoolColours[s], 0.4f + pulse, a.hole)});
            }
}

}  // namespace

NxdFile MakeEffectPlaneNxd(float half) {
    NxdFile f;
    NxdBone root;
    root.parent = -1;
    root.name = "Root";
    f.bones = {root};
    const float corners[4][2] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
    for (const auto& c : corners) {
        f.vertices.push_back({0, {c[0], c[1], 0}});   // the file's z is the drawing's height
        f.normals.push_back({0, {0, 1, 0}});
    }
    f.texCoords = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    AddQuad(f, {0, 1, 2, 3});
    NxdMaterial m;
    m.textureName = "plane";
    m.faceCount = int32_t(f.faces.size());
    f.materials.push_back(m);
    return f;
}

NxdFile MakeShellNxd(float half) {
    NxdFile f;
    NxdBone root;
    root.parent = -1;
    root.name = "Shell";
    f.bones = {root};
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i choose the sides in x, y and z, so vertex 5 is (+, -, +); the
        // quads below rely on this numbering.
        f.vertices.push_back({0, {i & 1 ? half : -half, i & 2 ? half : -half, i & 4 ? half : -half}});
        f.normals.push_back({0, {0, 0, 1}});
    }
    f.texCoords = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const std::array<int, 4> quads[6] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (const auto& q : quads) AddQuad(f, q);
    NxdMaterial m;
    m.textureName = "shell";
    m.faceCount = int32_t(f.faces.size());
    f.materials.push_back(m);
    return f;
}

std::vector<SampleFile> SampleSceneEffectImages() {
    std::vector<SampleFile> out;
    AddBillboardFrames(out);
    AddStanceFrames(out);
    out.push_back({"save3/SEffect/Shadow_Character.kx2", GlowTga(0x000000, 1.2f)});
    // The fourth set has no school and is red. Frames 5 to 11 of a 14-step ring are used, so the
    // radius runs from about 6 to 10.9 and skips both the smallest and the widest rings.
    for (int s = 1; s <= 4; ++s)
        for (int f = 1; f <= 7; ++f)
            out.push_back({Format("save3/SEffect/PickEffect/bmp/ef04_sl%02d_%02d.bmp", s, f),
                           RingBmp(s <= 3 ? kSchoolColours[s - 1] : 0xFF3030, 4 + f, 14)});
    out.push_back({"etc/snow.kxt", GlowTga(0xFFFFFF, 2.0f)});
    return out;
}

std::vector<SampleFile> SampleEffectMeshes() {
    const ResourcePaths& paths = DefaultResourcePaths();
    std::vector<SampleFile> out;
    for (size_t i = 0; i < paths.effectMeshes.size(); ++i) {
        std::string path = paths.effectMeshes[i];
        std::replace(path.begin(), path.end(), '\\', '/');
        // The order of the resource table decides the shape: entry 0 is a plane of half size 300,
        // entries 1 and 2 are planes of 220, and later ones are boxes. Reordering the table
        // changes which mesh a path gets.
        out.push_back({path, WriteNxd(i < 3 ? MakeEffectPlaneNxd(i == 0 ? 300.0f : 220.0f) : MakeShellNxd(kShellHalf))});
    }
    return out;
}
