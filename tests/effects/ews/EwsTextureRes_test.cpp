/*
 * Checks how an effect texture turns elapsed time into a frame index or a stage 0 matrix, how
 * carried image bytes become device textures, and what the resource pool and orbit camera start
 * with. The timed tests install a Clock first, call SetPlayMode, move the tick count and then call
 * Update, so the step is the distance between those two ticks. Frame stepping needs no device and
 * runs with a null one. Tests that read back matrices, stage states or pixels use the graphics
 * fixture's device.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "effects/ews/CEwsResourcePool.h"
#include "effects/ews/CEwsTextureRes.h"
#include "effects/fx/CFxCamera.h"
#include "gfx/GraphicsFixture.h"
#include "platform/Files.h"
#include "platform/System.h"
#include "platform/raster/Raster.h"
#include "support/ScratchDir.h"
#include "tools/formats/BmpWriter.h"
#include "tools/formats/TargaWriter.h"

namespace {

// The system tick count, set by the test.
class Clock {
public:
    // The hook reads now through this object, so a test moves time by assigning the member. The
    // destructor puts an empty hook in place, as the lambda would otherwise refer to a dead Clock.
    Clock() { platform::sys::SetTickCountHook([this] { return now; }); }
    ~Clock() { platform::sys::SetTickCountHook({}); }
    uint32_t now = 1000;
};

// afterMs passes between SetPlayMode and a single Update; kept is the time in seconds that must
// remain in accumulated after the whole steps are taken out.
struct FrameCase {
    const char* name;
    int frames;
    float frameTime;
    uint32_t afterMs;
    int32_t frame;
    float kept;
};

TEST(EwsTextureRes, FrameSequencesStepAtNoLessThanAFiftiethOfASecond) {
    // For 260 ms at the 0.05 floor, five steps are taken, 5 mod 4 gives frame 1, and 0.01 s
    // remains. The fourth case shows that a remainder equal to the frame time is not spent: 0.1 s
    // gives one step and keeps 0.05.
    const FrameCase kCases[] = {
        {"a frame time of 0.02 counts as 0.05", 4, 0.02f, 260, 1, 0.01f},
        {"two frames after 0.12 s, 0.02 s kept", 4, 0.05f, 120, 2, 0.02f},
        {"from the last frame back to the first", 4, 0.05f, 201, 0, 0.001f},
        {"a frame time of 0.01 steps every 0.05 s", 8, 0.01f, 100, 1, 0.05f},
        {"a long frame time holds", 4, 1.0f, 900, 0, 0.9f},
    };
    for (const FrameCase& c : kCases) {
        Clock clock;
        CEwsTextureRes t;
        // Null frames are enough here, since stepping depends on the number of frames and not on
        // what they hold.
        t.frames.assign(size_t(c.frames), nullptr);
        t.frameTime = c.frameTime;
        t.SetPlayMode(kEwsPlayFrames);
        clock.now += c.afterMs;
        t.Update(nullptr);
        EXPECT_EQ(t.currentFrame, c.frame) << c.name;
        EXPECT_NEAR(t.accumulated, c.kept, 1e-4f) << c.name;
    }
}

TEST(EwsTextureRes, TheClockTakesTickDifferencesAcrossTheWrap) {
    Clock clock;
    // Unsigned subtraction gives 0x100 - 0xFFFFFF00 = 0x200, or 512 ms. A signed or widened
    // difference would come out hugely negative.
    clock.now = 0xFFFFFF00u;
    CEwsTextureRes t;
    t.frames.assign(4, nullptr);
    t.SetPlayMode(kEwsPlayFrames);
    clock.now = 0x00000100u;   // 512 ms later
    t.Update(nullptr);
    EXPECT_NEAR(t.step, 0.512f, 1e-6f);
    EXPECT_EQ(t.currentFrame, 2);   // ten steps of 0.05 on four frames
}

TEST(EwsTextureRes, AnEffectUnseenForDaysCatchesUpAtOnce) {
    Clock clock;
    CEwsTextureRes t;
    t.frames.assign(3, nullptr);
    t.SetPlayMode(kEwsPlayFrames);
    // 259,200,000 ms is over five million steps of 0.05 s. A float near 259200 s has a spacing of
    // 1/64 s, so the checks bound the frame and the remainder instead of naming exact values.
    clock.now += 3u * 24 * 3600 * 1000;
    t.Update(nullptr);
    EXPECT_GE(t.currentFrame, 0);
    EXPECT_LT(t.currentFrame, 3);
    EXPECT_LE(t.accumulated, 0.05f * 2);
}

TEST(EwsTextureRes, PlayModesAboveThreeBecomeNone) {
    CEwsTextureRes t;
    t.SetPlayMode(7);
    EXPECT_EQ(t.playMode, kEwsPlayNone);
    t.SetPlayMode(kEwsPlayFrames);
    EXPECT_EQ(t.currentFrame, 0);
}

class EwsTextureDevice : public GraphicsFixture {
protected:
    // Reads the matrix back from the device, so the tests see what Update really set.
    platform::raster::Matrix Stage0() const {
        platform::raster::Matrix m{};
        D3DDevice->GetTransform(platform::raster::kTransformTexture0, &m);
        return m;
    }
    uint32_t StageState(uint32_t type) const {
        uint32_t v = 0;
        D3DDevice->GetTextureStageState(0, type, &v);
        return v;
    }
};

TEST_F(EwsTextureDevice, EnvironmentMapsUseTheReflectionVector) {
    CEwsTextureRes t;
    t.SetPlayMode(kEwsPlayEnvironment);
    t.Update(D3DDevice);
    const platform::raster::Matrix m = Stage0();
    // The matrix gives u = 0.4x + 0.5 and v = -0.4y - 0.5, so a reflection x of 1 lands at u 0.9.
    // The offsets sit in row 3 because generated coordinates have three components and the 1 is
    // added as the fourth.
    EXPECT_FLOAT_EQ(m.m[0][0], 0.4f);
    EXPECT_FLOAT_EQ(m.m[1][1], -0.4f);
    EXPECT_FLOAT_EQ(m.m[2][2], 0.0f);
    EXPECT_FLOAT_EQ(m.m[3][0], 0.5f);
    EXPECT_FLOAT_EQ(m.m[3][1], -0.5f);
    EXPECT_EQ(StageState(platform::raster::kTssTextureTransformFlags), platform::raster::kTtffCount2);
    EXPECT_EQ(StageState(platform::raster::kTssTexCoordIndex), platform::raster::kTciCameraSpaceReflectionVector);

    // Mode 0 puts stage 0 back.
    CEwsTextureRes plain;
    // Stage state outlives the texture that set it, so a plain texture has to undo the reflection
    // mapping or it would be drawn with it.
    plain.Update(D3DDevice);
    EXPECT_FLOAT_EQ(Stage0().m[0][0], 1.0f);
    EXPECT_EQ(StageState(platform::raster::kTssTextureTransformFlags), platform::raster::kTtffDisable);
    EXPECT_EQ(StageState(platform::raster::kTssTexCoordIndex), platform::raster::kTciPassThru);
}

TEST_F(EwsTextureDevice, ScrollingShiftsByTheSpeedTimesTheTime) {
    Clock clock;
    CEwsTextureRes t;
    t.scrollU = 0.5f;
    t.scrollV = -0.25f;
    t.SetPlayMode(kEwsPlayScroll);
    clock.now += 2000;
    t.Update(D3DDevice);
    // Two seconds at 0.5 and -0.25 per second give 1.0 and -0.5. The shift sits in row 2, since a
    // two-component texture coordinate gets its 1 in third place.
    EXPECT_FLOAT_EQ(Stage0().m[2][0], 1.0f);
    EXPECT_FLOAT_EQ(Stage0().m[2][1], -0.5f);
    EXPECT_EQ(StageState(platform::raster::kTssTextureTransformFlags), platform::raster::kTtffCount2);
}

TEST_F(EwsTextureDevice, CarriedImagesDecodeInMemoryAndNeverTouchTheGameFolder) {
    ScratchDir dir;
    // This file has the same name as the carried bitmap below. Its text must survive, so a decoder
    // that unpacked the image to disk under its name would fail the test.
    dir.Write("curse.tbl", std::string("the game's own word list"));
    CEwsTextureRes bmp, tga, bad;
    bmp.name = "curse.tbl";
    // The name ends in .tbl while the bytes are a bitmap, so the extension cannot be what makes
    // this image decode.
    bmp.image = WriteBmp24(2, 2, {0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000});
    tga.name = "spot.tga";
    tga.image = WriteTarga(2, 2, {0x00FF00FF, 0x00FF00FF, 0x00FF00FF, 0x00FF00FF}, TargaOptions{});
    bad.name = "bad.bmp";
    bad.image = {1, 2, 3};
    // Without a device creation fails, and the same object can still be created on the next line.
    EXPECT_FALSE(bmp.CreateTexture(nullptr));
    ASSERT_TRUE(bmp.CreateTexture(D3DDevice));
    ASSERT_TRUE(tga.CreateTexture(D3DDevice));
    // Bytes that do not decode still return true and leave texture null, so a caller has to test
    // the pointer and not the result.
    EXPECT_TRUE(bad.CreateTexture(D3DDevice));
    ASSERT_TRUE(bmp.texture && tga.texture);
    EXPECT_EQ(bad.texture, nullptr);
    EXPECT_EQ(Px(bmp.texture.get(), 1, 1), 0xF800u);
    EXPECT_EQ(Px(tga.texture.get(), 0, 0), 0x07E0u);
    std::vector<uint8_t> kept;
    ASSERT_TRUE(platform::files::ReadWholeFile("curse.tbl", kept));
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "the game's own word list");
    EXPECT_FALSE(platform::files::Exists("spot.tga"));
    EXPECT_FALSE(platform::files::Exists("bad.bmp"));
}

TEST_F(EwsTextureDevice, AFrameSequenceShowsItsFramesOrItsOwnTexture) {
    CEwsResourcePool pool;
    for (const char* n : {"seq.bmp", "f1.bmp", "f2.bmp"}) {
        auto t = std::make_unique<CEwsTextureRes>();
        t->name = n;
        t->image = WriteBmp24(1, 1, {0x0000FF});
        pool.AddTexture(std::move(t));
    }
    CEwsTextureRes* seq = pool.TextureByName("seq.bmp");
    seq->frames.assign(3, nullptr);
    seq->frameNames = {"f1.bmp", "missing.bmp", "f2.bmp"};
    seq->SetPlayMode(kEwsPlayFrames);
    // Names are matched to pool entries before there is a device. The device textures compared
    // below do not exist yet, so a frame has to reach its texture when GetTexture is called.
    seq->ResolveFrames(pool);
    pool.SetDevice(D3DDevice);
    EXPECT_TRUE(seq->frameNames.empty());
    EXPECT_EQ(seq->GetTexture(0), pool.TextureByName("f1.bmp")->texture.get());
    seq->currentFrame = 1;
    EXPECT_EQ(seq->GetTexture(0), seq->texture.get());   // a frame without a texture of its name
    seq->currentFrame = 2;
    EXPECT_EQ(seq->GetTexture(0), pool.TextureByName("f2.bmp")->texture.get());
    // Frame 2 has a texture of its own, yet an argument of 1 gives the sequence's own texture.
    EXPECT_EQ(seq->GetTexture(1), seq->texture.get());
    // currentFrame is still 2 here, so GetTexture must not index the emptied list with it.
    seq->frames.clear();
    EXPECT_EQ(seq->GetTexture(0), seq->texture.get());
    EXPECT_EQ(pool.Batch().Device(), D3DDevice);
}

TEST(EwsResourcePool, StartsWithOneCameraAndTheDefaultOptions) {
    CEwsResourcePool pool;
    ASSERT_TRUE(pool.GetCamera());
    const uint8_t expect[6] = {1, 0, 1, 0, 1, 1};
    EXPECT_TRUE(std::equal(expect, expect + 6, pool.Options()));
    EXPECT_EQ(pool.FindTexture(nullptr), -1);
    EXPECT_EQ(pool.FindModel("none"), -1);
    // Clear drops the camera too, so GetCamera can return null afterwards.
    pool.Clear();
    EXPECT_EQ(pool.GetCamera(), nullptr);
}

TEST(FxCamera, OrbitsFromItsDefaultsAndFromTheGameCamera) {
    CFxCamera camera;
    // Three quarters of a turn: the sine is about -1 and the cosine about 0, which puts the
    // default eye near (1836, 1546, 0).
    const float yaw = 3.141592f + 1.5707964f;
    EXPECT_FLOAT_EQ(camera.orbitYaw, yaw);
    EXPECT_FLOAT_EQ(camera.orbitPitch, 0.7f);
    EXPECT_FLOAT_EQ(camera.orbitDistance, 2400);
    EXPECT_NEAR(camera.eye.x, 2400 * -std::cos(0.7f) * std::sin(yaw), 1e-2f);
    EXPECT_NEAR(camera.eye.y, 2400 * std::sin(0.7f), 1e-2f);
    EXPECT_NEAR(camera.eye.z, 2400 * -std::cos(0.7f) * std::cos(yaw), 1e-2f);
    // With an orbitYaw of 0 the formula above would put the eye at z -1000. It lands at x -1000
    // instead, which is the formula's result for a quarter turn.
    camera.SetOrbit(0, 0, 1000);
    EXPECT_NEAR(camera.eye.x, -1000, 1e-3f);
    EXPECT_NEAR(camera.eye.y, 0, 1e-3f);
    EXPECT_NEAR(camera.eye.z, 0, 1e-3f);
    camera.SetTarget(1, 2, 3);
    EXPECT_FLOAT_EQ(camera.target.z, 3);
    EXPECT_FLOAT_EQ(camera.up.y, 1);
}

}  // namespace
