#pragma once
// Low-poly figures: a skeleton whose bones say what they do in a motion, blocks hung on its bones
// that take flat colours from a palette texture, and the motions that move such a skeleton's limbs.
// Model space is the mesh file's: z up, the figure's front towards -y, its right towards +x.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/Vector3.h"
#include "tools/formats/NxaWriter.h"
#include "tools/formats/NxdWriter.h"
#include "tools/formats/TexFileWriter.h"
#include "tools/sampledata/SampleModels.h"

// What a bone does in the motions.
enum class Limb : uint8_t {
    kNone, kRoot, kSpine, kHead, kTail,
    kShoulder, kElbow, kHand, kThigh, kKnee, kAnkle,   // two legs
    kFrontLeg, kFrontPaw, kBackLeg, kBackPaw,          // four legs
};

struct FigureBone {
    std::string name;
    int parent = -1;    // an earlier bone, -1 for the root
    Vector3 at;         // bind position in model space
    Limb limb = Limb::kNone;
    int side = 0;       // +1 right, -1 left, 0 the middle
};

struct FigureSkeleton {
    std::vector<FigureBone> bones;
    float lieHeight = 15;   // the root's height lying dead
    float sitHeight = 40;   // and resting

    // Appends a bone under the named one ("" for the root); its index.
    int Add(const std::string& name, const std::string& parent, Vector3 at, Limb limb = Limb::kNone, int side = 0);
    int Find(const std::string& name) const;        // -1 when there is none
    Vector3 At(const std::string& name) const;      // the named bone's bind position
    Vector3 Offset(size_t bone) const;              // its bind position from its parent's
    bool FourLegged() const;
};

// A block on a bone: a box between the centres of its two ends, its cross-section (half width
// across, half depth) narrowing or widening from one end to the other. A block along z is wide in x
// and deep in y; along y, wide in x and deep in z; along x, wide in y and deep in z.
struct FigureBlock {
    int bone = 0;
    Vector3 from, to;
    float w0 = 1, d0 = 1, w1 = 1, d1 = 1;
    uint8_t colour = 0;     // palette entry
    uint8_t material = 0;
    uint8_t ends = kBothEnds;   // which end faces it has: one inside the block it hangs from has none

    static constexpr uint8_t kFromEnd = 1, kToEnd = 2, kBothEnds = 3;
};

// Sixteen colours 0xRRGGBB. The texture holds each in four shades (its faces up, front and back,
// sideways, down); a grey stays a grey the palette rows of the colour tables recolour.
using FigurePalette = std::array<uint32_t, 16>;
constexpr int kFigureShades = 4;
// RGB565 pixels, row by row, of a palette texture of any size from 8 x 8 up, and the same as a
// texture archive's block.
std::vector<uint16_t> FigurePalettePixels(const FigurePalette& palette, int width, int height);
TexBlock FigurePaletteTexture(const FigurePalette& palette, int width, int height);

// The mesh of the blocks: the skeleton's bones, one material a name, the faces of each material
// together; each face one flat shade of its block's colour.
NxdFile FigureNxd(const FigureSkeleton& skeleton, const std::vector<FigureBlock>& blocks,
                  const std::vector<std::string>& materials = {"body"});

// A motion of the skeleton, every bone keyed at its bind position (the root moved where the motion
// carries it), as long as SampleMotionFrames says.
NxaFile FigureMotionNxa(const FigureSkeleton& skeleton, SampleMotion motion);
