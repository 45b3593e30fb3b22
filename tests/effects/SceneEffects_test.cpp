// The fixed scene effects drawn into a small target: which frame texture each draws, where the
// planes and the shadow land, the states they put back, the marker's clock and the snow field.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "effects/CBloodEffect.h"
#include "effects/CCharShadow.h"
#include "effects/CHSBanEffect.h"
#include "effects/CHSBoEffect.h"
#include "effects/CHSDrawEffect.h"
#include "effects/CHSGsEffect.h"
#include "effects/CHoSinEffect.h"
#include "effects/CLevelUpEffect.h"
#include "effects/CMugongEffect.h"
#include "effects/CPickEffect.h"
#include "effects/CSnow.h"
#include "effects/EffectRig.h"
#include "gfx/CCamera.h"
#include "gfx/CNxdMesh.h"
#include "gfx/MatrixUtil.h"
#include "platform/FrameTime.h"
#include "support/MessageBoxes.h"
#include "support/ScratchDir.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SampleSceneEffects.h"

namespace {

// Four bits each for alpha, red, green and blue, from the top: 0xFF00 is opaque red and 0xF0F0
// opaque green.
constexpr uint16_t kRedTexel = 0xFF00, kGreenTexel = 0xF0F0;
// 30 degrees in radians. At distance d the view is 2 * d * tan(15 degrees) wide, about 0.54 * d,
// which gives the pixel sizes used further down.
constexpr float kFov = 3.14159265f / 6;

// Target pixels are 5-6-5: red in the top five bits, green in the next six. Pure green 0x07E0
// gives red 0 and green 63. The limit of 40 leaves room for loss in blending, while any red at all
// fails. Blue is not looked at.
bool IsGreen(uint16_t px) { return (px >> 11) == 0 && ((px >> 5) & 63) > 40; }
bool IsBlack(uint16_t px) { return px == 0; }

// A target looking from eye to at, with near and far planes that keep only what lies between.
class SceneRig : public EffectRig {
public:
    SceneRig(int size, Vector3 eye, Vector3 at, Vector3 up, float nearPlane, float farPlane) : EffectRig(size, size) {
        CMatrix4 v, p;
        BuildViewMatrix(&v, &eye, &at, &up);
        BuildProjectionMatrix(&p, kFov, 1.0f, nearPlane, farPlane);
        SetView(v);
        SetProjection(p);
        // Camera is a global beside the device's own view matrix, so its eye is set to the same
        // point to keep the two in agreement.
        Camera.eye = eye;
        Clear(0);
        // The scene stays open for the rig's whole life, so a test can draw and read pixels
        // without opening one itself. The destructor closes it while the base class still holds
        // the device.
        device->BeginScene();
    }
    ~SceneRig() { device->EndScene(); }
    uint16_t Centre() const { return Px(target->Width() / 2, target->Height() / 2); }
};

// ---------------------------------------------------------------------------------------------
// Billboard sequences: every frame red but the one the draw should pick.
// ---------------------------------------------------------------------------------------------
struct FrameCase {
    const char* name;
    // Takes the index of the frame to paint green, builds its own effect and draws it once into
    // the rig.
    std::function<void(int expected, SceneRig&)> draw;
    int expected;   // -1: nothing drawn
};

// Works for any effect with a billboard member and the constants kHalfWidth and kHalfHeight.
template <class Effect>
void Prepare(Effect& e, int frames, int green) {
    // The frame count is given here, before the loop fills the frames 0 to frames - 1.
    e.billboard.SetSize(Effect::kHalfWidth, Effect::kHalfHeight, frames);
    // release() gives up this side's ownership as the texture goes into the billboard.
    for (int k = 0; k < frames; ++k) e.billboard.SetFrameTexture(k, Texel4444(k == green ? kGreenTexel : kRedTexel).release());
}

// Draw takes the set and the image counted from 0, while the names count sets from 1. The expected
// textures fit set * 21 + image for mugong, 2 * 21 + 20 = 62, and set * 20 + image for hosin, 2 *
// 20 + 19 = 59. The cases that draw nothing ask for a set or a frame just past the end, or for
// 255.
const FrameCase kFrames[] = {
    {"mugong set 3 image 21 is texture 62", [](int g, SceneRig&) { CMugongEffect e; Prepare(e, 63, g); e.Draw(2, 20); }, 62},
    {"mugong set 2 image 1 is texture 21", [](int g, SceneRig&) { CMugongEffect e; Prepare(e, 63, g); e.Draw(1, 0); }, 21},
    {"hosin set 1 frame 20 is texture 20", [](int g, SceneRig&) { CHoSinEffect e; Prepare(e, 60, g); e.Draw(0, 20); }, 20},
    {"hosin set 3 image 20 is texture 59", [](int g, SceneRig&) { CHoSinEffect e; Prepare(e, 60, g); e.Draw(2, 19); }, 59},
    {"hosin for a school outside 1..3", [](int, SceneRig&) { CHoSinEffect e; Prepare(e, 60, 0); e.Draw(3, 0); }, -1},
    {"mugong for a school outside 1..3", [](int, SceneRig&) { CMugongEffect e; Prepare(e, 63, 0); e.Draw(255, 0); }, -1},
    {"blood frame 3", [](int g, SceneRig&) { CBloodEffect e; Prepare(e, 10, g); e.Draw(3); }, 3},
    {"blood past its last frame", [](int, SceneRig&) { CBloodEffect e; Prepare(e, 10, 9); e.Draw(10); }, -1},
    {"level-up frame 29", [](int g, SceneRig&) { CLevelUpEffect e; Prepare(e, 30, g); e.Draw(29); }, 29},
};

TEST(BillboardSequences, EachDrawShowsTheFrameOfItsTable) {
    for (const FrameCase& c : kFrames) {
        // A new rig for each case starts from a black target, so no pixel is left over from the
        // case before.
        SceneRig rig(16, {0, 0, -3000}, {0, 0, 0}, {0, 1, 0}, 100, 10000);
        c.draw(c.expected < 0 ? 0 : c.expected, rig);
        // Every frame is red or green, so a black centre shows that no frame at all was drawn, not
        // merely that the green one was missed.
        if (c.expected < 0) EXPECT_TRUE(IsBlack(rig.Centre())) << c.name;
        else EXPECT_TRUE(IsGreen(rig.Centre())) << c.name << " " << std::hex << rig.Centre();
    }
}

// The four sequences loaded from the sample folder's frame files.
struct SampleSequences {
    // The members are built before this body runs, so the directory, the device and the box
    // recorder are in place when the files are written and loaded. Writing has to come first,
    // since Load reads the files.
    SampleSequences() {
        for (const auto& [path, bytes] : SampleSceneEffectImages()) dir.Write(path, bytes);
        hosin.Load();
        mugong.Load();
        blood.Load();
        levelUp.Load();
    }
    // Member order matters: the effects come last and are therefore destroyed first, before the
    // rig that holds the device.
    ScratchDir dir;
    EffectRig rig{4, 4};
    MessageBoxes boxes;
    CHoSinEffect hosin;
    CMugongEffect mugong;
    CBloodEffect blood;
    CLevelUpEffect levelUp;
};

TEST(BillboardSequences, LoadNamesEveryFrameFile) {
    SampleSequences s;
    EXPECT_TRUE(s.boxes.Shown().empty()) << ::testing::PrintToString(s.boxes.Shown());
    // Each slot is checked by itself, 60 for hosin and 63 for mugong, because a frame that failed
    // to load leaves its slot null.
    for (int k = 0; k < 60; ++k) EXPECT_TRUE(s.hosin.billboard.FrameTexture(k)) << k;
    for (int k = 0; k < 63; ++k) EXPECT_TRUE(s.mugong.billboard.FrameTexture(k)) << k;
    EXPECT_EQ(s.blood.billboard.FrameCount(), 10);
    EXPECT_EQ(s.levelUp.billboard.FrameCount(), 30);
    EXPECT_FLOAT_EQ(s.levelUp.billboard.HalfHeight(), 600);
}

// The sample's rings widen with the frame; the widest still ends inside its image, whose border is
// black (it adds nothing), so that no frame of a sequence shows a ring cut square by the quad.
TEST(BillboardSequences, EverySampleFrameKeepsItsRingInsideTheImage) {
    SampleSequences s;
    ASSERT_TRUE(s.boxes.Shown().empty()) << ::testing::PrintToString(s.boxes.Shown());
    const std::pair<const char*, const CBillboard*> sequences[] = {{"hosin", &s.hosin.billboard},
                                                                   {"mugong", &s.mugong.billboard},
                                                                   {"blood", &s.blood.billboard},
                                                                   {"level-up", &s.levelUp.billboard}};
    for (const auto& [name, billboard] : sequences)
        for (int k = 0; k < billboard->FrameCount(); ++k) {
            const Surface* t = billboard->FrameTexture(k);
            ASSERT_TRUE(t) << name << " " << k;
            const int w = t->Width(), h = t->Height();
            // One 32-bit value for each texel, with rows following each other without padding, so
            // texel (x, y) is at y * w + x.
            const uint32_t* texels = t->Texels();
            int border = 0, lit = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    // The mask drops the top byte, so a black texel counts as dark whatever its
                    // alpha is.
                    const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1, on = (texels[size_t(y * w + x)] & 0xFFFFFF) != 0;
                    border += edge && on;
                    lit += on;
                }
            EXPECT_EQ(border, 0) << name << " frame " << k << " reaches its image's border";
            // An entirely black image would pass the border check, so each frame must also have
            // something lit.
            EXPECT_GT(lit, 0) << name << " frame " << k;
        }
}

TEST(BillboardSequences, AMissingFrameShowsTheBoxAndStaysEmpty) {
    ScratchDir dir;
    EffectRig rig(4, 4);
    MessageBoxes boxes;
    CBloodEffect blood;
    // Nothing was written to the directory, so every one of the ten frame files is missing.
    blood.Load();
    // One box for each frame: a failed file does not end the loading of the others. The ASSERT
    // also guards the index in the next check.
    ASSERT_EQ(boxes.Shown().size(), 10u);
    EXPECT_EQ(boxes.Shown()[0], "File open failed: Couldn't open save3/SEffect/Blood/bmp/ef01_bl01_01.bmp.");
    EXPECT_EQ(blood.billboard.FrameTexture(0), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Planes and shells.
// ---------------------------------------------------------------------------------------------
std::unique_ptr<CNxdMesh> Mesh(const NxdFile& file) {
    // The mesh goes through the file format: it is written to bytes and parsed back, and the draw
    // buffers are then built from what was parsed.
    auto m = std::make_unique<CNxdMesh>();
    // EXPECT, because an ASSERT returns without a value and so cannot be used in a function that
    // returns one.
    EXPECT_TRUE(m->Parse(WriteNxd(file)));
    m->BuildDrawBuffers();
    return m;
}

// The only depth between near and far is the expected height: a plane anywhere else is clipped.
TEST(StancePlanes, TheGroundPlaneStandsAtThePositionAboveTheWorldHeight) {
    // From an eye at height 155, near 99 and far 101 keep only heights 54 to 56. The position's
    // own y is 5, so a plane drawn at that height alone would be clipped. Up is +z because the
    // view runs straight down the y axis.
    SceneRig rig(32, {300, 155, -400}, {300, 55, -400}, {0, 0, 1}, 99, 101);
    auto plane = Mesh(MakeEffectPlaneNxd(10));
    CHSBoEffect bo;
    // The effect gets a bare pointer. The mesh is declared before it and so outlives it.
    bo.parts = {plane.get()};
    bo.animations[0].AddFrame(Texel4444(kGreenTexel));
    bo.position = {300, 5, -400};
    CMatrix4 world = kIdentityMatrix;
    // The three offsets differ from each other and from zero, so a world transform reset to
    // identity would not pass for the restored one.
    SetTranslation(world, 10, 20, 30);
    rig.device->SetTransform(platform::raster::kTransformWorld, ToRasterMatrix(world));
    bo.Draw(0, 0);
    // At distance 100 a pixel of this target is about 1.7 units, so these points reach some 6.7
    // units to each side of the centre.
    for (int d : {-4, 0, 4}) {
        EXPECT_TRUE(IsGreen(rig.Px(16 + d, 16))) << d;
        EXPECT_TRUE(IsGreen(rig.Px(16, 16 + d))) << d;
    }
    platform::raster::Matrix after;
    rig.device->GetTransform(platform::raster::kTransformWorld, &after);
    // Translation is in the fourth row, so m[3][0] is the x of 10 set above.
    EXPECT_EQ(after.m[3][0], 10.0f) << "the world transform comes back";
    EXPECT_EQ(rig.State(platform::raster::kRsZWriteEnable), 1u);
}

struct PlaneCase {
    const char* name;
    // Each case builds its effect around the mesh it is given, adds one green frame to one school
    // and draws once.
    std::function<void(CNxdMesh*, Surface*)> draw;
    bool drawn;
};
// Draw takes the frame and then the school, both from 0: school 1 uses animations[1], and 3 is
// already outside. Draw(1, 2) asks for a second frame where only one was added. The last two cases
// have a valid frame but no geometry, and must draw nothing without failing.
const PlaneCase kPlanes[] = {
    {"draw plane in the caller's frame", [](CNxdMesh* m, Surface*) { CHSDrawEffect e; e.parts = {m}; e.animations[1].AddFrame(Texel4444(kGreenTexel)); e.Draw(0, 1); }, true},
    {"gs plane in the caller's frame", [](CNxdMesh* m, Surface*) { CHSGsEffect e; e.parts = {m}; e.animations[2].AddFrame(Texel4444(kGreenTexel)); e.Draw(0, 2); }, true},
    {"a frame the school lacks", [](CNxdMesh* m, Surface*) { CHSGsEffect e; e.parts = {m}; e.animations[2].AddFrame(Texel4444(kGreenTexel)); e.Draw(1, 2); }, false},
    {"a school outside 1..3", [](CNxdMesh* m, Surface*) { CHSDrawEffect e; e.parts = {m}; e.animations[0].AddFrame(Texel4444(kGreenTexel)); e.Draw(0, 3); }, false},
    {"a missing mesh stays null", [](CNxdMesh*, Surface*) { CHSDrawEffect e; e.parts = {nullptr}; e.animations[0].AddFrame(Texel4444(kGreenTexel)); e.Draw(0, 0); }, false},
    {"a mesh without sub-meshes", [](CNxdMesh*, Surface*) { CNxdMesh empty; CHSDrawEffect e; e.parts = {&empty}; e.animations[0].AddFrame(Texel4444(kGreenTexel)); e.Draw(0, 0); }, false},
};

TEST(StancePlanes, PlanesDrawTheirSchoolsFrameOrNothing) {
    auto plane = Mesh(MakeEffectPlaneNxd(50));
    for (const PlaneCase& c : kPlanes) {
        // The wide depth range keeps the plane in view whatever its exact height, so only the
        // choice of frame decides the result.
        SceneRig rig(16, {0, 500, 0}, {0, 0, 0}, {0, 0, 1}, 100, 1000);
        c.draw(plane.get(), nullptr);
        EXPECT_EQ(IsGreen(rig.Centre()), c.drawn) << c.name;
    }
}

TEST(StancePlanes, TheShellBlendPutsBackWhatItChanged) {
    EffectRig rig(4, 4);
    // 7 and 0 differ from the 6 and 1 that the blend sets. They come back only if the old values
    // were saved, not if fixed defaults were written.
    rig.device->SetRenderState(platform::raster::kRsDestBlend, 7);
    rig.device->SetRenderState(platform::raster::kRsAlphaBlendEnable, 0);
    // The calls work as a pair: true saves the states and sets the blend, false puts the saved
    // ones back. Both are made on the class, so what is saved does not belong to one effect
    // object.
    CHSBanEffect::SetBlendState(true);
    EXPECT_EQ(rig.State(platform::raster::kRsDestBlend), 6u);
    EXPECT_EQ(rig.State(platform::raster::kRsSrcBlend), 5u);
    EXPECT_EQ(rig.State(platform::raster::kRsAlphaBlendEnable), 1u);
    EXPECT_EQ(rig.State(platform::raster::kRsLighting), 0u);
    CHSBanEffect::SetBlendState(false);
    EXPECT_EQ(rig.State(platform::raster::kRsDestBlend), 7u);
    EXPECT_EQ(rig.State(platform::raster::kRsAlphaBlendEnable), 0u);
    EXPECT_EQ(rig.State(platform::raster::kRsLighting), 0u) << "lighting was off and stays off";
}

TEST(StancePlanes, ShellsHangOnTheirChannelsAndComeOff) {
    ScratchDir dir;
    for (const auto& [path, bytes] : SampleEffectMeshes()) dir.Write(path, bytes);
    EffectRig rig(4, 4);
    auto body = Mesh(MakeShellNxd(5));
    CHSBanEffect ban;
    ban.Load();
    ban.AttachParts(*body);
    // The loop indexes parts and kChannels together up to 9, so a wrong count has to stop the test
    // here.
    ASSERT_EQ(ban.parts.size(), 9u);
    for (size_t p = 0; p < 9; ++p) {
        ASSERT_NE(ban.parts[p], nullptr) << p;
        EXPECT_FALSE(ban.parts[p]->Materials().empty()) << p << ": the sample shell was read";
        // Part p hangs on the body's channel kChannels[p], and the channel holds the same mesh
        // pointer, not a copy.
        EXPECT_EQ(body->Channel(CHSBanEffect::kChannels[p]).part, ban.parts[p]) << p;
    }
    ban.DetachParts(*body);
    for (int c : CHSBanEffect::kChannels) EXPECT_EQ(body->Channel(c).part, nullptr) << c;
    // Detaching clears both sides: the body's channels and the effect's own list, which keeps its
    // nine entries as nulls.
    for (CNxdMesh* p : ban.parts) EXPECT_EQ(p, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Shadow and marker.
// ---------------------------------------------------------------------------------------------
// Seen from 1000 above with a 30-degree view over 64 pixels, one pixel is about 8.4 units.
struct ShadowCase {
    const char* name;
    uint8_t small;
    int inside, outside;   // pixel offsets from the centre that are shadow, and are not
};
// At about 8.4 units a pixel, 250 units are 29.9 pixels, between 27 and 32, and 200 units are
// 23.9, between 21 and 26. The gap of a few pixels on either side allows for rounding at the edge.
const ShadowCase kShadows[] = {
    {"large: 250 each side", 0, 27, 32},
    {"small: 200 each side", 1, 21, 26},
};

TEST(CharShadow, TheSquareSpansItsHalfSizeAroundThePosition) {
    for (const ShadowCase& c : kShadows) {
        // Near 990 and far 1010 from height 1030 keep only heights 20 to 40. The position has y 0,
        // so a square drawn right at that height would be clipped.
        SceneRig rig(64, {-100, 1030, 50}, {-100, 30, 50}, {0, 0, 1}, 990, 1010);
        CCharShadow shadow;
        shadow.texture = Texel4444(kGreenTexel);
        shadow.position = {-100, 0, 50};
        shadow.Draw(c.small);
        for (int sign : {-1, 1}) {
            EXPECT_TRUE(IsGreen(rig.Px(32 + sign * c.inside, 32))) << c.name << sign;
            EXPECT_TRUE(IsGreen(rig.Px(32, 32 + sign * c.inside))) << c.name << sign;
            // The large case gives 32 + 32 = 64, one past the last pixel, so its outside point is
            // tested on the negative side only, where it is pixel 0.
            if (32 + sign * c.outside < 64) {
                EXPECT_TRUE(IsBlack(rig.Px(32 + sign * c.outside, 32))) << c.name << sign;
                EXPECT_TRUE(IsBlack(rig.Px(32, 32 + sign * c.outside))) << c.name << sign;
            }
        }
        EXPECT_EQ(rig.State(platform::raster::kRsZWriteEnable), 1u);
        EXPECT_EQ(rig.State(platform::raster::kRsLighting), 0u);
    }
}

struct MarkerCase {
    const char* name;
    float frameSeconds;
    // The frame expected after each Animate call, in order. Its length sets the number of calls.
    std::vector<int> frames;
};
// Each call adds 20 * frameSeconds, and a result past the seven frames 0..6 goes back to 0 without
// keeping the excess. At 0.1 s, 6 + 2 = 8 gives 0, not 1; at 0.5 s, 0 + 10 gives 0, not 3.
const MarkerCase kMarkers[] = {
    {"0.1 s: two frames a draw, wrapping after 6", 0.1f, {2, 4, 6, 0}},
    {"0.05 s: one frame a draw", 0.05f, {1, 2, 3, 4, 5, 6, 0}},
    {"0.5 s: ten wraps at once", 0.5f, {0, 0}},
};

TEST(PickEffect, TheMarkerRunsTwentyFramesASecondWhileShown) {
    for (const MarkerCase& c : kMarkers) {
        CPickEffect marker;
        // A new marker is hidden and would not advance, so it needs a style first.
        marker.style = 0;
        FrameSeconds = c.frameSeconds;
        std::vector<int> seen;
        for (size_t k = 0; k < c.frames.size(); ++k) {
            marker.Animate();
            // frame is a float that can stand between two frames; its whole part is the frame
            // shown.
            seen.push_back(int(marker.frame));
        }
        EXPECT_EQ(seen, c.frames) << c.name;
    }
    CPickEffect hidden;
    hidden.Animate();
    EXPECT_EQ(hidden.frame, 0.0f) << "a hidden marker does not run";
    // FrameSeconds is global, so the last case's 0.5 s must not reach other tests.
    platform::frametime::ResetFrameTimeForTests();
}

TEST(PickEffect, LoadHalvesTheSizeAndASchoolOutsideOneToThreeHides) {
    ScratchDir dir;
    for (const auto& [path, bytes] : SampleSceneEffectImages()) dir.Write(path, bytes);
    EffectRig rig(4, 4);
    MessageBoxes boxes;
    CPickEffect marker;
    // Odd sizes show how the halving rounds: 101 gives 50 and 51 gives 25, not 50.5 and 25.5.
    marker.Load(101, 51);
    EXPECT_TRUE(boxes.Shown().empty()) << ::testing::PrintToString(boxes.Shown());
    EXPECT_EQ(marker.quad[0].x, -50.0f);
    EXPECT_EQ(marker.quad[0].z, -25.0f);
    EXPECT_EQ(marker.quad[3].x, 50.0f);
    EXPECT_EQ(marker.quad[0].diffuse, 0xFFFFFFFFu);
    for (const auto& t : marker.textures) EXPECT_TRUE(t);
    for (int school : {0, 4, -1}) {
        // Set to a visible style before each call, so that the call itself has to hide the marker.
        marker.style = 2;
        marker.ShowForSchool(school);
        EXPECT_EQ(marker.style, CPickEffect::kHidden) << school;
    }
    marker.ShowForSchool(3);
    // Schools count from 1 and styles from 0, so school 3 becomes style 2.
    EXPECT_EQ(marker.style, 2);
}

TEST(PickEffect, TheMarkerGlowsAtTheMarkedObjectAndPutsItsStatesBack) {
    SceneRig rig(32, {0, 1030, 0}, {0, 30, 0}, {0, 0, 1}, 990, 1010);
    CPickEffect marker;
    marker.Load(200, 200);
    // Seven textures for each style, one style after another: style 3 and frame 2 give 3 * 7 + 2 =
    // 23. The frame of 2.5 set below is cut to 2, so this is the texture that must show.
    marker.textures[3 * 7 + 2] = Texel4444(kGreenTexel);
    marker.style = 3;
    marker.frame = 2.5f;
    // Starts at 1, so the check at the end catches a draw that leaves depth writes off.
    rig.device->SetRenderState(platform::raster::kRsZWriteEnable, 1);
    marker.Draw();
    EXPECT_TRUE(IsGreen(rig.Centre())) << std::hex << rig.Centre();
    EXPECT_EQ(rig.State(platform::raster::kRsDestBlend), uint32_t(platform::raster::kBlendZero));
    EXPECT_EQ(rig.State(platform::raster::kRsAlphaBlendEnable), 0u);
    EXPECT_EQ(rig.State(platform::raster::kRsZWriteEnable), 1u);
}

// ---------------------------------------------------------------------------------------------
// Snow.
// ---------------------------------------------------------------------------------------------
class SnowTest : public ::testing::Test {
protected:
    // Runs before each test on a new fixture. Snowing is switched on after Init, and the view is
    // set through the global Camera.
    void SetUp() override {
        snow.Init();
        snow.snowing = 1;
        Camera.eye = {0, 1000, -3000};
        Camera.target = {0, 0, 0};
        Camera.up = {0, 1, 0};
    }
    // The tests write the global FrameSeconds, so it is reset even when one of them fails.
    void TearDown() override { platform::frametime::ResetFrameTimeForTests(); }
    // Declared before the snow, so the device is there first and goes last.
    EffectRig rig{8, 8};
    CSnow snow;
};

TEST_F(SnowTest, WithoutFillAtOnceTheFirstRefillComesPastOneSecond) {
    // Two updates add up to 1.2 s and still leave no flake; the refill comes with the third and
    // brings all 1000 at once.
    FrameSeconds = 0.6f;
    snow.Update({0, 0, 0});
    snow.Update({0, 0, 0});
    EXPECT_EQ(snow.LiveCount(), 0);
    snow.Update({0, 0, 0});
    EXPECT_EQ(snow.LiveCount(), 1000);
    EXPECT_EQ(snow.started, 1);
    // New flakes start at 3100..7900 and have fallen once, 0.6 s at up to 433 a second.
    for (const SnowFlake& f : snow.flakes) {
        // The lowest start less the longest fall: 3100 - 0.6 * 433.34 is about 2840.
        EXPECT_GE(f.y, 3100.0f - 0.6f * 433.34f);
        EXPECT_LT(f.y, 7900.0f);
    }
}

TEST_F(SnowTest, FillAtOnceFillsEveryFlakeInOneUpdate) {
    snow.fillAtOnce = 1;
    FrameSeconds = 0.01f;
    // A centre away from the origin shows that the box follows it: x must lie in -5000..7000, with
    // one unit of slack at each end.
    snow.Update({1000, 0, 2000});
    EXPECT_EQ(snow.LiveCount(), 1000);
    // The request is used up by the update that serves it.
    EXPECT_EQ(snow.fillAtOnce, 0);
    for (const SnowFlake& f : snow.flakes) {
        EXPECT_GE(f.x, 1000 - 6000.0f - 1);
        EXPECT_LE(f.x, 1000 + 6000.0f + 1);
        // Lower than the ordinary refill, which starts flakes as high as 7900, so the snow is
        // already around the viewer.
        EXPECT_LE(f.y, 4800.0f);
        EXPECT_GT(f.size, 9.0f);
        EXPECT_LE(f.size, 12.0f);
    }
}

struct BoxCase {
    const char* name;
    float x, y;
    uint8_t snowing;
    bool respawned, freed;
};
// The limits themselves are still inside: x 6000 and y -12 stay, and half a unit more leaves.
// Below the floor, snowing decides the outcome: the flake starts again at the top while it snows
// and is freed once it has stopped.
const BoxCase kBoxes[] = {
    {"on the box's edge", 6000.0f, 500, 1, false, false},
    {"just past the edge", 6000.5f, 500, 1, true, false},
    {"at the floor", 0, -12.0f, 1, false, false},
    {"below the floor while snowing", 0, -12.5f, 1, true, false},
    {"below the floor after the snow", 0, -12.5f, 0, false, true},
    {"falling after the snow", 0, 500, 0, false, false},
};

TEST_F(SnowTest, FlakesLeavingTheBoxAreRespawnedOrFreed) {
    // With no time passing nothing falls, so a change in y can come only from a respawn.
    FrameSeconds = 0.0f;
    for (const BoxCase& c : kBoxes) {
        // Clears the whole field for each case, leaving flake 0 as the only live one. The
        // reference below is taken after this, since assign may move the storage.
        snow.flakes.assign(CSnow::kFlakes, SnowFlake{});
        snow.started = 1;
        snow.snowing = c.snowing;
        SnowFlake& f = snow.flakes[0];
        f.live = 1;
        f.x = c.x;
        f.y = c.y;
        f.size = 10;
        snow.Update({0, 0, 0});
        EXPECT_EQ(f.live == 0, c.freed) << c.name;
        const bool moved = std::fabs(f.y - c.y) > 1.0f;
        // A freed flake's height does not matter, so movement counts as a respawn only when the
        // flake was not freed.
        EXPECT_EQ(moved && !c.freed, c.respawned) << c.name;
        if (c.respawned) {
            EXPECT_GE(f.y, 100.0f) << c.name;
        }
        // The size is kept, even by a flake that starts again.
        EXPECT_EQ(f.size, 10.0f) << c.name;
    }
}

TEST_F(SnowTest, OnlyFlakesInTheViewAreCountedAndDrawnOnlyWhenShown) {
    platform::raster::Matrix p;
    CMatrix4 proj;
    BuildProjectionMatrix(&proj, kFov, 0.75f, 100, 200000);
    p = ToRasterMatrix(proj);
    // Visibility is judged against the device's projection, so it has to be set before Update.
    rig.device->SetTransform(platform::raster::kTransformProjection, p);
    snow.started = 1;
    FrameSeconds = 0.0f;
    // Live flag first, size 10 third, then x, y and z. The visible flag starts at 0, so Update has
    // to raise it.
    snow.flakes[0] = SnowFlake{1, 0, 10, 0, 500, 0};      // in front of the camera
    // Mirrored, z 5000 becomes -5000, beyond the eye at -3000 that looks towards the origin.
    snow.flakes[1] = SnowFlake{1, 0, 10, 0, 500, 5000};   // behind it: world z is the drawing's mirrored
    snow.Update({0, 0, 0});
    EXPECT_EQ(snow.flakes[0].visible, 1);
    EXPECT_EQ(snow.flakes[1].visible, 0);
    EXPECT_EQ(snow.VisibleCount(), 1);
    // Draw uses what Update found and checks shown first, so with nothing to show it needs no open
    // scene.
    snow.Draw();
    EXPECT_TRUE(snow.vertices.empty()) << "not shown: nothing built";
    snow.shown = 1;
    rig.device->BeginScene();
    snow.Draw();
    rig.device->EndScene();
    // Two flakes are live but one is visible: a single quad of two triangles, six vertices.
    ASSERT_EQ(snow.vertices.size(), 6u);
    // The second triangle repeats corners of the first: vertex 4 has the x of vertex 0, and vertex
    // 5 the y of vertex 2.
    EXPECT_EQ(snow.vertices[4].x, snow.vertices[0].x);
    EXPECT_EQ(snow.vertices[5].y, snow.vertices[2].y);
    EXPECT_NEAR(std::fabs(snow.vertices[2].x - snow.vertices[0].x), 20.0f, 0.01f) << "a flake spans twice its size";
    EXPECT_EQ(rig.State(platform::raster::kRsAlphaBlendEnable), 0u);
}

}  // namespace
