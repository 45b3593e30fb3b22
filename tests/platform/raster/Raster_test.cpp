// States, scenes, clears, vertex processing (transform, lighting, clipping, texture coordinates)
// and vertex buffers of the raster device.
#include <cmath>

#include "platform/raster/RasterFixture.h"

using namespace platform::raster;

namespace {

constexpr uint32_t kRed = 0xFFFF0000, kWhite = 0xFFFFFFFF;
// The target holds 16 bits a pixel, red from bit 11, green from bit 5 and blue from bit 0, so full
// red reads back as 31 << 11 = 0xF800 and full green as 63 << 5 = 0x07E0.
constexpr uint16_t kRed565 = 0xF800, kGreen565 = 0x07E0;

// Left-handed perspective: field of view fov, square aspect, near 1, far 100.
Matrix Perspective(float fov = 1.0f) {
    Matrix p{};
    const float ys = 1.0f / std::tan(fov / 2), zn = 1, zf = 100;
    p.m[0][0] = ys;
    p.m[1][1] = ys;
    // Positions are row vectors, so depth becomes z x 100/99 - 100/99 while w takes z from the
    // element below. After the division z = 1 gives 0 and z = 100 gives 1.
    p.m[2][2] = zf / (zf - zn);
    p.m[2][3] = 1;
    p.m[3][2] = -zn * zf / (zf - zn);
    return p;
}

// Narrows an 8-bit grey the way the target stores it, by dropping low bits and not rounding: 102
// becomes red 12, green 25, blue 12.
uint16_t Gray565(int v) { return static_cast<uint16_t>((v >> 3) << 11 | (v >> 2) << 5 | (v >> 3)); }

using DeviceTest = RasterFixture;

TEST_F(DeviceTest, StatesStartAtTheDirect3D7Defaults) {
    const struct {
        uint32_t state, value;
    } rs[] = {{kRsZEnable, 1},          {kRsZWriteEnable, 1},         {kRsZFunc, kCmpLessEqual},
              {kRsAlphaTestEnable, 0},  {kRsAlphaFunc, kCmpAlways},   {kRsAlphaRef, 0},
              {kRsAlphaBlendEnable, 0}, {kRsSrcBlend, kBlendOne},     {kRsDestBlend, kBlendZero},
              {kRsCullMode, kCullCCW},  {kRsLighting, 1},             {kRsAmbient, 0},
              {kRsColorVertex, 1},      {kRsDiffuseMaterialSource, kMcsColor1},
              {kRsSpecularMaterialSource, kMcsColor2},                {kRsAmbientMaterialSource, kMcsColor2},
              {kRsEmissiveMaterialSource, kMcsMaterial},              {kRsSpecularEnable, 0},
              {kRsShadeMode, kShadeGouraud},                          {kRsTexturePerspective, 1},
              {kRsDitherEnable, 0},     {kRsFogEnable, 0}};
    for (const auto& r : rs) {
        // A start value of 99 shows up a getter that returns true without writing its result.
        uint32_t v = 99;
        // A failed read ends the test because v means nothing then; a wrong value is only
        // recorded, so one run lists every default that differs.
        ASSERT_TRUE(dev->GetRenderState(r.state, &v));
        EXPECT_EQ(v, r.value) << "render state " << r.state;
    }
    // The stage is part of each row because defaults differ by stage: the colour operation is
    // modulate on stage 0 but disabled on stage 1, and the coordinate index equals the stage
    // number.
    const struct {
        uint32_t stage, type, value;
    } ts[] = {{0, kTssColorOp, kTopModulate},  {0, kTssColorArg1, kTaTexture}, {0, kTssColorArg2, kTaCurrent},
              {0, kTssAlphaOp, kTopSelectArg1}, {0, kTssAlphaArg1, kTaTexture}, {0, kTssAddressU, kAddressWrap},
              {0, kTssMagFilter, kFilterPoint}, {0, kTssMinFilter, kFilterPoint}, {0, kTssMipFilter, kMipNone},
              {0, kTssTexCoordIndex, 0},        {0, kTssTextureTransformFlags, kTtffDisable},
              {1, kTssColorOp, kTopDisable},    {1, kTssAlphaOp, kTopDisable},   {1, kTssTexCoordIndex, 1}};
    for (const auto& t : ts) {
        uint32_t v = 99;
        ASSERT_TRUE(dev->GetTextureStageState(t.stage, t.type, &v));
        EXPECT_EQ(v, t.value) << "stage " << t.stage << " state " << t.type;
    }
    // Without a z-buffer the device starts with depth testing off.
    Raster bare(target.get(), nullptr);
    // Starts at the opposite of the expected 0, so a call that leaves z alone fails the check.
    uint32_t z = 1;
    bare.GetRenderState(kRsZEnable, &z);
    EXPECT_EQ(z, 0u);
    const Viewport vp = dev->GetViewport();
    EXPECT_EQ(vp.width, 16u);
    EXPECT_EQ(vp.height, 16u);
    const std::vector<PixelFormat> formats = Raster::TextureFormats();
    // The size is asserted first because the two lines after it index the list; they also fix its
    // order, RGB565 before ARGB4444.
    ASSERT_GE(formats.size(), 2u);
    EXPECT_EQ(formats[0], PixelFormat::RGB565);
    EXPECT_EQ(formats[1], PixelFormat::ARGB4444);
}

TEST_F(DeviceTest, SetRefusesValuesTheDeviceDoesNotKnow) {
    const struct {
        const char* name;
        uint32_t state, value;
    } rs[] = {{"blend factor 0", kRsSrcBlend, 0},   {"blend factor 14", kRsDestBlend, 14}, {"compare 9", kRsZFunc, 9},
              {"compare 0", kRsAlphaFunc, 0},       {"cull 4", kRsCullMode, 4},            {"w-buffer", kRsZEnable, 2},
              {"material source 3", kRsAmbientMaterialSource, 3}, {"state 300", 300, 1}};
    for (const auto& r : rs) {
        // A refused value must leave the old one in place, so the state is read on both sides of
        // the call. Both variables start at 0, so the row for state 300 compares equal even if the
        // getter writes nothing for it.
        uint32_t before = 0, after = 0;
        dev->GetRenderState(r.state, &before);
        EXPECT_FALSE(dev->SetRenderState(r.state, r.value)) << r.name;
        dev->GetRenderState(r.state, &after);
        EXPECT_EQ(before, after) << r.name;
    }
    EXPECT_FALSE(dev->SetTextureStageState(0, kTssColorOp, 0));
    EXPECT_FALSE(dev->SetTextureStageState(0, kTssAddressU, 5));
    EXPECT_FALSE(dev->SetTextureStageState(0, kTssTexCoordIndex, 0x10000));
    EXPECT_FALSE(dev->SetTextureStageState(0, kTssTextureTransformFlags, 3));
    EXPECT_FALSE(dev->SetTextureStageState(8, kTssColorOp, kTopModulate));
    // The same state refuses 0x10000 above and takes the reflection vector here, so generated
    // coordinates are accepted by their exact value.
    EXPECT_TRUE(dev->SetTextureStageState(0, kTssTexCoordIndex, kTciCameraSpaceReflectionVector));
    EXPECT_FALSE(dev->SetTransform(7, Matrix::Identity()));
    Light point;
    // The lighting tests leave the type alone and their light is accepted; here only the type is
    // changed, and that gets the light refused.
    point.type = 1;
    EXPECT_FALSE(dev->SetLight(0, point));
    // Offset and width each fit a 16-pixel target on their own; it is the right edge, 8 + 9 = 17,
    // that passes it by one.
    EXPECT_FALSE(dev->SetViewport({8, 0, 9, 16, 0, 1})) << "wider than the target";
    auto depth = Surface::Create(4, 4, PixelFormat::Z16);
    EXPECT_FALSE(dev->SetTexture(0, depth.get()));
}

TEST_F(DeviceTest, DestroyedSurfacesAreForgotten) {
    auto tex = Texture(1, 1, PixelFormat::RGB565, {kGreen565});
    ASSERT_TRUE(dev->SetTexture(0, tex.get()));
    // The surface dies while it is still bound to stage 0, so the device has to drop its pointer
    // by itself, without a SetTexture call.
    tex.reset();
    EXPECT_EQ(dev->GetTexture(0), nullptr);
    ASSERT_TRUE(Rect(0, 0, 4, 4, kRed));
    EXPECT_EQ(Px(1, 1), kRed565) << "drawn untextured, not from freed memory";
    auto other = Surface::Create(4, 4, PixelFormat::RGB565);
    Raster second(other.get(), nullptr);
    // The same for a render target: the device outlives it and must then refuse to clear or draw.
    other.reset();
    EXPECT_EQ(second.RenderTarget(), nullptr);
    EXPECT_FALSE(second.Clear(0, nullptr, kClearTarget, 0, 1));
    // Opening a scene works even without a target. That matters here, because the refusal of the
    // draw below then comes from the missing target and not from a missing scene.
    ASSERT_TRUE(second.BeginScene());
    // The fields run x, y, z, rhw, diffuse, specular, u, v, with x and y already in target pixels.
    const TLVertex v[3] = {{0, 0, 0.5f, 1, kRed, 0, 0, 0}, {4, 0, 0.5f, 1, kRed, 0, 0, 0}, {0, 4, 0.5f, 1, kRed, 0, 0, 0}};
    EXPECT_FALSE(second.DrawPrimitive(kTriangleList, kFvfTLVertex, v, 3, 0));
    second.EndScene();
}

TEST_F(DeviceTest, ScenesDoNotNestAndDrawsNeedOne) {
    const TLVertex v[3] = {{0, 0, 0.5f, 1, kRed, 0, 0, 0}, {8, 0, 0.5f, 1, kRed, 0, 0, 0}, {0, 8, 0.5f, 1, kRed, 0, 0, 0}};
    EXPECT_FALSE(dev->DrawPrimitive(kTriangleList, kFvfTLVertex, v, 3, 0));
    EXPECT_FALSE(dev->EndScene());
    ASSERT_TRUE(dev->BeginScene());
    // The refused call must leave the first scene open: the later draw and the single EndScene
    // both rely on it.
    EXPECT_FALSE(dev->BeginScene());
    EXPECT_FALSE(dev->DrawPrimitive(kLineList, kFvfTLVertex, v, 2, 0)) << "only triangles are drawn";
    EXPECT_FALSE(dev->DrawPrimitive(kTriangleList, 0x1001, v, 3, 0)) << "unknown vertex format";
    EXPECT_TRUE(dev->DrawPrimitive(kTriangleList, kFvfTLVertex, v, 3, 0));
    EXPECT_TRUE(dev->EndScene());
    EXPECT_EQ(Px(1, 1), kRed565);
    // The corner (0, 8) is itself a pixel position, but it lies on the far end of the triangle and
    // is not filled, so a triangle from 0 to 8 reaches rows 0 to 7.
    EXPECT_EQ(Px(0, 8), 0);
}

TEST_F(DeviceTest, ClearAndDrawingStayInsideTheViewport) {
    // Offset (4, 2) and size 8 x 6 cover columns 4 to 11 and rows 2 to 7. The checks take the
    // first and last pixel inside, then neighbours one step outside.
    ASSERT_TRUE(dev->SetViewport({4, 2, 8, 6, 0, 1}));
    ASSERT_TRUE(dev->Clear(0, nullptr, kClearTarget, kRed, 1));
    EXPECT_EQ(Px(4, 2), kRed565);
    EXPECT_EQ(Px(11, 7), kRed565);
    EXPECT_EQ(Px(3, 2), 0);
    EXPECT_EQ(Px(12, 7), 0);
    EXPECT_EQ(Px(4, 8), 0);
    // A rectangle list, each cut to the viewport; the z-buffer alone.
    const ::Rect rects[2] = {{0, 0, 6, 4}, {10, 6, 16, 16}};
    // Right and bottom edges are exclusive. Cut to the viewport, the first rectangle leaves
    // columns 4 to 5 and rows 2 to 3, the second columns 10 to 11 and rows 6 to 7, so (5, 3) is
    // cleared and (6, 3) is not.
    ASSERT_TRUE(dev->Clear(2, rects, kClearZBuffer, 0, 0.5f));
    // 0.5 x 65535 = 32767.5, which is rounded up to 32768. Depths not cleared still hold the far
    // value 0xFFFF.
    EXPECT_EQ(Depth(4, 2), 32768);
    EXPECT_EQ(Depth(5, 3), 32768);
    EXPECT_EQ(Depth(6, 3), 0xFFFF);
    EXPECT_EQ(Depth(11, 7), 32768);
    EXPECT_EQ(Depth(3, 3), 0xFFFF);
    EXPECT_EQ(Px(4, 2), kRed565) << "the target was not asked for";
    // Pre-transformed vertices over the whole target are cut to the viewport too.
    dev->Clear(0, nullptr, kClearTarget | kClearZBuffer, 0, 1);
    ASSERT_TRUE(Rect(0, 0, 16, 16, 0xFF00FF00));
    EXPECT_EQ(Px(4, 2), kGreen565);
    EXPECT_EQ(Px(3, 2), 0);
    EXPECT_EQ(Px(4, 1), 0);
    EXPECT_EQ(Px(12, 4), 0);
}

TEST_F(DeviceTest, DepthOfATransformedTriangleReadsBackThroughTheLock) {
    dev->SetRenderState(kRsLighting, 0);
    // Seen on the target, this triangle winds counter-clockwise, which the default kCullCCW would
    // drop. With lighting off as well, the vertex colour reaches the target unchanged.
    dev->SetRenderState(kRsCullMode, kCullNone);
    ASSERT_TRUE(dev->SetTransform(kTransformProjection, Perspective()));
    // The fields run x, y, z, a reserved 0, diffuse, specular, u, v. At depth 10 a coordinate of 5
    // projects to 5 x 1.83 / 10 = 0.92, so the triangle nearly fills the target and covers its
    // middle.
    const LVertex v[3] = {{-5, -5, 10, 0, kRed, 0, 0, 0}, {5, -5, 10, 0, kRed, 0, 0, 0}, {0, 5, 10, 0, kRed, 0, 0, 0}};
    ASSERT_TRUE(InScene([&] { return dev->DrawPrimitive(kTriangleList, kFvfLVertex, v, 3, 0); }));
    // z / w = (100 / 99) (1 - 1 / 10) = 0.90909
    int pitch = 0;
    const uint8_t* z = zbuf->Lock(&pitch);
    ASSERT_NE(z, nullptr);
    uint16_t d;
    // Row 8, column 8 at two bytes a depth. Rows are stepped by the pitch the lock returned, which
    // need not equal the width in bytes, and memcpy avoids reading a uint16_t through a byte
    // pointer.
    std::memcpy(&d, z + 8 * pitch + 8 * 2, 2);
    zbuf->Unlock();
    // That is about 59577; one step either way is allowed for rounding.
    EXPECT_NEAR(d, 0.90909f * 65535, 1.0);
    EXPECT_EQ(Px(8, 8), kRed565);
}

TEST_F(DeviceTest, TriangleCrossingTheNearPlaneIsClipped) {
    dev->SetRenderState(kRsLighting, 0);
    dev->SetRenderState(kRsCullMode, kCullNone);
    ASSERT_TRUE(dev->SetTransform(kTransformProjection, Perspective()));
    // A floor one unit below the eye, from behind the camera to far ahead.
    const LVertex floor[3] = {{-30, -1, -5, 0, kRed, 0, 0, 0}, {30, -1, -5, 0, kRed, 0, 0, 0}, {0, -1, 60, 0, kRed, 0, 0, 0}};
    ASSERT_TRUE(InScene([&] { return dev->DrawPrimitive(kTriangleList, kFvfLVertex, floor, 3, 0); }));
    for (int x = 0; x < 16; ++x) {
        EXPECT_EQ(Px(x, 15), kRed565) << "the floor at the bottom row, column " << x;
        // Without clipping, a corner at z = -5 would be divided by a negative w and land on row 8
        // - 2.9 = 5.1, above the horizon, where this check would see red.
        EXPECT_EQ(Px(x, 7), 0) << "nothing above the horizon, column " << x;
    }
    // Depth stays within [0, 1] on the clipped part: the nearest row is at the near plane or behind it.
    EXPECT_LT(Depth(8, 15), Depth(8, 9));
    // Drawn indexed (the vertices projected once for the draw), the same pixels and depths.
    std::vector<uint16_t> unindexed;
    // Stores colour then depth for each pixel, row after row; the comparison below walks the same
    // order and so steps its index by two.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) unindexed.insert(unindexed.end(), {Px(x, y), Depth(x, y)});
    // Without this clear the second draw would be compared with what the first one left, and would
    // pass even if it drew nothing.
    dev->Clear(0, nullptr, kClearTarget | kClearZBuffer, 0, 1);
    const uint16_t corners[3] = {0, 1, 2};
    ASSERT_TRUE(InScene([&] { return dev->DrawIndexedPrimitive(kTriangleList, kFvfLVertex, floor, 3, corners, 3, 0); }));
    // i is set once, outside both loops, and runs on from row to row.
    for (int y = 0, i = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x, i += 2) {
            ASSERT_EQ(Px(x, y), unindexed[i]) << x << "," << y;
            ASSERT_EQ(Depth(x, y), unindexed[i + 1]) << x << "," << y;
        }
    // Wholly behind the eye: nothing.
    dev->Clear(0, nullptr, kClearTarget | kClearZBuffer, 0, 1);
    const LVertex behind[3] = {{-5, -5, -10, 0, kRed, 0, 0, 0}, {5, -5, -10, 0, kRed, 0, 0, 0}, {0, 5, -10, 0, kRed, 0, 0, 0}};
    // The draw still has to return true: a triangle that is clipped away entirely is no error.
    ASSERT_TRUE(InScene([&] { return dev->DrawPrimitive(kTriangleList, kFvfLVertex, behind, 3, 0); }));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(Px(x, y), 0) << x << "," << y;
}

TEST_F(DeviceTest, DegenerateAndNonFiniteTrianglesDrawNothingOutsideTheTarget) {
    const float inf = INFINITY, nan = NAN;
    const struct {
        const char* name;
        // One row for each corner, copied into a TLVertex below, so a case differs from the others
        // only in position and rhw.
        float p[3][4];   // x, y, z, rhw
    } screen[] = {
        {"not a number", {{nan, 0, 0.5f, 1}, {8, 0, 0.5f, 1}, {0, 8, 0.5f, 1}}},
        {"infinite", {{-inf, 0, 0.5f, 1}, {8, 0, 0.5f, 1}, {0, inf, 0.5f, 1}}},
        {"far outside the target", {{-1e9f, -1e9f, 0.5f, 1}, {1e9f, 0, 0.5f, 1}, {0, 1e9f, 0.5f, 1}}},
        {"rhw zero", {{0, 0, 0.5f, 0}, {8, 0, 0.5f, 0}, {0, 8, 0.5f, 0}}},
        {"all one point", {{3, 3, 0.5f, 1}, {3, 3, 0.5f, 1}, {3, 3, 0.5f, 1}}},
    };
    dev->SetRenderState(kRsCullMode, kCullNone);
    for (const auto& c : screen) {
        TLVertex v[3];
        for (int i = 0; i < 3; ++i) v[i] = {c.p[i][0], c.p[i][1], c.p[i][2], c.p[i][3], kRed, 0, 0, 0};
        dev->Clear(0, nullptr, kClearTarget | kClearZBuffer, 0, 1);
        // Bad positions cost the triangle, not the call, so the draw reports success in each of
        // these cases.
        ASSERT_TRUE(InScene([&] { return dev->DrawPrimitive(kTriangleList, kFvfTLVertex, v, 3, 0); })) << c.name;
        // Pixel (3, 3) lies geometrically inside the rhw-zero triangle and the far-outside one,
        // yet is expected to stay black: neither of them is drawn there.
        EXPECT_EQ(Px(3, 3), 0) << c.name;
    }
    // Transformed: points on the eye plane (w = 0), huge and non-finite positions go through the
    // clipper without harm.
    dev->SetRenderState(kRsLighting, 0);
    dev->SetTransform(kTransformProjection, Perspective());
    // In the first row z = 0 gives w = 0 and a clip depth of -100/99, which is in front of the
    // near plane, so clipping has to come before the division by w.
    const LVertex world[][3] = {
        {{-5, -5, 0, 0, kRed, 0, 0, 0}, {5, -5, 0, 0, kRed, 0, 0, 0}, {0, 5, 0, 0, kRed, 0, 0, 0}},
        {{-1e30f, -5, 10, 0, kRed, 0, 0, 0}, {1e30f, -5, 10, 0, kRed, 0, 0, 0}, {0, 1e30f, 10, 0, kRed, 0, 0, 0}},
        {{nan, -5, 10, 0, kRed, 0, 0, 0}, {5, inf, 10, 0, kRed, 0, 0, 0}, {0, 5, -inf, 0, kRed, 0, 0, 0}},
    };
    // Only the success of each call is checked; no pixels are compared for these positions.
    for (const auto& w : world)
        ASSERT_TRUE(InScene([&] { return dev->DrawPrimitive(kTriangleList, kFvfLVertex, w, 3, 0); }));
}

TEST_F(DeviceTest, IndexPastTheVertexCountSkipsOnlyItsTriangles) {
    const TLVertex v[4] = {{0, 0, 0.5f, 1, kRed, 0, 0, 0}, {8, 0, 0.5f, 1, kRed, 0, 0, 0}, {0, 8, 0.5f, 1, kRed, 0, 0, 0},
                           {8, 8, 0.5f, 1, kRed, 0, 0, 0}};
    // With four vertices, index 4 is the first one out of range. It belongs to the second triangle
    // only, which would have covered (7, 7); the first lies on the other side of the diagonal and
    // is still drawn.
    const uint16_t list[6] = {0, 1, 2, 1, 3, 4};
    ASSERT_TRUE(InScene([&] { return dev->DrawIndexedPrimitive(kTriangleList, kFvfTLVertex, v, 4, list, 6, 0); }));
    EXPECT_EQ(Px(1, 1), kRed565);
    EXPECT_EQ(Px(7, 7), 0);
    // Strip 0 1 2 9 3: triangles (0 1 2), (1 2 9), (2 9 3) and only the first survives.
    dev->Clear(0, nullptr, kClearTarget | kClearZBuffer, 0, 1);
    // By the indices used here the triangles are (2, 0, 3), (0, 3, 9) and (3, 9, 1). The 9 spoils
    // the last two, leaving the half of the square below the diagonal from (0, 0) to (8, 8), with
    // (1, 5) inside and (5, 1) outside.
    const uint16_t strip[5] = {2, 0, 3, 9, 1};
    ASSERT_TRUE(InScene([&] { return dev->DrawIndexedPrimitive(kTriangleStrip, kFvfTLVertex, v, 4, strip, 5, 0); }));
    EXPECT_EQ(Px(1, 5), kRed565);
    EXPECT_EQ(Px(5, 1), 0);
}

TEST_F(DeviceTest, ALongUnindexedListDrawsEveryTriangleOnce) {
    // A triangle over each pixel centre, in a colour of its own: 256 triangles, far more than are
    // transformed at once.
    std::vector<TLVertex> v;
    for (int i = 0; i < 256; ++i) {
        const float x = static_cast<float>(i % 16), y = static_cast<float>(i / 16);
        // The low five bits of i go to the top five bits of red and the rest to the top six of
        // green, so nothing is lost in RGB565. For i = 37 that is 0xFF280400, read back as 5 << 11
        // | 1 << 5 = 0x2820.
        const uint32_t c = 0xFF000000u | static_cast<uint32_t>(i & 31) << 19 | static_cast<uint32_t>(i >> 5) << 10;
        // The legs are one pixel long and start 0.4 before the centre. The centre is inside since
        // 0.4 + 0.4 is below 1, while the next centre along, 1.4 from the corner, is outside.
        v.push_back({x - 0.4f, y - 0.4f, 0.5f, 1, c, 0, 0, 0});
        v.push_back({x + 0.6f, y - 0.4f, 0.5f, 1, c, 0, 0, 0});
        v.push_back({x - 0.4f, y + 0.6f, 0.5f, 1, c, 0, 0, 0});
    }
    // Two vertices past the last whole triangle are ignored.
    v.push_back(v[0]);
    // Makes 770 vertices: 256 triangles use 768, and the remaining two form none.
    v.push_back(v[1]);
    ASSERT_TRUE(InScene([&] {
        return dev->DrawPrimitive(kTriangleList, kFvfTLVertex, v.data(), static_cast<uint32_t>(v.size()), 0);
    }));
    // With a colour for each triangle, one that is lost or shifted where a batch ends shows at its
    // own pixel, and the message gives its number.
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(Px(i % 16, i / 16), (i & 31) << 11 | (i >> 5) << 5) << i;
}

TEST_F(DeviceTest, VertexBufferLocksAndDrawsIndexed) {
    // An unknown vertex format and a count of zero are both refused with a null buffer.
    EXPECT_EQ(RasterVertexBuffer::Create(0x1001, 4), nullptr);
    EXPECT_EQ(RasterVertexBuffer::Create(kFvfTLVertex, 0), nullptr);
    auto vb = RasterVertexBuffer::Create(kFvfTLVertex, 4);
    ASSERT_NE(vb, nullptr);
    EXPECT_EQ(vb->Stride(), sizeof(TLVertex));
    uint32_t size = 0;
    uint8_t* p = vb->Lock(&size);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(size, 4 * sizeof(TLVertex));
    // The refused second lock must leave the first in force: p is still written below, and the
    // draw is still refused until Unlock.
    EXPECT_EQ(vb->Lock(&size), nullptr) << "locked twice";
    const TLVertex v[4] = {{0, 8, 0.5f, 1, kRed, 0, 0, 0}, {0, 0, 0.5f, 1, kRed, 0, 0, 0}, {8, 8, 0.5f, 1, kRed, 0, 0, 0},
                           {8, 0, 0.5f, 1, kRed, 0, 0, 0}};
    std::memcpy(p, v, sizeof v);
    // Vertices 0 to 3 are bottom left, top left, bottom right and top right. Both triangles wind
    // clockwise on the target, so they survive the default culling.
    const uint16_t idx[6] = {0, 1, 2, 2, 1, 3};
    // The scene is opened by hand because the buffer is unlocked between draws in the same scene.
    dev->BeginScene();
    EXPECT_FALSE(dev->DrawIndexedPrimitiveVB(kTriangleList, *vb, 0, 4, idx, 6, 0)) << "drawn while locked";
    vb->Unlock();
    // Starting at vertex 1 with a count of 4 needs five vertices, and the buffer has four. The
    // indices are the same as in the accepted draw, so the range alone is at fault.
    EXPECT_FALSE(dev->DrawIndexedPrimitiveVB(kTriangleList, *vb, 1, 4, idx, 6, 0)) << "range past the buffer";
    EXPECT_TRUE(dev->DrawIndexedPrimitiveVB(kTriangleList, *vb, 0, 4, idx, 6, 0));
    dev->EndScene();
    EXPECT_EQ(Px(1, 1), kRed565);
    EXPECT_EQ(Px(7, 7), kRed565);
    EXPECT_EQ(Px(8, 8), 0);
}

// Draws under the device's default lighting, which is on, so a test sets only materials, lights
// and colour sources. Culling is off because both triangles wind counter-clockwise as seen from
// the eye.
class LightingTest : public RasterFixture {
protected:
    void SetUp() override {
        dev->SetTransform(kTransformProjection, Perspective());
        dev->SetRenderState(kRsCullMode, kCullNone);
    }
    // A triangle covering the middle of the target at depth 10, facing the eye, in the unlit format.
    bool DrawUnlit(float nx = 0, float ny = 0, float nz = -1) {
        // The fields run x, y, z, the normal, u, v. The format has no colours, so what is lit
        // comes from the material set on the device.
        const NVertex v[3] = {{-8, -8, 10, nx, ny, nz, 0, 0}, {8, -8, 10, nx, ny, nz, 0, 0}, {0, 8, 10, nx, ny, nz, 0, 0}};
        return InScene([&] { return dev->DrawPrimitive(kTriangleList, kFvfVertex, v, 3, 0); });
    }
    // The reverse of DrawUnlit: colours but no normals, so the result depends on which vertex
    // colour the material sources pick.
    bool DrawLit(uint32_t diffuse, uint32_t specular) {
        const LVertex v[3] = {{-8, -8, 10, 0, diffuse, specular, 0, 0}, {8, -8, 10, 0, diffuse, specular, 0, 0},
                              {0, 8, 10, 0, diffuse, specular, 0, 0}};
        return InScene([&] { return dev->DrawPrimitive(kTriangleList, kFvfLVertex, v, 3, 0); });
    }
};

TEST_F(LightingTest, EmissiveAloneLightsAPedestal) {
    Material m;
    m.emissive = {0.4f, 0.4f, 0.4f, 0};
    dev->SetMaterial(m);
    ASSERT_TRUE(DrawUnlit());
    // No light is enabled and the global ambient starts at 0, so 0.4 x 255 = 102 is all there is.
    EXPECT_EQ(Px(8, 8), Gray565(102));
}

TEST_F(LightingTest, DirectionalLightFollowsTheAngleToTheNormal) {
    Material m;
    m.diffuse = {1, 0, 0, 1};
    dev->SetMaterial(m);
    Light l;
    l.direction = {0, 0, 1};   // shining away from the eye, onto the surface
    ASSERT_TRUE(dev->SetLight(0, l));
    ASSERT_TRUE(DrawUnlit());
    EXPECT_EQ(Px(8, 8), 0) << "a light set but not enabled does nothing";
    ASSERT_TRUE(dev->LightEnable(0, true));
    // No clear is needed before this draw: the black triangle left the same depth, and the default
    // less-or-equal test lets an equal depth through.
    ASSERT_TRUE(DrawUnlit());
    EXPECT_EQ(Px(8, 8), kRed565);
    // At 60 degrees half the light arrives: 127.
    dev->Clear(0, nullptr, kClearTarget | kClearZBuffer, 0, 1);
    ASSERT_TRUE(DrawUnlit(std::sin(1.0471976f), 0, -std::cos(1.0471976f)));
    // Half of 255 is 127.5, cut to 127, which keeps 15 of 31 in five bits. Rounding up to 128
    // would give 16 and fail.
    EXPECT_EQ(Px(8, 8), (127 >> 3) << 11);
    // From behind: nothing.
    dev->Clear(0, nullptr, kClearTarget | kClearZBuffer, 0, 1);
    // The normal now points along the light, so the cosine is negative and must be held at zero,
    // not subtracted.
    ASSERT_TRUE(DrawUnlit(0, 0, 1));
    EXPECT_EQ(Px(8, 8), 0);
    // Enabling a light never set makes the default white light along +z.
    Material w;
    w.diffuse = {1, 1, 1, 1};
    dev->SetMaterial(w);
    // Light 0 shines the same way, so it has to go off first or it would hide whether light 3
    // works.
    dev->LightEnable(0, false);
    ASSERT_TRUE(dev->LightEnable(3, true));
    dev->Clear(0, nullptr, kClearTarget | kClearZBuffer, 0, 1);
    ASSERT_TRUE(DrawUnlit());
    EXPECT_EQ(Px(8, 8), 0xFFFF);
}

TEST_F(LightingTest, VertexColoursFeedTheMaterialSources) {
    // The building draw: ambient from the vertex diffuse colour (COLOR1), global ambient white,
    // alpha from the diffuse source; no normals.
    dev->SetRenderState(kRsAmbient, 0xFFFFFFFF);
    dev->SetRenderState(kRsAmbientMaterialSource, kMcsColor1);
    // Red diffuse and green specular differ on purpose: the pixel tells which of the two fed the
    // ambient term.
    ASSERT_TRUE(DrawLit(0xFFFF0000, 0xFF00FF00));
    EXPECT_EQ(Px(8, 8), kRed565);
    // The default ambient source COLOR2 takes the specular colour of the vertex.
    dev->SetRenderState(kRsAmbientMaterialSource, kMcsColor2);
    dev->Clear(0, nullptr, kClearTarget | kClearZBuffer, 0, 1);
    ASSERT_TRUE(DrawLit(0xFFFF0000, 0xFF00FF00));
    EXPECT_EQ(Px(8, 8), kGreen565);
    // With COLORVERTEX off the material is used: black.
    dev->SetRenderState(kRsColorVertex, 0);
    dev->Clear(0, nullptr, kClearTarget | kClearZBuffer, 0, 1);
    ASSERT_TRUE(DrawLit(0xFFFF0000, 0xFF00FF00));
    EXPECT_EQ(Px(8, 8), 0);
    // Alpha comes from the diffuse source.
    dev->SetRenderState(kRsColorVertex, 1);
    dev->SetRenderState(kRsAmbientMaterialSource, kMcsColor1);
    dev->SetRenderState(kRsAlphaBlendEnable, 1);
    dev->SetRenderState(kRsSrcBlend, kBlendSrcAlpha);
    dev->SetRenderState(kRsDestBlend, kBlendInvSrcAlpha);
    dev->Clear(0, nullptr, kClearTarget | kClearZBuffer, 0, 1);
    // Ambient from the white vertex colour stays white, and blending at alpha 128 over black gives
    // 255 x 128 / 255 = 128.
    ASSERT_TRUE(DrawLit(0x80FFFFFF, 0));
    EXPECT_EQ(Px(8, 8), Gray565(128));
}

TEST_F(DeviceTest, SpecularIsAddedOnlyWhenEnabled) {
    const TLVertex v[3] = {{0, 0, 0.5f, 1, 0xFF000000, 0x00404040, 0, 0}, {16, 0, 0.5f, 1, 0xFF000000, 0x00404040, 0, 0},
                           {0, 16, 0.5f, 1, 0xFF000000, 0x00404040, 0, 0}};
    ASSERT_TRUE(InScene([&] { return dev->DrawPrimitive(kTriangleList, kFvfTLVertex, v, 3, 0); }));
    EXPECT_EQ(Px(2, 2), 0);
    dev->SetRenderState(kRsSpecularEnable, 1);
    // Takes the depth test out of the second draw, which covers the same pixels at the same depth.
    dev->SetRenderState(kRsZFunc, kCmpAlways);
    ASSERT_TRUE(InScene([&] { return dev->DrawPrimitive(kTriangleList, kFvfTLVertex, v, 3, 0); }));
    // The diffuse colour is black, so the pixel is the specular colour alone, 0x40 in each
    // channel.
    EXPECT_EQ(Px(2, 2), Gray565(0x40));
}

// Perspective is divided exactly every 16 pixels and followed linearly in between, so the ramp
// is 160 pixels wide and sampled inside a block.
class PerspectiveTest : public RasterFixture {
protected:
    PerspectiveTest() : RasterFixture(160, 2) {}
    bool Ramp(uint32_t left, uint32_t right) {
        // A strip one row high, so the tests read row 0. The rhw falls from 1 to 0.25 across it,
        // while u runs from 0 to 1.
        const TLVertex v[4] = {{0, 1, 0.5f, 1, left, 0, 0, 0}, {0, 0, 0.5f, 1, left, 0, 0, 0},
                               {160, 1, 0.5f, 0.25f, right, 0, 1, 0}, {160, 0, 0.5f, 0.25f, right, 0, 1, 0}};
        dev->Clear(0, nullptr, kClearTarget | kClearZBuffer, 0, 1);
        return InScene([&] { return dev->DrawPrimitive(kTriangleStrip, kFvfTLVertex, v, 4, 0); });
    }
};

TEST_F(PerspectiveTest, TextureCoordinatesAndColoursArePerspectiveCorrect) {
    // Ten texels 0..9 stored as their own blue value; the right edge is four times as far.
    std::vector<uint16_t> texels;
    for (uint16_t i = 0; i < 10; ++i) texels.push_back(i);
    auto tex = Texture(10, 1, PixelFormat::RGB565, texels);
    dev->SetTexture(0, tex.get());
    // Shows the texture alone, without multiplying by the vertex colour, so a pixel reads back as
    // the number of its texel.
    dev->SetTextureStageState(0, kTssColorOp, kTopSelectArg1);
    // At x = 88 (t = 0.55) the true u is (0.55 x 0.25) / (0.45 + 0.55 x 0.25) = 0.234: texel 2;
    // affine interpolation would give 0.55, texel 5.
    ASSERT_TRUE(Ramp(kWhite, kWhite));
    // The exact u is 0.2 at column 80 and 0.273 at column 96, so the linear value halfway between
    // is 0.236, still in texel 2.
    EXPECT_EQ(Px(88, 0), 2);
    dev->SetRenderState(kRsTexturePerspective, 0);
    ASSERT_TRUE(Ramp(kWhite, kWhite));
    EXPECT_EQ(Px(88, 0), 5);
    // Colours too: black to white across the same ramp gives 0.234 x 255 = 59 there.
    dev->SetRenderState(kRsTexturePerspective, 1);
    dev->SetTexture(0, nullptr);
    ASSERT_TRUE(Ramp(0xFF000000, kWhite));
    // Takes the six green bits, the finest channel of RGB565, where 59 >> 2 = 14.
    EXPECT_NEAR((Px(88, 0) >> 5) & 63, 59 >> 2, 1);
}

TEST_F(DeviceTest, TextureMatrixScrollsAndReflectionVectorGeneratesCoordinates) {
    // The top row is red then green. With v at 0.2 or 0.25 throughout, only these two texels are
    // met, and the colour tells whether u fell in the left or the right half.
    auto tex = Texture(2, 2, PixelFormat::RGB565, {kRed565, kGreen565, 0x001F, 0xFFFF});
    dev->SetTexture(0, tex.get());
    dev->SetRenderState(kRsLighting, 0);
    dev->SetRenderState(kRsCullMode, kCullNone);
    // Scroll: the third row translates two-component coordinates, as for the effect textures.
    Matrix scroll = Matrix::Identity();
    scroll.m[2][0] = 0.5f;
    ASSERT_TRUE(dev->SetTransform(kTransformTexture0, scroll));
    ASSERT_TRUE(dev->SetTextureStageState(0, kTssTextureTransformFlags, kTtffCount2));
    // Clip space directly: x, y in -1..1 cover the target; u runs 0..1 left to right.
    const struct {
        float x, y, z, u, v;
    } q[4] = {{-1, -1, 0.5f, 0, 0.2f}, {-1, 1, 0.5f, 0, 0.2f}, {1, -1, 0.5f, 1, 0.2f}, {1, 1, 0.5f, 1, 0.2f}};
    ASSERT_TRUE(InScene([&] { return dev->DrawPrimitive(kTriangleStrip, kFvfXyzTex1, q, 4, 0); }));
    EXPECT_EQ(Px(2, 8), kGreen565) << "u 0.06 scrolled to 0.56";
    // The default wrap mode brings 1.31 back to 0.31, in the left texel.
    EXPECT_EQ(Px(13, 8), kRed565) << "u 0.81 scrolled to 1.31, wrapped";
    // Reflection vector: a mirror tilted 15 degrees about y sends the view ray 30 degrees aside.
    dev->SetTransform(kTransformProjection, Perspective());
    ASSERT_TRUE(dev->SetTextureStageState(0, kTssTexCoordIndex, kTciCameraSpaceReflectionVector));
    Matrix m = Matrix::Identity();
    m.m[2][2] = 0;
    // Generated coordinates have three components, so the offset sits in the fourth row here and
    // not in the third: u = R.x + 0.25 and v = R.y + 0.25.
    m.m[3][0] = 0.25f;
    m.m[3][1] = 0.25f;
    dev->SetTransform(kTransformTexture0, m);
    const float s = std::sin(0.2617994f), c = std::cos(0.2617994f);
    const auto mirror = [&](float nx, float nz) {
        // Half a unit at depth 10 is about 0.7 of a pixel, so the view ray at the corners stays
        // close to the z axis and R can be worked out by hand.
        const NVertex v[3] = {{-0.5f, -0.5f, 10, nx, 0, nz, 0, 0}, {0.5f, -0.5f, 10, nx, 0, nz, 0, 0}, {0, 0.5f, 10, nx, 0, nz, 0, 0}};
        dev->Clear(0, nullptr, kClearTarget | kClearZBuffer, 0, 1);
        return InScene([&] { return dev->DrawPrimitive(kTriangleList, kFvfVertex, v, 3, 0); });
    };
    ASSERT_TRUE(mirror(0, -1));   // facing the eye: R = (0, 0, -1), (u, v) = (0.25, 0.25)
    EXPECT_EQ(Px(8, 8), kRed565);
    // With the view ray E = (0, 0, 1), R = E - 2 (E . N) N gives R.x = 2 s c, the sine of twice
    // the tilt.
    ASSERT_TRUE(mirror(s, -c));   // R.x = sin 30 = 0.5: u = 0.75
    EXPECT_EQ(Px(8, 8), kGreen565);
}

}  // namespace
