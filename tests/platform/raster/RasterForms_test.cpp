// Every vector form of the span loops against the scalar reference: seeded random triangles under
// each z, texture, blend and colour state the game uses must give equal pixels and equal depth.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "platform/raster/RasterPipeline.h"

using namespace platform::raster;

namespace {

constexpr int kW = 45, kH = 37;   // odd sizes: spans end at every lane of an 8-pixel step
constexpr int kTriangles = 300;

// Seeds are fixed, so each construction yields the same texels and a failing case can be repeated.
// PixelState receives raw pointers into this struct, so it has to outlive the draws that use it.
struct Textures {
    std::unique_ptr<Surface> pow2 = Make(16, 16, 1, 11);
    std::unique_ptr<Surface> odd = Make(12, 10, 1, 12);    // sides that are not powers of two
    std::unique_ptr<Surface> mipped = Make(32, 32, 3, 13);
    std::unique_ptr<Surface> opaque = Make(64, 64, 1, 14, true);
    std::unique_ptr<Surface> wide = Make(96, 40, 1, 15);   // large enough for blocks within one period
    std::unique_ptr<Surface> patches = MakePatches(32, 32, 16);

    // One generator runs on through the whole mip chain, so the levels hold unrelated texels and a
    // pixel read from the wrong level shows up as a difference instead of a near match.
    static std::unique_ptr<Surface> Make(int w, int h, int levels, unsigned seed, bool opaqueTexels = false) {
        auto t = Surface::Create(w, h, PixelFormat::ARGB8888, levels);
        std::mt19937 rng(seed);
        // The chain ends where AttachedMip gives null; each level is locked with its own pitch and
        // size.
        for (Surface* level = t.get(); level; level = level->AttachedMip()) {
            int pitch = 0;
            uint8_t* p = level->Lock(&pitch);
            for (int y = 0; y < level->Height(); ++y)
                for (int x = 0; x < level->Width(); ++x) {
                    uint32_t c = static_cast<uint32_t>(rng());
                    // Alpha at both ends and between, so that tests and blends see every case.
                    const uint32_t pick = c & 3;
                    // The low two bits choose: 0 gives 255, 1 gives 0, and 2 or 3 keep the random
                    // top byte. A value of 0x80123456 ends in binary 10 and keeps alpha 0x80,
                    // while 0x80123455 ends in 01 and becomes transparent. With opaqueTexels the
                    // choice is always 255.
                    const uint32_t alpha = opaqueTexels || pick == 0 ? 255 : pick == 1 ? 0 : (c >> 24);
                    c = (c & 0xFFFFFF) | alpha << 24;
                    std::memcpy(p + y * pitch + x * 4, &c, 4);
                }
            level->Unlock();
        }
        return t;
    }

    // Patches of opaque texels beside patches of transparent and half-transparent ones, a few
    // texels across: groups of pixels lie wholly inside a patch, and the filter straddles the edges.
    static std::unique_ptr<Surface> MakePatches(int w, int h, unsigned seed) {
        auto t = Surface::Create(w, h, PixelFormat::ARGB8888);
        std::mt19937 rng(seed);
        int pitch = 0;
        uint8_t* p = t->Lock(&pitch);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint32_t c = static_cast<uint32_t>(rng());
                // A checkerboard of cells 5 texels wide and 3 high: (4,2) gives 0 + 0 and is
                // opaque, (5,2) gives 1 + 0 and is not, (5,3) gives 1 + 1 and is opaque again. At
                // 32 texels the last column of cells is cut to 2 texels and has the parity of the
                // first, so under wrapping the two join into a run of 7.
                const bool opaque = (x / 5 + y / 3) % 2 == 0;
                // Outside the opaque cells about half the texels are fully transparent and the
                // rest take a random alpha, so one filter footprint can mix all three kinds.
                const uint32_t alpha = opaque ? 255 : (c & 1) ? 0 : (c >> 24);
                const uint32_t texel = (c & 0xFFFFFF) | alpha << 24;
                std::memcpy(p + y * pitch + x * 4, &texel, 4);
            }
        t->Unlock();
        return t;
    }
};

// One row of a test table. The setter is a plain function pointer, so the lambdas in the tables
// cannot capture; they get their textures as an argument because those exist only while a
// comparison runs.
struct StateCase {
    const char* name;
    void (*set)(PixelState&, const Textures&);
    bool rgb555 = false;
    uint32_t addressU = 0, addressV = 0;   // in place of the case's own, where not 0
    bool nearOnePeriod = false;            // texture coordinates mostly within one period or half
};

// Mip filtering stays as it was, so a case that wants levels chosen sets mipFilter itself.
// AddressCases passes address 0 as a placeholder that Draw then replaces.
void Bilinear(PixelState& s, const Surface* t, uint32_t address) {
    s.texture = t;
    s.addressU = s.addressV = address;
    s.magFilter = s.minFilter = kFilterLinear;
}
// Stored depths can only fall under this comparison, so each triangle changes which later ones
// pass: a wrong depth also spreads into colour.
void ZWrite(PixelState& s) { s.zEnable = true; s.zWrite = true; s.zFunc = kCmpLessEqual; }
// Depth keeps the target's initial noise throughout, so the depth comparison then checks that
// nothing was written.
void ZTest(PixelState& s) { s.zEnable = true; s.zWrite = false; s.zFunc = kCmpLessEqual; }
void AlphaBlend(PixelState& s) { s.blend = true; s.srcBlend = kBlendSrcAlpha; s.destBlend = kBlendInvSrcAlpha; }

// Order matters twice: RowsWiderThanASetUpMatchTheScalarLoops takes entries 3 and 4 by index, and
// ExpectSame derives each case's seed from its position. Inserting a row before those two changes
// what that test draws; inserting one anywhere gives the rows after it other triangles.
const StateCase kStates[] = {
    {"untextured without z", [](PixelState&, const Textures&) {}},
    {"untextured gouraud with z written", [](PixelState& s, const Textures&) { ZWrite(s); }},
    {"flat shading", [](PixelState& s, const Textures& t) { ZWrite(s); s.flat = true; Bilinear(s, t.pow2.get(), kAddressClamp); }},
    {"bilinear clamp opaque, z written: the world",
     [](PixelState& s, const Textures& t) { ZWrite(s); Bilinear(s, t.opaque.get(), kAddressClamp); }},
    {"bilinear clamp alpha-blended, z tested: the blended world",
     [](PixelState& s, const Textures& t) { ZTest(s); AlphaBlend(s); Bilinear(s, t.pow2.get(), kAddressClamp); }},
    {"bilinear clamp on a 555 target",
     [](PixelState& s, const Textures& t) { ZTest(s); AlphaBlend(s); Bilinear(s, t.odd.get(), kAddressClamp); }, true},
    {"point wrap", [](PixelState& s, const Textures& t) { ZWrite(s); s.texture = t.pow2.get(); }},
    {"point clamp with sides not powers of two",
     [](PixelState& s, const Textures& t) { ZWrite(s); s.texture = t.odd.get(); s.addressU = s.addressV = kAddressClamp; }},
    {"bilinear wrap with sides not powers of two",
     [](PixelState& s, const Textures& t) { ZWrite(s); Bilinear(s, t.odd.get(), kAddressWrap); }},
    {"bilinear mirror", [](PixelState& s, const Textures& t) { ZWrite(s); Bilinear(s, t.pow2.get(), kAddressMirror); }},
    {"mip levels chosen by size",
     [](PixelState& s, const Textures& t) { ZWrite(s); Bilinear(s, t.mipped.get(), kAddressWrap); s.mipFilter = kMipPoint; }},
    {"alpha test keeps what is above the reference",
     [](PixelState& s, const Textures& t) {
         ZWrite(s);
         Bilinear(s, t.pow2.get(), kAddressClamp);
         s.alphaTest = true;
         s.alphaFunc = kCmpGreater;
         // The comparison is strict, so an alpha of exactly 0x80 is rejected and 0x81 is the
         // lowest that passes.
         s.alphaRef = 0x80;
     }},
    {"alpha test with blending",
     [](PixelState& s, const Textures& t) {
         ZTest(s);
         AlphaBlend(s);
         s.texture = t.pow2.get();
         s.alphaTest = true;
         s.alphaFunc = kCmpGreaterEqual;
         // With greater-or-equal and a reference of 1, only alpha 0 is rejected; every other alpha
         // goes on to the blender.
         s.alphaRef = 1;
     }},
    {"additive glow", [](PixelState& s, const Textures& t) {
         ZTest(s);
         s.blend = true;
         s.srcBlend = kBlendSrcAlpha;
         // The target is added at full weight, so sums can pass the channel's maximum and the
         // forms must agree on how they are held there.
         s.destBlend = kBlendOne;
         Bilinear(s, t.pow2.get(), kAddressClamp);
     }},
    {"one plus one", [](PixelState& s, const Textures& t) {
         // No z helper is called here, so the z fields keep PixelState's defaults.
         s.blend = true;
         s.srcBlend = kBlendOne;
         s.destBlend = kBlendOne;
         s.texture = t.pow2.get();
     }},
    {"multiplied by the target", [](PixelState& s, const Textures& t) {
         ZTest(s);
         s.blend = true;
         // The result is source times target: the target's colour serves as the source factor and
         // its own term is dropped.
         s.srcBlend = kBlendDestColor;
         s.destBlend = kBlendZero;
         Bilinear(s, t.pow2.get(), kAddressClamp);
     }},
    {"untextured alpha blend", [](PixelState& s, const Textures&) { ZTest(s); AlphaBlend(s); }},
    {"specular highlights", [](PixelState& s, const Textures& t) {
         ZWrite(s);
         s.specular = true;
         Bilinear(s, t.pow2.get(), kAddressClamp);
     }},
    {"specular highlights blended", [](PixelState& s, const Textures& t) {
         ZTest(s);
         AlphaBlend(s);
         s.specular = true;
         s.texture = t.pow2.get();
     }},
    {"z greater without writing", [](PixelState& s, const Textures& t) {
         // Set by hand because both z helpers use less-or-equal.
         s.zEnable = true;
         s.zWrite = false;
         s.zFunc = kCmpGreater;
         Bilinear(s, t.pow2.get(), kAddressClamp);
     }},
    {"z always, written", [](PixelState& s, const Textures&) {
         // Every pixel passes whatever depth is stored; zWrite is not assigned and keeps its
         // default.
         s.zEnable = true;
         s.zFunc = kCmpAlways;
     }},
    {"z not equal, written", [](PixelState& s, const Textures& t) {
         s.zEnable = true;
         s.zFunc = kCmpNotEqual;
         s.texture = t.pow2.get();
     }},
    {"texture alone, diffuse alpha", [](PixelState& s, const Textures& t) {
         ZWrite(s);
         AlphaBlend(s);
         Bilinear(s, t.pow2.get(), kAddressClamp);
         // Colour and alpha take different arguments, so a form that applied one operation to both
         // would differ here.
         s.colorOp = kTopSelectArg1;
         s.alphaOp = kTopSelectArg2;
         s.alphaArg2 = kTaDiffuse;
     }},
    {"diffuse alone", [](PixelState& s, const Textures& t) {
         ZWrite(s);
         Bilinear(s, t.pow2.get(), kAddressClamp);
         s.colorOp = kTopSelectArg2;
         s.alphaOp = kTopModulate;
     }},
};

// A random triangle: mostly inside the target, some crossing its edges, a few tiny or thin; both
// windings, perspective on some, colours either shared by the three corners or not. Across the
// target, two corners lie beyond its sides.
// Near one period, the coordinates lie within half a period of a centre anywhere in the periods
// from -3 to 3, so that many blocks stay within a period, or a mirrored half, and some cross.
void RandomTriangle(std::mt19937& rng, ScreenVertex v[4], int w, int h, bool acrossTarget, bool nearOnePeriod) {
    // All random values come from the one generator in a fixed order. Adding, removing or moving a
    // draw changes this triangle and all later ones, though equally for both ways being compared.
    std::uniform_real_distribution<float> px(-10.0f, w + 10.0f), py(-10.0f, h + 10.0f), unit(0.0f, 1.0f);
    // Coordinates near a centre span at most half a period. A centre of 1.4 gives 1.15 to 1.65,
    // inside the period from 1 to 2; a centre of 1.9 gives 1.65 to 2.15 and crosses into the next.
    std::uniform_real_distribution<float> tex(-1.5f, 2.5f), channel(0.0f, 255.0f), centre(-3.0f, 3.0f), near(-0.25f, 0.25f);
    const bool tiny = rng() % 8 == 0, perspective = rng() % 2 == 0, sameColour = rng() % 3 == 0;
    const float cx = px(rng), cy = py(rng), cu = centre(rng), cv = centre(rng);
    for (int i = 0; i < 4; ++i) {
        ScreenVertex& p = v[i];
        // A tiny triangle keeps its corners within 2 pixels of the shared centre, so it may cover
        // a few pixels or none.
        p.x = tiny ? cx + unit(rng) * 4 - 2 : px(rng);
        p.y = tiny ? cy + unit(rng) * 4 - 2 : py(rng);
        // Depth runs from -0.1 to 1.1, so some corners lie outside the 0 to 1 range at either end.
        p.z = unit(rng) * 1.2f - 0.1f;
        // Between 0.2 and 2.2, never zero or negative, since perspective interpolation divides by
        // it. With 1 at every corner the mapping is affine.
        p.q = perspective ? 0.2f + unit(rng) * 2 : 1.0f;
        p.u = nearOnePeriod ? cu + near(rng) : tex(rng);
        p.v = nearOnePeriod ? cv + near(rng) : tex(rng);
        for (float& c : p.color) c = channel(rng);
        for (float& c : p.spec) c = channel(rng);
        // Copied after the random colours were drawn, so sharing does not shift the generator.
        // Alpha is shared too, while the specular colours stay different.
        if (sameColour && i > 0) std::memcpy(p.color, v[0].color, sizeof p.color);
    }
    // Only x is replaced, after all values were drawn. At a width of 1301 the corners sit at -5
    // and 1306, which is what produces very long rows.
    if (acrossTarget) {   // the first two corners beyond the left and right sides
        v[0].x = -5.0f;
        v[1].x = w + 5.0f;
    }
}

// A colour and depth pair filled with seeded noise. Two targets built with the same seed start out
// identical, so pixels that neither way touches compare equal, and noisy depth makes neighbouring
// pixels pass and fail the z test.
struct Target {
    // Declared ahead of the surfaces because members are initialised in declaration order and the
    // surfaces are created from these two.
    int w, h;
    std::unique_ptr<Surface> colour, depth;
    Target(bool rgb555, unsigned seed, int width, int height)
        : w(width), h(height), colour(Surface::Create(w, h, rgb555 ? PixelFormat::RGB555 : PixelFormat::RGB565)),
          depth(Surface::Create(w, h, PixelFormat::Z16)) {
        std::mt19937 rng(seed);
        for (Surface* s : {colour.get(), depth.get()}) {
            int pitch = 0;
            uint8_t* p = s->Lock(&pitch);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    // All 16 bits are random, including the top bit that RGB555 has no colour for,
                    // so the comparison also covers what drawing does with that bit.
                    const uint16_t value = static_cast<uint16_t>(rng());
                    std::memcpy(p + y * pitch + x * 2, &value, 2);
                }
            s->Unlock();
        }
    }
    // Packs the rows without the pitch's padding, whose contents would otherwise enter the
    // comparison. The result is a copy, so a snapshot taken before drawing stays as it was.
    std::vector<uint16_t> Pixels(Surface& s) const {
        std::vector<uint16_t> out(static_cast<size_t>(w) * h);
        int pitch = 0;
        const uint8_t* p = s.Lock(&pitch);
        for (int y = 0; y < h; ++y) std::memcpy(out.data() + y * w, p + y * pitch, w * 2);
        s.Unlock();
        return out;
    }
};

// How a draw goes: the form, with or without the pipeline's shortcuts; with `opaqueDiffuse` half
// the triangles have a diffuse alpha of 255 and a quarter are white, so that the texels' own alpha decides.
struct Way {
    SpanForm form;
    bool shortcuts = true;
    bool opaqueDiffuse = false;
};

// Draws the case's triangles one way; the same seed gives the same triangles.
void Draw(const StateCase& c, const Textures& textures, Way way, Target& target, unsigned seed, int triangles,
          bool across) {
    // The case's setter runs first, then the address overrides, then the fields that tie the state
    // to this target, so no case can change the target, scissor or culling.
    PixelState st;
    c.set(st, textures);
    if (c.addressU) st.addressU = c.addressU;
    if (c.addressV) st.addressV = c.addressV;
    st.target = target.colour.get();
    st.zbuffer = target.depth.get();
    st.scissor = {0, 0, target.w, target.h};
    // RandomTriangle makes both windings; culling would drop triangles and lower the coverage that
    // ExpectSame demands.
    st.cull = kCullNone;
    // A new pipeline for each draw, so nothing is carried over from an earlier case or from the
    // other way.
    RasterPipeline pipeline;
    pipeline.SetForm(way.form);
    pipeline.SetShortcuts(way.shortcuts);
    pipeline.Configure(st);
    std::mt19937 rng(seed);
    for (int i = 0; i < triangles; ++i) {
        ScreenVertex v[4];
        RandomTriangle(rng, v, target.w, target.h, across, c.nearOnePeriod);
        // Applied after the triangle is generated, so the generator's sequence is unaffected.
        // Triangles 0, 4, 8 become white with alpha 255, 2, 6, 10 get alpha 255 but keep their
        // colours, and odd ones stay random.
        if (way.opaqueDiffuse && i % 2 == 0)
            for (ScreenVertex& p : v) {
                p.color[3] = 255.0f;
                if (i % 4 == 0) p.color[0] = p.color[1] = p.color[2] = 255.0f;
            }
        pipeline.DrawTriangle(v[0], v[1], v[2], v[3]);
    }
}

// The states' triangles drawn the reference way and the way under test on targets of w x h.
void ExpectSame(Way referenceWay, Way way, const StateCase* states, size_t count, int w, int h, int triangles,
                bool across = false) {
    const Textures textures;
    // Each case gets the seed 1001 plus its index, used for both the target noise and the
    // triangles.
    unsigned seed = 1000;
    for (const StateCase& c : std::span(states, count)) {
        ++seed;
        // Same seed for both, so any difference at the end comes from drawing.
        Target reference(c.rgb555, seed, w, h), wide(c.rgb555, seed, w, h);
        // Taken before the first draw, as the baseline for counting how many pixels the reference
        // changed.
        const auto untouched = reference.Pixels(*reference.colour);
        // Triangles accumulate and only the final surfaces are compared, so a reported pixel may
        // go back to an early triangle whose error was blended or depth-tested against later.
        Draw(c, textures, referenceWay, reference, seed, triangles, across);
        Draw(c, textures, way, wide, seed, triangles, across);
        const auto wantColour = reference.Pixels(*reference.colour), gotColour = wide.Pixels(*wide.colour);
        const auto wantDepth = reference.Pixels(*reference.depth), gotDepth = wide.Pixels(*wide.depth);
        int colourDiffs = 0, depthDiffs = 0, first = -1;
        const int pixels = w * h;
        for (int i = 0; i < pixels; ++i) {
            const bool differs = wantColour[i] != gotColour[i] || wantDepth[i] != gotDepth[i];
            colourDiffs += wantColour[i] != gotColour[i];
            depthDiffs += wantDepth[i] != gotDepth[i];
            if (differs && first < 0) first = i;
        }
        int drawn = 0;
        // Guards against an empty pass: two blank targets would also be equal. For 45 x 37 there
        // are 1665 pixels, so at least 833 must have changed colour in the reference.
        for (int i = 0; i < pixels; ++i) drawn += wantColour[i] != untouched[i];
        EXPECT_GT(drawn, pixels / 2) << c.name << ": the comparison needs a covered target";
        EXPECT_EQ(colourDiffs, 0) << c.name;
        EXPECT_EQ(depthDiffs, 0) << c.name;
        // An index turns back into a position by the width: 100 on a 45-pixel row is reported as
        // 10,2.
        if (first >= 0)
            ADD_FAILURE() << c.name << ": first difference at " << first % w << "," << first / w << ": colour "
                          << std::hex << wantColour[first] << " wanted, " << gotColour[first] << " drawn; depth "
                          << wantDepth[first] << " wanted, " << gotDepth[first] << " drawn";
    }
}

// The states' triangles through the scalar loops and through `form`.
void ExpectSameAsScalar(SpanForm form, const StateCase* states, size_t count, int w, int h, int triangles,
                        bool across = false) {
    // Both ways keep shortcuts on and the random diffuse colours, so the form is the only thing
    // that differs.
    ExpectSame({SpanForm::kScalar}, {form}, states, count, w, h, triangles, across);
}

// The world's two draws in every pair of address modes, on a power-of-two texture and on one
// whose sides are not.
struct AddressCases {
    // The cases hold raw pointers into these strings, so the names must outlive them, and a copied
    // AddressCases would still point into the original's strings.
    std::vector<std::string> names;
    std::vector<StateCase> cases;
    AddressCases() {
        const uint32_t modes[] = {kAddressWrap, kAddressMirror, kAddressClamp};
        // Indexed by the mode's value, with slot 0 left blank; this holds only while wrap, mirror
        // and clamp are 1, 2 and 3.
        const char* modeNames[] = {"", "wrap", "mirror", "clamp"};
        const StateCase draws[] = {
            {"opaque, z written, 64 x 64", [](PixelState& s, const Textures& t) { ZWrite(s); Bilinear(s, t.opaque.get(), 0); }},
            {"alpha-blended, z tested, 96 x 40",
             [](PixelState& s, const Textures& t) { ZTest(s); AlphaBlend(s); Bilinear(s, t.wide.get(), 0); }},
        };
        // All 18 names are finished before any c_str is taken, because a growing vector relocates
        // its strings and would leave earlier pointers dangling.
        for (const StateCase& draw : draws)
            for (uint32_t u : modes)
                for (uint32_t v : modes)
                    names.push_back(std::string(draw.name) + ", u " + modeNames[u] + ", v " + modeNames[v]);
        // The second set of loops must nest exactly like the first, or the cases would carry each
        // other's names.
        size_t i = 0;
        for (const StateCase& draw : draws)
            for (uint32_t u : modes)
                for (uint32_t v : modes) cases.push_back({names[i++].c_str(), draw.set, false, u, v, true});
    }
};

// Used as the test name suffix, where googletest accepts only letters, digits and underscores.
std::string FormName(SpanForm form) {
    switch (form) {
    case SpanForm::kScalar: return "Scalar";
    case SpanForm::kSse2: return "Sse2";
    case SpanForm::kAvx2: return "Avx2";
    default: return "Avx512";
    }
}

// The scalar form is not among the parameters, being the reference itself.
class SpanForms : public ::testing::TestWithParam<SpanForm> {};

TEST_P(SpanForms, RandomTrianglesMatchTheScalarLoops) {
    // Checked before drawing, because executing instructions the processor lacks would end the
    // whole test program; the skip also returns from the test.
    if (!RasterPipeline::FormAvailable(GetParam())) GTEST_SKIP() << "this processor lacks the form";
    ExpectSameAsScalar(GetParam(), kStates, std::size(kStates), kW, kH, kTriangles);
}

// Rows of over a thousand pixels: more blocks than the vector loops set up at once.
TEST_P(SpanForms, RowsWiderThanASetUpMatchTheScalarLoops) {
    if (!RasterPipeline::FormAvailable(GetParam())) GTEST_SKIP() << "this processor lacks the form";
    // Starts at entry 3 and takes two. The width is 162 steps of 8 plus 5 pixels, so rows also end
    // in a partial step; 40 triangles suffice as each one reaches across.
    ExpectSameAsScalar(GetParam(), &kStates[3], 2, 1301, 9, 40, true);   // the world, opaque and blended
}

TEST_P(SpanForms, EveryAddressModeMatchesTheScalarLoops) {
    if (!RasterPipeline::FormAvailable(GetParam())) GTEST_SKIP() << "this processor lacks the form";
    // Kept as a named local so that the strings behind the case names live through both
    // comparisons.
    const AddressCases address;
    ExpectSameAsScalar(GetParam(), address.cases.data(), address.cases.size(), kW, kH, kTriangles);
    ExpectSameAsScalar(GetParam(), address.cases.data(), address.cases.size(), 1301, 9, 40, true);
}

INSTANTIATE_TEST_SUITE_P(Forms, SpanForms, ::testing::Values(SpanForm::kSse2, SpanForm::kAvx2, SpanForm::kAvx512),
                         [](const ::testing::TestParamInfo<SpanForm>& info) { return FormName(info.param); });

// Draws whose pixels the shortcuts must leave as the general blender and the blend of every pixel
// give them: ONE/ONE, and source-alpha blending over opaque and transparent texels side by side.
void OneOne(PixelState& s) { s.blend = true; s.srcBlend = kBlendOne; s.destBlend = kBlendOne; }
// Drawn with opaqueDiffuse, so both the texels and the diffuse can make a pixel opaque. As in
// kStates, a row's position sets its seed.
const StateCase kShortcutStates[] = {
    {"one plus one, bilinear, z tested: the particles",
     [](PixelState& s, const Textures& t) { ZTest(s); OneOne(s); Bilinear(s, t.patches.get(), kAddressClamp); }},
    {"one plus one held at white on a 555 target",
     [](PixelState& s, const Textures& t) { ZTest(s); OneOne(s); Bilinear(s, t.opaque.get(), kAddressWrap); }, true},
    {"one plus one untextured, z written", [](PixelState& s, const Textures&) { ZWrite(s); OneOne(s); }},
    {"one plus one with specular highlights",
     [](PixelState& s, const Textures& t) { ZTest(s); OneOne(s); s.specular = true; s.texture = t.patches.get(); }},
    {"source alpha over opaque patches, z written: the blended world",
     [](PixelState& s, const Textures& t) { ZWrite(s); AlphaBlend(s); Bilinear(s, t.patches.get(), kAddressClamp); }},
    {"source alpha over opaque patches, wrapped",
     [](PixelState& s, const Textures& t) { ZTest(s); AlphaBlend(s); Bilinear(s, t.patches.get(), kAddressWrap); }},
    {"source alpha over opaque patches, mirrored on a 555 target",
     [](PixelState& s, const Textures& t) { ZTest(s); AlphaBlend(s); Bilinear(s, t.patches.get(), kAddressMirror); }, true},
    {"source alpha point sampled", [](PixelState& s, const Textures& t) { ZWrite(s); AlphaBlend(s); s.texture = t.patches.get(); }},
    {"source alpha of an opaque texture: the diffuse alpha decides",
     [](PixelState& s, const Textures& t) { ZWrite(s); AlphaBlend(s); Bilinear(s, t.opaque.get(), kAddressClamp); }},
    {"source alpha from the diffuse alone",
     [](PixelState& s, const Textures& t) {
         ZWrite(s);
         AlphaBlend(s);
         Bilinear(s, t.patches.get(), kAddressClamp);
         // An opaque texel proves nothing about the pixel here, so a shortcut has to judge the
         // final alpha and not the texture's.
         s.alphaOp = kTopSelectArg2;
     }},
    {"source alpha of texel times diffuse",
     [](PixelState& s, const Textures& t) {
         ZWrite(s);
         AlphaBlend(s);
         Bilinear(s, t.patches.get(), kAddressClamp);
         // A pixel is opaque only where texel and diffuse both are, and transparent wherever the
         // texel is, so one patch behaves differently from triangle to triangle.
         s.alphaOp = kTopModulate;
     }},
    {"source alpha with the texture's colour alone",
     [](PixelState& s, const Textures& t) {
         ZTest(s);
         AlphaBlend(s);
         Bilinear(s, t.patches.get(), kAddressClamp);
         s.colorOp = kTopSelectArg1;
     }},
    {"source alpha with specular highlights",
     [](PixelState& s, const Textures& t) {
         ZTest(s);
         AlphaBlend(s);
         s.specular = true;
         Bilinear(s, t.patches.get(), kAddressClamp);
     }},
    {"source alpha with the alpha test",
     [](PixelState& s, const Textures& t) {
         ZWrite(s);
         AlphaBlend(s);
         Bilinear(s, t.patches.get(), kAddressClamp);
         s.alphaTest = true;
         s.alphaFunc = kCmpGreater;
         // Alphas up to 0x40 are rejected, those above it blend and 255 replaces the target, so
         // one group of pixels can need all three. Rejected pixels must also leave the depth
         // alone.
         s.alphaRef = 0x40;
     }},
    {"source alpha untextured", [](PixelState& s, const Textures&) { ZTest(s); AlphaBlend(s); }},
    {"source alpha, z by another comparison",
     [](PixelState& s, const Textures& t) {
         AlphaBlend(s);
         Bilinear(s, t.patches.get(), kAddressClamp);
         s.zEnable = true;
         s.zFunc = kCmpGreaterEqual;
     }},
    {"opaque", [](PixelState& s, const Textures& t) { ZWrite(s); Bilinear(s, t.patches.get(), kAddressClamp); }},
    {"additive glow over opaque patches",
     [](PixelState& s, const Textures& t) {
         ZTest(s);
         s.blend = true;
         s.srcBlend = kBlendSrcAlpha;
         // An opaque pixel still adds to the target here, so treating it as a plain overwrite
         // would be wrong.
         s.destBlend = kBlendOne;
         Bilinear(s, t.patches.get(), kAddressClamp);
     }},
    {"multiplied by the target",
     [](PixelState& s, const Textures& t) {
         ZTest(s);
         s.blend = true;
         s.srcBlend = kBlendDestColor;
         // Source alpha has no part in these factors: a transparent texel still multiplies the
         // target and may not be skipped.
         s.destBlend = kBlendZero;
         Bilinear(s, t.patches.get(), kAddressClamp);
     }},
};

// Holds each form with its shortcuts against the scalar loops without them, so an error shared by
// every form's shortcuts still shows.
class ShortcutForms : public ::testing::TestWithParam<SpanForm> {};

TEST_P(ShortcutForms, RandomTrianglesMatchTheLongWay) {
    if (!RasterPipeline::FormAvailable(GetParam())) GTEST_SKIP() << "this processor lacks the form";
    // opaqueDiffuse has to be equal on both sides, since it changes the triangles drawn and not
    // just the route they take.
    const Way reference{SpanForm::kScalar, false, true}, shortcut{GetParam(), true, true};
    ExpectSame(reference, shortcut, kShortcutStates, std::size(kShortcutStates), kW, kH, kTriangles);
    ExpectSame(reference, shortcut, kShortcutStates, std::size(kShortcutStates), 1301, 9, 40, true);
}

// The scalar form is included this time, because its shortcuts also need checking against the long
// way.
INSTANTIATE_TEST_SUITE_P(Forms, ShortcutForms,
                         ::testing::Values(SpanForm::kScalar, SpanForm::kSse2, SpanForm::kAvx2, SpanForm::kAvx512),
                         [](const ::testing::TestParamInfo<SpanForm>& info) { return FormName(info.param); });

}  // namespace
