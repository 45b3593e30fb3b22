// One frame as the game composes it: a bitmap, a keyed sprite, a Korean text line and a textured,
// lit 3D quad seen through the camera, all on the back buffer and then presented.
#include <gtest/gtest.h>

#include <numbers>

#include "GraphicsFixture.h"
#include "app/Globals.h"
#include "gfx/BackBufferDraw.h"
#include "gfx/CCamera.h"
#include "gfx/MatrixUtil.h"
#include "gfx/Textures.h"
#include "platform/Text.h"
#include "platform/Window.h"
#include "support/ScratchDir.h"
#include "tools/formats/BmpWriter.h"

namespace {

class DemoFrame : public GraphicsFixture {
protected:
    ScratchDir dir;
};

struct NVertex {   // position, normal, one texture coordinate (0x112)
    float x, y, z, nx, ny, nz, u, v;
};

TEST_F(DemoFrame, EveryKindOfDrawingLandsOnTheBackBuffer) {
    ASSERT_TRUE(D3DDevice->Clear(0, nullptr, platform::raster::kClearTarget | platform::raster::kClearZBuffer, 0, 1.0f));

    // The 3D quad first, as the world is drawn before the 2D windows.
    Texture texture = CreateTexture(2, 2);
    ASSERT_TRUE(texture);
    Fill(texture.get(), 0x07E0);
    Camera.target = Vector3{0, 0, 0};
    Camera.SetEyeXYZ(0, 0, -1000);
    Camera.ApplyView();
    CMatrix4 projection;
    ASSERT_TRUE(BuildProjectionMatrix(&projection, std::numbers::pi_v<float> / 6, 0.75f, 100.0f, 200000.0f));
    D3DDevice->SetTransform(platform::raster::kTransformProjection, ToRasterMatrix(projection));
    D3DDevice->SetTransform(platform::raster::kTransformWorld, ToRasterMatrix(IdentityMatrix));
    platform::raster::Light light;   // white, shining along +z onto the quad
    ASSERT_TRUE(D3DDevice->SetLight(0, light));
    D3DDevice->LightEnable(0, true);
    platform::raster::Material material;
    material.diffuse = {1, 1, 1, 1};
    D3DDevice->SetMaterial(material);
    D3DDevice->SetTexture(0, texture.get());
    const NVertex quad[4] = {
        {-100, 100, 0, 0, 0, -1, 0, 0},
        {100, 100, 0, 0, 0, -1, 1, 0},
        {-100, -100, 0, 0, 0, -1, 0, 1},
        {100, -100, 0, 0, 0, -1, 1, 1},
    };
    ASSERT_TRUE(D3DDevice->BeginScene());
    ASSERT_TRUE(D3DDevice->DrawPrimitive(platform::raster::kTriangleStrip, platform::raster::kFvfVertex, quad, 4, 0));
    D3DDevice->EndScene();
    D3DDevice->SetTexture(0, nullptr);

    ScreenPoint topLeft = ProjectToScreen(-100, 100, 0);
    ScreenPoint centre = ProjectToScreen(0, 0, 0);
    EXPECT_EQ(centre.x, 320.0f);
    EXPECT_EQ(centre.y, 240.0f);
    EXPECT_NEAR(topLeft.x, 320 - 89.6, 1.0);
    EXPECT_NEAR(topLeft.y, 240 - 89.6, 1.0);

    // A bitmap, opaque.
    std::vector<uint32_t> art(8 * 4, 0xFF0000);   // red
    dir.Write("menu/art.kxb", WriteBmp24(8, 4, art));
    auto bitmap = LoadBitmapSurface("menu\\art.kxb");
    ASSERT_TRUE(bitmap);
    Rect all{0, 0, 8, 4};
    BltFastToBackBuffer(10, 10, bitmap.get(), &all, kBltFastOpaqueWait);

    // A keyed sprite: a red cross on black.
    auto sprite = CreateOffscreenSurface(5, 5, 0);
    for (int i = 0; i < 5; ++i) {
        Put(sprite.get(), i, 2, 0xF800);
        Put(sprite.get(), 2, i, 0xF800);
    }
    SetSurfaceColorKey(sprite.get(), 0);
    Put(BackBuffer, 99, 99, 0x1234);
    Rect cross{0, 0, 5, 5};
    BltFastToBackBuffer(98, 98, sprite.get(), &cross, kBltFastKeyedWait);

    // A Korean line.
    platform::text::Font font = platform::text::CreateFont(12, 6, 400, "돋움");
    ASSERT_NE(font, platform::text::kNoFont);
    auto work = CreateOffscreenSurface(640, 480, 0);
    SetSurfaceColorKey(work.get(), 0);
    DrawTextBox(20, 400, "\xBE\xC8\xB3\xE7\xC7\xCF\xBC\xBC\xBF\xE4", 0xFFFFFF, font, work.get(), 0, 0);
    platform::text::DeleteFont(font);

    // The quad, lit head-on, shows its texture; around it the cleared back buffer.
    EXPECT_EQ(Px(BackBuffer, 320, 240), 0x07E0u);
    EXPECT_EQ(Px(BackBuffer, 250, 170), 0x07E0u);
    EXPECT_EQ(Px(BackBuffer, 320, 140), 0u);
    EXPECT_EQ(Px(BackBuffer, 420, 240), 0u);
    // The bitmap, converted to the back buffer's format.
    EXPECT_EQ(Px(BackBuffer, 10, 10), 0xF800u);
    EXPECT_EQ(Px(BackBuffer, 17, 13), 0xF800u);
    EXPECT_EQ(Px(BackBuffer, 18, 13), 0u);
    // The sprite: its arms drawn, its black corners keyed out over what was there.
    EXPECT_EQ(Px(BackBuffer, 98, 100), 0xF800u);
    EXPECT_EQ(Px(BackBuffer, 100, 102), 0xF800u);
    EXPECT_EQ(Px(BackBuffer, 98, 98), 0u);
    EXPECT_EQ(Px(BackBuffer, 99, 99), 0x1234u);
    // The text: white ink inside its line and nothing else there.
    int white = 0, other = 0;
    for (int y = 400; y < 414; ++y)
        for (int x = 20; x < 140; ++x) {
            uint32_t v = Px(BackBuffer, x, y);
            if (v == 0xFFFF) ++white;
            else if (v != 0) ++other;
        }
    EXPECT_GT(white, 40);
    EXPECT_EQ(other, 0);

    platform::window::KeepLastFrame(true);
    PresentBackBuffer();
    platform::window::KeepLastFrame(false);
    const auto& frame = platform::window::LastFrame();
    ASSERT_EQ(frame.size(), 640u * 480u);
    EXPECT_EQ(frame[240 * 640 + 320], 0x07E0);
    EXPECT_EQ(frame[10 * 640 + 10], 0xF800);
}

}  // namespace
