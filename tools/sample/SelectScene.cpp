// The character-select stage of the sample folder: the pedestal and ring groups of extern_menu.obj,
// the textures extern_menu.tbl records 0 and 1 name in extern_menu.tex (pedestal 1, selected pedestal
// 2, ring frames 5..8 with alpha) and the 640 x 480 background.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "data/ResourcePaths.h"
#include "tools/formats/BmpWriter.h"
#include "tools/formats/GameFileWriter.h"
#include "tools/formats/ImageBlockWriter.h"
#include "tools/formats/ObjArchiveWriter.h"
#include "tools/formats/TexFileWriter.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SampleTables.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kSegments = 24;
constexpr float kPedestalRadius = 260, kPedestalDepth = 90, kRingInner = 170, kRingOuter = 250, kRingHeight = 3;
constexpr uint16_t kTexSize = 64;

ObjVertex At(float angle, float radius, float y, float nx, float ny, float nz) {
    const float x = radius * std::cos(angle), z = radius * std::sin(angle);
    return {x, y, z, nx, ny, nz, 0.5f + x / (2 * kPedestalRadius), 0.5f - z / (2 * kPedestalRadius)};
}

// Front faces are clockwise seen from their front: the corner order is swapped when the face would
// point away from `outward`.
void Triangle(std::vector<ObjVertex>& out, ObjVertex a, ObjVertex b, ObjVertex c, float ox, float oy, float oz) {
    const float ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z, vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
    const float nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    if (nx * ox + ny * oy + nz * oz < 0) std::swap(b, c);
    out.insert(out.end(), {a, b, c});
}

// A round pedestal whose top is the stage floor (y 0): top disc and side wall.
std::vector<ObjVertex> Pedestal() {
    std::vector<ObjVertex> v;
    const ObjVertex centre{0, 0, 0, 0, 1, 0, 0.5f, 0.5f};
    for (int i = 0; i < kSegments; ++i) {
        const float a0 = 2 * kPi * float(i) / kSegments, a1 = 2 * kPi * float(i + 1) / kSegments;
        Triangle(v, centre, At(a0, kPedestalRadius, 0, 0, 1, 0), At(a1, kPedestalRadius, 0, 0, 1, 0), 0, 1, 0);
        const float mx = std::cos((a0 + a1) / 2), mz = std::sin((a0 + a1) / 2);
        const ObjVertex t0 = At(a0, kPedestalRadius, 0, mx, 0, mz), t1 = At(a1, kPedestalRadius, 0, mx, 0, mz),
                        b0 = At(a0, kPedestalRadius, -kPedestalDepth, mx, 0, mz),
                        b1 = At(a1, kPedestalRadius, -kPedestalDepth, mx, 0, mz);
        Triangle(v, t0, t1, b0, mx, 0, mz);
        Triangle(v, t1, b1, b0, mx, 0, mz);
    }
    return v;
}

// The selection ring: a flat band just above the pedestal's top, its texture spread round it.
std::vector<ObjVertex> Ring() {
    std::vector<ObjVertex> v;
    for (int i = 0; i < kSegments; ++i) {
        const float a0 = 2 * kPi * float(i) / kSegments, a1 = 2 * kPi * float(i + 1) / kSegments;
        ObjVertex i0 = At(a0, kRingInner, kRingHeight, 0, 1, 0), i1 = At(a1, kRingInner, kRingHeight, 0, 1, 0),
                  o0 = At(a0, kRingOuter, kRingHeight, 0, 1, 0), o1 = At(a1, kRingOuter, kRingHeight, 0, 1, 0);
        const float u0 = float(i) / kSegments, u1 = float(i + 1) / kSegments;
        i0.u = o0.u = u0;
        i1.u = o1.u = u1;
        i0.v = i1.v = 1;
        o0.v = o1.v = 0;
        Triangle(v, i0, o0, i1, 0, 1, 0);
        Triangle(v, i1, o0, o1, 0, 1, 0);
    }
    return v;
}

uint16_t Rgb565(uint32_t rgb) {
    return uint16_t(((rgb >> 8) & 0xF800) | ((rgb >> 5) & 0x07E0) | ((rgb >> 3) & 0x001F));
}

// A stone top with a lighter rim; `tone` picks the grey or the golden pedestal.
std::vector<uint16_t> PedestalPixels(uint32_t tone) {
    std::vector<uint16_t> p(size_t(kTexSize) * kTexSize);
    for (int y = 0; y < kTexSize; ++y)
        for (int x = 0; x < kTexSize; ++x) {
            const float dx = float(x) - 31.5f, dy = float(y) - 31.5f, r = std::sqrt(dx * dx + dy * dy) / 32.0f;
            const float k = (r > 0.85f ? 1.0f : 0.65f) + 0.08f * float((x / 8 + y / 8) % 2);
            const uint32_t red = uint32_t(float((tone >> 16) & 0xFF) * k), green = uint32_t(float((tone >> 8) & 0xFF) * k),
                           blue = uint32_t(float(tone & 0xFF) * k);
            p[size_t(y) * kTexSize + x] = Rgb565(std::min(red, 255u) << 16 | std::min(green, 255u) << 8 | std::min(blue, 255u));
        }
    return p;
}

// Ring frame f of 4: dashes of light along the band whose phase moves with the frame; the alpha block
// keeps the gaps out (alpha 0) and the dashes opaque.
void RingFrame(int f, std::vector<uint16_t>& colour, std::vector<uint16_t>& alpha) {
    colour.assign(size_t(kTexSize) * kTexSize, 0);
    alpha.assign(size_t(kTexSize) * kTexSize, 0);
    for (int y = 0; y < kTexSize; ++y)
        for (int x = 0; x < kTexSize; ++x) {
            const bool dash = ((x + f * 4) / 8) % 2 == 0 || y < 6 || y >= kTexSize - 6;
            if (!dash) continue;
            colour[size_t(y) * kTexSize + x] = Rgb565(y < 6 || y >= kTexSize - 6 ? 0xFFE080 : 0x60C0FF);
            alpha[size_t(y) * kTexSize + x] = 0xF000;
        }
}

std::vector<uint8_t> StageTextures() {
    std::vector<TexBlock> blocks;
    auto plain = [&](const std::vector<uint16_t>& p) {
        blocks.push_back({0, EncodeImageBlock(kTexSize, kTexSize, p, BlockEncoding::kRunLength)});
    };
    plain(PedestalPixels(0x9090A0));   // 1: pedestal
    plain(PedestalPixels(0xF0C060));   // 2: selected, occupied pedestal
    plain(PedestalPixels(0x707080));   // 3, 4: named by record 0 but not drawn
    plain(PedestalPixels(0x707080));
    for (int f = 0; f < 4; ++f) {      // 5..8: the ring's frames
        std::vector<uint16_t> colour, alpha;
        RingFrame(f, colour, alpha);
        blocks.push_back({1, EncodeImageBlock(kTexSize, kTexSize, colour, BlockEncoding::kRunLength)});
        blocks.push_back({0, EncodeImageBlock(kTexSize, kTexSize, alpha, BlockEncoding::kRunLength)});
    }
    return WriteTexFile(blocks, 8);
}

// Dusk over hills: the left 190 columns stay darker, where the select window's panel goes.
std::vector<uint32_t> BackgroundPixels() {
    std::vector<uint32_t> p(640 * 480);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const float hill = 300.0f + 40.0f * std::sin(float(x) * 0.013f) + 25.0f * std::sin(float(x) * 0.031f + 1.0f);
            uint32_t r, g, b;
            if (float(y) > hill) {
                r = 30; g = uint32_t(40 + (y - 300) / 8); b = 35;
            } else {
                r = uint32_t(60 + y / 3); g = uint32_t(40 + y / 5); b = uint32_t(110 - y / 6);
            }
            if (x < 190) { r /= 2; g /= 2; b /= 2; }
            p[size_t(y) * 640 + x] = r << 16 | g << 8 | b;
        }
    return p;
}

bool WriteSelectScene(const std::string& gameDir) {
    // The groups follow extern_menu.tbl: record 0 names the pedestal, record 1 the ring.
    const SampleTables tables = MakeSampleTables();
    std::vector<ObjGroup> groups(std::max<size_t>(tables.externMenu[0].groupNumber, tables.externMenu[1].groupNumber));
    groups[tables.externMenu[0].groupNumber - 1] = MakeObjGroup("pedestal", Pedestal(), 0, 0, 0);
    groups[tables.externMenu[1].groupNumber - 1] = MakeObjGroup("ring", Ring(), 0, 0, 0);
    const ResourcePaths& paths = DefaultResourcePaths();
    return WriteGameFile(gameDir, "save\\extern_menu\\extern_menu.obj", WriteObjArchive(groups)) &&
           WriteGameFile(gameDir, "save\\extern_menu\\extern_menu.tex", StageTextures()) &&
           WriteGameFile(gameDir, paths.externMenuImages[kSelectBackgroundImage],
                           WriteBmp24(640, 480, BackgroundPixels()));
}

const bool kRegistered = RegisterSampleWriter("select-scene", WriteSelectScene);

}  // namespace
