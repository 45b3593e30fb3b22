// Pixel coverage, culling, depth, blending, alpha test and texture sampling of the raster device.
#include "platform/raster/RasterFixture.h"

using namespace platform::raster;

namespace {

// Vertex and clear colours are 8-bit ARGB, while Px returns the packed target value, so the tests
// need both forms. Red 255 drops to five bits as 31, and 31 << 11 is 0xF800; green 255 drops to
// six bits as 63, and 63 << 5 is 0x07E0.
constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;
constexpr uint16_t kRed565 = 0xF800, kGreen565 = 0x07E0, kWhite565 = 0xFFFF;

using FillTest = RasterFixture;

// Pixel centres sit on whole coordinates, and a span takes in its left and top edge but not its
// right and bottom edge. Edges 1 and 5 therefore light columns 1 to 4.
TEST_F(FillTest, RectangleCoversPixelsWhoseCentresLieInside) {
    ASSERT_TRUE(Rect(1, 1, 5, 4, kRed));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 7; ++x) {
            const bool inside = x >= 1 && x < 5 && y >= 1 && y < 4;
            EXPECT_EQ(Px(x, y), inside ? kRed565 : 0) << x << "," << y;
        }
    // Half-pixel edges: centres 2 and 3 lie inside [1.5, 3.5).
    dev->Clear(0, nullptr, kClearTarget, 0, 1);
    // Whole-number edges cannot show where the centres are, but these can: with centres at x + 0.5
    // the same span would light columns 1 and 2 instead of 2 and 3.
    ASSERT_TRUE(Rect(1.5f, 1.5f, 3.5f, 3.5f, kRed));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(Px(x, y), (x >= 2 && x < 4 && y >= 2 && y < 4) ? kRed565 : 0) << x << "," << y;
}

// Additive drawing counts the writes per pixel in the blue channel: 8 per write.
TEST_F(FillTest, SharedEdgesAreFilledExactlyOnce) {
    // ONE/ONE makes a write add to what is already there, so a pixel filled twice differs from one
    // filled once. All vertices share one depth, and equal depth has to pass the z test or a
    // second write would go unseen.
    Set(kRsAlphaBlendEnable, 1);
    Set(kRsSrcBlend, kBlendOne);
    Set(kRsDestBlend, kBlendOne);
    // The fan is about coverage alone, so culling is off and the winding of the ring does not
    // matter.
    Set(kRsCullMode, kCullNone);
    // Blue 8 of 255 is exactly one step of the five-bit channel, so the 565 value reads as a write
    // count: one write gives 1, two give 16 >> 3 = 2.
    const uint32_t c = 0xFF000008;
    // A fan of triangles round an off-grid centre, with corners on and off pixel centres.
    const float cx = 7.3f, cy = 6.7f;
    const float ring[][2] = {{1, 1}, {6, 0.5f}, {12.25f, 1}, {14, 6}, {13, 13.5f}, {7, 14}, {2.5f, 12}, {0.5f, 6}};
    const int n = sizeof ring / sizeof ring[0];
    std::vector<TLVertex> v;
    // The modulo joins the last corner back to the first, giving 8 closed triangles. Neighbours
    // share the edge from the centre to a ring corner and run along it in opposite directions, so
    // the fill rule has to pick the same owner from both sides.
    for (int i = 0; i < n; ++i) {
        const auto& a = ring[i];
        const auto& b = ring[(i + 1) % n];
        v.push_back({cx, cy, 0.5f, 1, c, 0, 0, 0});
        v.push_back({a[0], a[1], 0.5f, 1, c, 0, 0, 0});
        v.push_back({b[0], b[1], 0.5f, 1, c, 0, 0, 0});
    }
    ASSERT_TRUE(InScene([&] { return dev->DrawPrimitive(kTriangleList, kFvfTLVertex, v.data(), v.size(), 0); }));
    int once = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const uint16_t p = Px(x, y);
            EXPECT_TRUE(p == 0 || p == 1) << "pixel " << x << "," << y << " written " << p << " times";
            once += p == 1;
        }
    // The loop above also accepts 0, so a device that draws nothing would pass it. This count
    // rules that out.
    EXPECT_GT(once, 100);
    // The interior of the fan has no gap.
    for (int y = 3; y < 12; ++y)
        for (int x = 3; x < 12; ++x) EXPECT_EQ(Px(x, y), 1) << x << "," << y;
}

// Column 4 lies on the right edge of the first rectangle and the left edge of the second, and only
// the left edge owns it. Row 4 goes to the lower rectangle in the same way, through its top edge.
// A double claim would read 2 and a lost pixel 0.
TEST_F(FillTest, CentreOnAnEdgeBelongsToTheTopLeftOwner) {
    // Two rectangles meeting at x = 4 and a third below meeting at y = 4: no pixel twice, none lost.
    Set(kRsAlphaBlendEnable, 1);
    Set(kRsSrcBlend, kBlendOne);
    Set(kRsDestBlend, kBlendOne);
    ASSERT_TRUE(Rect(0, 0, 4, 4, 0xFF000008));
    ASSERT_TRUE(Rect(4, 0, 8, 4, 0xFF000008));
    ASSERT_TRUE(Rect(0, 4, 8, 8, 0xFF000008));
    // The loop runs one past the rectangles: row and column 8 lie on the outer bottom and right
    // edges and must stay black.
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) EXPECT_EQ(Px(x, y), (x < 8 && y < 8) ? 1 : 0) << x << "," << y;
}

// One cull mode tried on one winding of the same strip; drawn applies to all three triangles
// together.
struct CullCase {
    const char* name;
    uint32_t cull;
    bool reversed;   // vertices given counter-clockwise on screen
    bool drawn;
};
const CullCase kCull[] = {
    {"default culls counter-clockwise, keeps clockwise", kCullCCW, false, true},
    {"default culls a reversed strip", kCullCCW, true, false},
    {"CW culls clockwise", kCullCW, false, false},
    {"CW keeps counter-clockwise", kCullCW, true, true},
    {"NONE keeps clockwise", kCullNone, false, true},
    {"NONE keeps counter-clockwise", kCullNone, true, true},
};

TEST_F(FillTest, StripKeepsOneWindingAndEachCullModeApplies) {
    for (const CullCase& c : kCull) {
        // Only the colour target is cleared between cases. The strip comes back at the same depth
        // of 0.5, so this relies on equal depth passing the z test.
        dev->Clear(0, nullptr, kClearTarget, 0, 1);
        Set(kRsCullMode, c.cull);
        // A 3-triangle strip: the 2nd triangle is wound the other way in memory, as strips are.
        TLVertex v[5] = {{0, 8, 0.5f, 1, kRed, 0, 0, 0}, {0, 0, 0.5f, 1, kRed, 0, 0, 0}, {6, 8, 0.5f, 1, kRed, 0, 0, 0},
                         {6, 0, 0.5f, 1, kRed, 0, 0, 0}, {12, 8, 0.5f, 1, kRed, 0, 0, 0}};
        // Mirroring about y = 4 swaps the rows 0 and 8. The strip keeps its bounds, but every
        // triangle turns from clockwise to counter-clockwise or back.
        if (c.reversed)
            for (TLVertex& t : v) t.y = 8 - t.y;
        // With y pointing down, vertices 0, 1, 2 run clockwise and 1, 2, 3 counter-clockwise. The
        // device has to flip the test for the odd triangle; without that the default mode would
        // drop triangle 1 and leave a hole between its neighbours.
        ASSERT_TRUE(InScene([&] { return dev->DrawPrimitive(kTriangleStrip, kFvfTLVertex, v, 5, 0); })) << c.name;
        const uint16_t want = c.drawn ? kRed565 : 0;
        const auto row = [&](int y) { return c.reversed ? 8 - y : y; };   // sample the mirrored strip
        // The three samples lie well inside one triangle each, away from shared edges. At y = 6
        // the slanted edge of triangle 0 is at x = 4.5, so x = 1 is inside; at y = 1 it is at
        // 0.75, so x = 4 belongs to triangle 1.
        EXPECT_EQ(Px(1, row(6)), want) << c.name << " (triangle 0)";
        EXPECT_EQ(Px(4, row(1)), want) << c.name << " (triangle 1)";
        EXPECT_EQ(Px(8, row(6)), want) << c.name << " (triangle 2)";
    }
}

struct DepthCase {
    const char* name;
    uint32_t func;
    bool write;
    float second;       // depth of the green rectangle drawn over red at 0.5
    uint16_t colour;    // expected pixel
    // Depth is stored in 16 bits as z times 65535, rounded: 0.25 gives 16383.75 and reads 16384,
    // 0.5 gives 32768, 0.75 gives 49151, and a clear to 1 gives 0xFFFF.
    uint16_t depth;     // expected z-buffer value
};
const DepthCase kDepth[] = {
    {"nearer wins under LESSEQUAL", kCmpLessEqual, true, 0.25f, kGreen565, 16384},
    {"farther loses under LESSEQUAL", kCmpLessEqual, true, 0.75f, kRed565, 32768},
    {"equal passes LESSEQUAL", kCmpLessEqual, true, 0.5f, kGreen565, 32768},
    {"equal fails LESS", kCmpLess, true, 0.5f, kRed565, 32768},
    {"farther wins under GREATER", kCmpGreater, true, 0.75f, kGreen565, 49151},
    {"ALWAYS draws and writes", kCmpAlways, true, 0.75f, kGreen565, 49151},
    {"NEVER draws nothing", kCmpNever, true, 0.25f, kRed565, 32768},
    {"no z write keeps the old depth", kCmpLessEqual, false, 0.25f, kGreen565, 32768},
};

TEST_F(FillTest, DepthTestAndWriteFollowTheirStates) {
    for (const DepthCase& c : kDepth) {
        dev->Clear(0, nullptr, kClearTarget | kClearZBuffer, 0, 1);
        // The previous case leaves its own function and write flag behind. Both are put back
        // first, because the red base has to be drawn and stored at 0.5 for the comparison to mean
        // anything.
        Set(kRsZFunc, kCmpLessEqual);
        Set(kRsZWriteEnable, 1);
        ASSERT_TRUE(Rect(0, 0, 4, 4, kRed, 0.5f));
        Set(kRsZFunc, c.func);
        Set(kRsZWriteEnable, c.write);
        ASSERT_TRUE(Rect(0, 0, 4, 4, kGreen, c.second));
        EXPECT_EQ(Px(2, 2), c.colour) << c.name;
        EXPECT_EQ(Depth(2, 2), c.depth) << c.name;
    }
    // With the z-buffer off nothing is tested or written.
    dev->Clear(0, nullptr, kClearTarget | kClearZBuffer, 0, 0.1f);
    Set(kRsZFunc, kCmpLessEqual);
    Set(kRsZEnable, 0);
    // Against the stored 0.1 a depth of 0.75 would fail LESSEQUAL, so green can only appear if the
    // test is skipped. The cleared value is 0.1 x 65535 = 6553.5, which reads 6554.
    ASSERT_TRUE(Rect(0, 0, 4, 4, kGreen, 0.75f));
    EXPECT_EQ(Px(1, 1), kGreen565);
    EXPECT_EQ(Depth(1, 1), 6554);
}

// The result per channel is source x src factor + target x dest factor, held at 255 and then cut
// to the 565 widths.
struct BlendCase {
    const char* name;
    uint32_t src, dest;
    uint32_t colour;   // drawn over 0x808080 grey (565 0x8410)
    uint16_t want;
};
// First row, alpha 128: red is 255 x 128 / 255 + 132 x 127 / 255 = 128 + 65 = 193, and 193 >> 3 =
// 24 gives 0xC000. Green is 130 x 127 / 255 = 64, so 16 in six bits. In the second row red reaches
// 128 + 132 = 260 and saturates to 31.
const BlendCase kBlend[] = {
    // The grey target expands to red and blue 132, green 130.
    {"SRCALPHA/INVSRCALPHA mixes by alpha", kBlendSrcAlpha, kBlendInvSrcAlpha, 0x80FF0000, 0xC000 | (16 << 5) | 8},
    {"SRCALPHA/ONE adds scaled source", kBlendSrcAlpha, kBlendOne, 0x80FF0000, 0xF800 | (32 << 5) | 16},
    {"SRCCOLOR/ONE adds the squared source", kBlendSrcColor, kBlendOne, 0xFF800000, (24 << 11) | (32 << 5) | 16},
    {"ONE/ZERO replaces", kBlendOne, kBlendZero, 0x00123456, 0x11AA},
    {"ZERO/ONE keeps the target", kBlendZero, kBlendOne, 0xFFFFFFFF, 0x8410},
    {"DESTCOLOR/ZERO multiplies", kBlendDestColor, kBlendZero, 0xFFFF0000, 0x8000},
};

TEST_F(FillTest, BlendFactorPairs) {
    for (const BlendCase& c : kBlend) {
        // Blending reads the target, so the grey has to be restored for each pair or the results
        // would build on one another.
        dev->Clear(0, nullptr, kClearTarget, 0xFF808080, 1);
        Set(kRsAlphaBlendEnable, 1);
        Set(kRsSrcBlend, c.src);
        Set(kRsDestBlend, c.dest);
        ASSERT_TRUE(Rect(0, 0, 2, 2, c.colour));
        EXPECT_EQ(Px(0, 0), c.want) << c.name << std::hex << " got 0x" << Px(0, 0) << " want 0x" << c.want;
    }
}

TEST_F(FillTest, NoTexturePassesDiffuseSoTheChatPanelDarkensByHalf) {
    dev->Clear(0, nullptr, kClearTarget, kWhite, 1);
    Set(kRsZEnable, 0);
    Set(kRsAlphaBlendEnable, 1);
    Set(kRsSrcBlend, kBlendSrcAlpha);
    Set(kRsDestBlend, kBlendInvSrcAlpha);
    ASSERT_TRUE(dev->SetTexture(0, nullptr));
    // The source is black, so it adds nothing at any alpha; its alpha of 128 only leaves the
    // target with a factor of 127.
    ASSERT_TRUE(Rect(0, 0, 4, 4, 0x80000000));
    // 255 x 127 / 255 = 127 per channel.
    EXPECT_EQ(Px(1, 1), (15 << 11) | (31 << 5) | 15);
    EXPECT_EQ(Px(5, 5), kWhite565);
}

TEST_F(FillTest, AlphaTestAgainstTheReference) {
    // Four texels with alpha 0, 3, 4 and 15 (ARGB4444): 0, 51, 68 and 255.
    auto tex = Texture(4, 1, PixelFormat::ARGB4444, {0x0F00, 0x3F00, 0x4F00, 0xFF00});
    // The rectangle is as wide as the texture, so pixel x reads texel x. All four texels are red,
    // so only their alpha decides what is drawn.
    dev->SetTexture(0, tex.get());
    Set(kRsAlphaTestEnable, 1);
    struct {
        uint32_t func, ref;
        bool drawn[4];
    } rows[] = {{kCmpNotEqual, 0, {false, true, true, true}}, {kCmpGreaterEqual, 60, {false, false, true, true}},
                {kCmpAlways, 0, {true, true, true, true}}};
    // With reference 60, GREATEREQUAL turns away 51 and lets 68 through. NOTEQUAL 0 turns away
    // only the fully transparent texel.
    for (const auto& r : rows) {
        // The z-buffer is cleared too, since the check for a rejected pixel expects the untouched
        // 0xFFFF.
        dev->Clear(0, nullptr, kClearTarget | kClearZBuffer, 0, 1);
        Set(kRsAlphaFunc, r.func);
        Set(kRsAlphaRef, r.ref);
        ASSERT_TRUE(Rect(0, 0, 4, 1, kWhite));
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(Px(x, 0), r.drawn[x] ? kRed565 : 0) << "func " << r.func << " texel " << x;
            EXPECT_EQ(Depth(x, 0), r.drawn[x] ? 32768 : 0xFFFF) << "a rejected pixel writes no depth";
        }
    }
}

TEST_F(FillTest, TextureFormatsExpandBeforeModulation) {
    struct {
        const char* name;
        PixelFormat format;
        uint16_t texel;
        uint16_t want;
    } rows[] = {
        {"ARGB4444 nibble 0x8 becomes 0x88", PixelFormat::ARGB4444, 0xF800, 0x8800 | 0},
        {"ARGB1555 blue 31 stays full", PixelFormat::ARGB1555, 0x801F, 0x001F},
        {"RGB555 texture on a 565 target", PixelFormat::RGB555, 0x7C00, kRed565},
        {"RGB565 passes unchanged", PixelFormat::RGB565, 0x1234, 0x1234},
    };
    // A white vertex leaves the texel unchanged, so the pixel shows the expansion alone. Nibble 8
    // becomes 0x88 = 136, and 136 >> 3 = 17 gives 0x8800; filling the low bits with zeros would
    // give 0x80 and 0x8000.
    for (const auto& r : rows) {
        auto tex = Texture(1, 1, r.format, {r.texel});
        dev->SetTexture(0, tex.get());
        dev->Clear(0, nullptr, kClearTarget | kClearZBuffer, 0, 1);
        ASSERT_TRUE(Rect(0, 0, 2, 2, kWhite));
        EXPECT_EQ(Px(0, 0), r.want) << r.name << std::hex << " got 0x" << Px(0, 0);
    }
    // Modulation by the diffuse colour: white texel x green vertex.
    auto tex = Texture(1, 1, PixelFormat::RGB565, {0xFFFF});
    dev->SetTexture(0, tex.get());
    // The last row left its depth in the z-buffer, and 0.4 is nearer than that, so no clear is
    // needed.
    ASSERT_TRUE(Rect(0, 0, 2, 2, kGreen, 0.4f));
    EXPECT_EQ(Px(1, 1), kGreen565);
    // Stage 0 alpha from the diffuse colour (SELECTARG2) with the texture's colour.
    Stage(kTssAlphaOp, kTopSelectArg2);
    Set(kRsAlphaBlendEnable, 1);
    Set(kRsSrcBlend, kBlendSrcAlpha);
    Set(kRsDestBlend, kBlendInvSrcAlpha);
    dev->Clear(0, nullptr, kClearTarget | kClearZBuffer, 0, 1);
    // An RGB565 texel has no alpha and counts as opaque, so taking alpha from the texture would
    // draw white here. Black shows that the diffuse alpha of 0 was used.
    ASSERT_TRUE(Rect(0, 0, 2, 2, 0x00FFFFFF));
    EXPECT_EQ(Px(0, 0), 0) << "diffuse alpha 0 draws nothing visible";
}

TEST_F(FillTest, StageOperationsPickTextureDiffuseOrTheirProduct) {
    // A red opaque texel and a half-transparent green diffuse colour, blended over black.
    auto tex = Texture(1, 1, PixelFormat::RGB565, {kRed565});
    dev->SetTexture(0, tex.get());
    Set(kRsAlphaBlendEnable, 1);
    Set(kRsSrcBlend, kBlendSrcAlpha);
    Set(kRsDestBlend, kBlendInvSrcAlpha);
    const struct {
        const char* name;
        uint32_t colorOp, alphaOp;
        uint16_t want;
    } rows[] = {
        {"modulate: red times green is black", kTopModulate, kTopSelectArg1, 0},
        {"texture colour and alpha", kTopSelectArg1, kTopSelectArg1, kRed565},
        {"diffuse colour and alpha", kTopSelectArg2, kTopSelectArg2, 32 << 5},
        {"a disabled stage passes the diffuse colour", kTopDisable, kTopDisable, 32 << 5},
        {"texture colour at the modulated alpha", kTopSelectArg1, kTopModulate, 16 << 11},
    };
    // The diffuse colour is green 255 at alpha 128. Alone it blends to 255 x 128 / 255 = 128,
    // which is 32 in six bits. In the last row opaque times 128 stays 128, so red 255 also ends at
    // 128, which is 16 in five bits.
    for (const auto& r : rows) {
        Stage(kTssColorOp, r.colorOp);
        Stage(kTssAlphaOp, r.alphaOp);
        dev->Clear(0, nullptr, kClearTarget | kClearZBuffer, 0, 1);
        ASSERT_TRUE(Rect(0, 0, 2, 2, 0x8000FF00));
        EXPECT_EQ(Px(0, 0), r.want) << r.name << std::hex << " got 0x" << Px(0, 0);
    }
}

TEST_F(FillTest, AddressModesWrapMirrorAndClamp) {
    // Texels red, green; an 8-pixel rectangle spans u from -1 to 3 (two pixels per texel).
    auto tex = Texture(2, 1, PixelFormat::RGB565, {kRed565, kGreen565});
    dev->SetTexture(0, tex.get());
    const uint16_t R = kRed565, G = kGreen565;
    struct {
        const char* name;
        uint32_t mode;
        uint16_t want[8];
    } rows[] = {
        {"wrap repeats", kAddressWrap, {R, G, R, G, R, G, R, G}},
        {"mirror reflects every other repeat", kAddressMirror, {G, R, R, G, G, R, R, G}},
        {"clamp holds the edge texels", kAddressClamp, {R, R, R, G, G, G, G, G}},
    };
    // Pixel x has u = -1 + x / 2 and so reads texel x - 2. For pixel 0, texel -2 wraps to 0 (red),
    // mirrors to 1 (green) and clamps to 0 (red).
    for (const auto& r : rows) {
        Stage(kTssAddressU, r.mode);
        Stage(kTssAddressV, r.mode);
        dev->Clear(0, nullptr, kClearTarget | kClearZBuffer, 0, 1);
        ASSERT_TRUE(Rect(0, 0, 8, 1, kWhite, 0.5f, -1, 0, 3, 1));
        for (int x = 0; x < 8; ++x) EXPECT_EQ(Px(x, 0), r.want[x]) << r.name << " pixel " << x;
    }
    // ADDRESS sets both directions at once.
    Stage(kTssAddress, kAddressMirror);
    uint32_t v = 0;
    // The loop left V on clamp, so reading mirror here shows that the combined state reached it.
    dev->GetTextureStageState(0, kTssAddressV, &v);
    EXPECT_EQ(v, kAddressMirror);
}

TEST_F(FillTest, BilinearBlendsNeighboursAndClampsAtEdges) {
    auto tex = Texture(2, 1, PixelFormat::RGB565, {0x0000, kWhite565});
    dev->SetTexture(0, tex.get());
    // Four pixels over two texels is magnification; the minification filter is set as well, so the
    // result does not hang on which one the device picks.
    Stage(kTssMagFilter, kFilterLinear);
    Stage(kTssMinFilter, kFilterLinear);
    Stage(kTssAddress, kAddressClamp);
    ASSERT_TRUE(Rect(0, 0, 4, 1, kWhite));
    // Pixel centres at u = 0, 1/4, 1/2, 3/4 sit at texel positions -0.5, 0, 0.5 and 1 (texel
    // centres at +0.5): black, black, half way, white.
    const uint16_t half = (127 >> 3) << 11 | (127 >> 2) << 5 | (127 >> 3);
    EXPECT_EQ(Px(0, 0), 0);
    EXPECT_EQ(Px(1, 0), 0);
    EXPECT_EQ(Px(2, 0), half);
    EXPECT_EQ(Px(3, 0), kWhite565);
    // Under wrap the first pixel blends the far edge in.
    Stage(kTssAddress, kAddressWrap);
    dev->Clear(0, nullptr, kClearTarget | kClearZBuffer, 0, 1);
    ASSERT_TRUE(Rect(0, 0, 4, 1, kWhite));
    // The sample at -0.5 lies midway between texels -1 and 0. Clamp turns -1 into the black texel
    // 0, wrap turns it into the white texel 1, hence half grey.
    EXPECT_EQ(Px(0, 0), half);
    EXPECT_EQ(Px(1, 0), 0);
}

TEST_F(FillTest, MipLevelFollowsMinificationWhenMipFilterIsOn) {
    // Level 0 red, level 1 green, level 2 blue.
    auto tex = Texture(4, 4, PixelFormat::RGB565, std::vector<uint16_t>(16, kRed565), 3);
    auto fill = [](Surface* s, uint16_t c) {
        int pitch;
        // The pitch is in bytes and may exceed the row's pixels, so rows step by pitch and pixels
        // by 2. The lock is paired with an unlock before the level is used for drawing.
        uint8_t* p = s->Lock(&pitch);
        for (int y = 0; y < s->Height(); ++y)
            for (int x = 0; x < s->Width(); ++x) std::memcpy(p + y * pitch + x * 2, &c, 2);
        s->Unlock();
    };
    // AttachedMip steps to the next smaller level, so the chain is 4x4, 2x2 and 1x1. A distinct
    // colour per level lets one pixel tell which level was sampled.
    fill(tex->AttachedMip(), kGreen565);
    fill(tex->AttachedMip()->AttachedMip(), 0x001F);
    dev->SetTexture(0, tex.get());
    ASSERT_TRUE(Rect(0, 0, 2, 2, kWhite));   // 4 texels onto 2 pixels: level 1
    EXPECT_EQ(Px(0, 0), kRed565) << "MIPFILTER NONE stays on level 0";
    Stage(kTssMipFilter, kMipPoint);
    dev->Clear(0, nullptr, kClearTarget | kClearZBuffer, 0, 1);
    ASSERT_TRUE(Rect(0, 0, 2, 2, kWhite));
    EXPECT_EQ(Px(0, 0), kGreen565);
    dev->Clear(0, nullptr, kClearTarget | kClearZBuffer, 0, 1);
    // Four texels onto eight pixels gives log2(0.5) = -1, which has to be held at level 0.
    ASSERT_TRUE(Rect(0, 0, 8, 8, kWhite));   // magnified: level 0
    EXPECT_EQ(Px(0, 0), kRed565);
    // A positive bias moves one level further down the chain.
    const float bias = 1.0f;
    uint32_t bits;
    // Stage states are 32-bit words, so the bias travels as the bit pattern of the float. An
    // ordinary conversion would pass the integer 1, which is a tiny number when read as a float.
    std::memcpy(&bits, &bias, 4);
    Stage(kTssMipMapLodBias, bits);
    dev->Clear(0, nullptr, kClearTarget | kClearZBuffer, 0, 1);
    // Minification asks for level 1 and the bias adds 1, so the blue 1x1 level is read.
    ASSERT_TRUE(Rect(0, 0, 2, 2, kWhite));
    EXPECT_EQ(Px(0, 0), 0x001F);
}

TEST_F(FillTest, FlatShadingTakesTheFirstVertexColour) {
    Set(kRsShadeMode, kShadeFlat);
    const TLVertex v[3] = {{0, 0, 0.5f, 1, kRed, 0, 0, 0}, {8, 0, 0.5f, 1, kGreen, 0, 0, 0}, {0, 8, 0.5f, 1, kBlue, 0, 0, 0}};
    ASSERT_TRUE(InScene([&] { return dev->DrawPrimitive(kTriangleList, kFvfTLVertex, v, 3, 0); }));
    // The two samples lie towards the green and the blue corner, where interpolation would show
    // those colours.
    EXPECT_EQ(Px(5, 1), kRed565);
    EXPECT_EQ(Px(1, 5), kRed565);
    Set(kRsShadeMode, kShadeGouraud);
    // The same triangle is drawn again without a clear, which works because equal depth passes.
    ASSERT_TRUE(InScene([&] { return dev->DrawPrimitive(kTriangleList, kFvfTLVertex, v, 3, 0); }));
    const uint16_t p = Px(6, 0);
    // Pixel (6, 0) is three quarters of the way to the green corner: green is about 191, or 47 in
    // six bits, and red about 63, or 7 in five. Doubling red puts both on the same scale, 47
    // against 14.
    EXPECT_GT((p >> 5) & 63, 2 * ((p >> 11) & 31)) << "green outweighs red near the green corner";
}

class Fill555Test : public RasterFixture {
protected:
    // TEST_F builds its fixture with no arguments, so the 8x8 size and the 555 format are fixed
    // here. Px then returns raw 555 values, with red at bit 10 and five bits of green.
    Fill555Test() : RasterFixture(8, 8, PixelFormat::RGB555) {}
};

TEST_F(Fill555Test, TargetOf555WritesAndBlendsIn555) {
    ASSERT_TRUE(Rect(0, 0, 4, 4, kRed));
    EXPECT_EQ(Px(0, 0), 0x7C00);
    ASSERT_TRUE(Rect(4, 0, 8, 4, kGreen));
    EXPECT_EQ(Px(4, 0), 0x03E0);
    Set(kRsAlphaBlendEnable, 1);
    Set(kRsSrcBlend, kBlendSrcAlpha);
    Set(kRsDestBlend, kBlendInvSrcAlpha);
    Set(kRsZEnable, 0);
    // Over the red half, red keeps 255 x 127 / 255 = 127, or 15 in five bits, and blue gains 128,
    // or 16.
    ASSERT_TRUE(Rect(0, 0, 8, 4, 0x800000FF));
    EXPECT_EQ(Px(0, 0), (15 << 10) | 16) << std::hex << Px(0, 0);
    dev->Clear(0, nullptr, kClearTarget, 0xFFFFFFFF, 1);
    EXPECT_EQ(Px(7, 7), 0x7FFF);
    // Textured, opaque and blended, filtered and not.
    auto tex = Texture(2, 1, PixelFormat::RGB565, {0xF800, 0x07FF});
    dev->SetTexture(0, tex.get());
    Set(kRsAlphaBlendEnable, 0);
    // Depth testing has been off since the blend above, so the rectangles that follow can overlap
    // at 0.5. Each texel covers four pixels: pixel 0 is red and pixel 7 is cyan, whose six-bit
    // green 63 becomes 31.
    ASSERT_TRUE(Rect(0, 4, 8, 8, kWhite, 0.5f));
    EXPECT_EQ(Px(0, 4), 0x7C00);
    EXPECT_EQ(Px(7, 4), 0x03FF);
    Stage(kTssMagFilter, kFilterLinear);
    Stage(kTssAddress, kAddressClamp);
    ASSERT_TRUE(Rect(0, 4, 8, 8, kWhite, 0.5f));
    // Pixel 4 is at u = 0.5, midway between the two texel centres. Red and cyan are complementary,
    // so all three channels come to 127, or 15.
    EXPECT_EQ(Px(4, 4), (127 >> 3) << 10 | (127 >> 3) << 5 | (127 >> 3)) << std::hex << Px(4, 4);
    Set(kRsAlphaBlendEnable, 1);
    Stage(kTssAlphaOp, kTopModulate);   // texture alpha (opaque) times the diffuse 128
    dev->Clear(0, nullptr, kClearTarget, 0, 1);
    ASSERT_TRUE(Rect(0, 4, 8, 8, 0x80FFFFFF, 0.5f));
    // Pixel 0 clamps to pure red in spite of the linear filter, and alpha 128 over black leaves
    // 128 of its 255.
    EXPECT_EQ(Px(0, 4), (128 >> 3) << 10) << std::hex << Px(0, 4);
}

}  // namespace
