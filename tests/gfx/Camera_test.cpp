/*
 * Checks the angles and distance a camera derives from its eye, its zoom and orbit, the sound
 * listener that turns with it, and the projection of world points onto a 640 x 480 screen.
 * SetEyeXYZ recomputes yaw, pitch and distance relative to the target, so the target is set first;
 * Zoom and Yaw then move the eye about that target. The yaw and pitch fields are in degrees, while
 * the Yaw method takes radians. The projection test builds its own matrices and needs no CCamera.
 */
#include "gfx/CCamera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "app/Globals.h"
#include "gfx/MatrixUtil.h"
#include "platform/Audio.h"
#include "sound/CSoundMgr.h"
#include "sound/SoundFileTable.h"

namespace {

struct AngleCase {
    const char* name;
    Vector3 eye;
    float yaw, pitch, distance;
};
// A negative angle is wrapped by adding 6.28318 before the change to degrees. For -z that is -pi/2
// + 6.28318 = 4.71238, about 269.9997 degrees; the eye below gives about 314.9997.
const AngleCase kAngleCases[] = {
    {"eye on +x is yaw 0", {100, 0, 0}, 0.0f, 0.0f, 100.0f},
    {"eye on +z is yaw 90", {0, 0, 100}, 90.0f, 0.0f, 100.0f},
    // 6.28318 rather than 2 pi: -z lands just short of 270.
    {"eye on -z uses the game's 6.28318", {0, 0, -100}, (6.28318f - std::numbers::pi_v<float> / 2) * 57.295776f,
     0.0f, 100.0f},
    {"eye above keeps the pitch positive", {100, 100, 0}, 0.0f, 45.0f, std::sqrt(20000.0f)},
    {"eye below wraps the pitch", {100, -100, 0}, 0.0f, (6.28318f - std::numbers::pi_v<float> / 4) * 57.295776f,
     std::sqrt(20000.0f)},
};

TEST(Camera, AnglesFollowTheEye) {
    for (const AngleCase& c : kAngleCases) {
        CCamera cam;
        cam.SetEyeXYZ(c.eye.x, c.eye.y, c.eye.z);
        EXPECT_NEAR(cam.yaw, c.yaw, 1e-3) << c.name;
        EXPECT_NEAR(cam.pitch, c.pitch, 1e-3) << c.name;
        EXPECT_NEAR(cam.distance, c.distance, 1e-3) << c.name;
    }
    // The tolerance of 1e-3 above cannot tell 269.9997 from 270, so the shortfall gets its own
    // pair of bounds.
    CCamera cam;
    cam.SetEyeXYZ(0, 0, -100);
    EXPECT_LT(cam.yaw, 270.0f);
    EXPECT_GT(cam.yaw, 269.999f);
}

TEST(Camera, StraightAboveKeepsTheLastYawAndNeverGoesNaN) {
    CCamera cam;
    cam.SetEyeXYZ(0, 0, 100);
    // Straight above the target x and z are both zero and give no yaw, so the 90 from the call
    // before has to remain.
    cam.SetEyeXYZ(0, 500, 0);
    EXPECT_FLOAT_EQ(cam.yaw, 90.0f);
    EXPECT_NEAR(cam.pitch, 90.0f, 1e-3);
    cam.SetEyeXYZ(0, 0, 0);   // on the target: nothing defined, nothing broken
    EXPECT_FALSE(std::isnan(cam.yaw) || std::isnan(cam.pitch));
    EXPECT_EQ(cam.distance, 0.0f);
}

struct ZoomCase {
    const char* name;
    float start, factor;
    bool restricted;
    float result;
};
// The new distance is start x (1 + factor), then clamped. For example, 6000 x 1.5 = 9000 is cut to
// 6900 but passes in restricted mode, and 3000 x 0.1 = 300 is raised to 2916.
const ZoomCase kZoomCases[] = {
    {"zooming out stops at 6900", 6000, 0.5f, false, 6900},
    {"restricted mode allows up to 11200", 6000, 0.5f, true, 9000},
    {"restricted mode still stops at 11200", 10000, 0.5f, true, 11200},
    {"zooming in stops at 2916", 3000, -0.9f, false, 2916},
    {"a zero factor pulls a close camera out to 2916", 2000, 0.0f, false, 2916},
    {"within limits the factor applies", 4000, 0.1f, false, 4400},
};

TEST(Camera, ZoomStaysWithinItsLimits) {
    for (const ZoomCase& c : kZoomCases) {
        CCamera cam;
        cam.restrictedMode = c.restricted;
        cam.target = {10, 0, 20};
        // 0.6 and 0.8 are the sides of a right triangle with hypotenuse 1, so the eye lies exactly
        // start away from the target, at a pitch of acos(0.6), about 53.13 degrees.
        cam.SetEyeXYZ(10 + c.start * 0.6f, c.start * 0.8f, 20);
        cam.Zoom(c.factor);
        EXPECT_NEAR(cam.distance, c.result, 0.05f) << c.name;
        EXPECT_NEAR(cam.pitch, std::acos(0.6f) * 57.295776f, 1e-2) << c.name << ": direction kept";
    }
    CCamera still;
    // With the eye on the target there is no direction to scale along; the eye must stay put
    // instead of turning into NaN.
    still.eye = still.target;
    still.distance = 0;
    still.Zoom(0.5f);
    EXPECT_FLOAT_EQ(still.eye.x, 0.0f);
}

TEST(Camera, YawOrbitsAboutTheTarget) {
    CCamera cam;
    cam.SetEyeXYZ(1000, 500, 0);
    // A quarter turn takes the eye from (1000, 500, 0) to (0, 500, -1000). Height and distance
    // hold, and a positive argument lowers the yaw field, from 0 round to 270.
    cam.Yaw(std::numbers::pi_v<float> / 2);
    EXPECT_NEAR(cam.eye.x, 0.0f, 0.1f);
    EXPECT_NEAR(cam.eye.y, 500.0f, 1e-3);
    EXPECT_NEAR(cam.eye.z, -1000.0f, 1e-2);
    EXPECT_NEAR(cam.yaw, 270.0f, 0.01f);
    EXPECT_NEAR(cam.distance, std::sqrt(1000.0f * 1000 + 500 * 500), 0.05f);
}

TEST(Camera, YawTurnsTheSoundListenerOnlyWhenSoundIsOn) {
    CCamera cam;
    cam.SetEyeXYZ(1000, 500, 0);
    cam.Yaw(0.1f);   // no sound manager: nothing to move, nothing breaks
    SoundMgr = std::make_unique<CSoundMgr>();
    ASSERT_TRUE(SoundMgr->Init(nullptr, 1000000, uint32_t(kSoundFileCount), SoundFileTable()));
    // The turn made without sound has already moved the eye, so it is put back before the measured
    // one.
    cam.SetEyeXYZ(1000, 500, 0);
    cam.Yaw(std::numbers::pi_v<float> / 2);
    platform::audio::Listener listener = platform::audio::CurrentListener();
    // The listener was copied first, so the global manager can go before the checks and does not
    // linger into other tests.
    SoundMgr.reset();
    // Front is target minus eye: from (0, 500, -1000) towards the origin.
    EXPECT_NEAR(listener.front.x, 0.0f, 0.1f);
    EXPECT_NEAR(listener.front.y, -500.0f, 0.1f);
    EXPECT_NEAR(listener.front.z, 1000.0f, 0.1f);
    EXPECT_EQ(listener.top.y, 1.0f);
}

CMatrix4 GameProjection() {
    CMatrix4 p;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and so cannot be used in a
    // function that returns one.
    EXPECT_TRUE(BuildProjectionMatrix(&p, std::numbers::pi_v<float> / 6, 0.75f, 100.0f, 200000.0f));
    return p;
}

TEST(Camera, TheTargetProjectsToTheScreenCentre) {
    Vector3 eye{0, 0, -1000}, target{0, 0, 0}, up{0, 1, 0};
    CMatrix4 view;
    ASSERT_TRUE(BuildViewMatrix(&view, &eye, &target, &up));
    CMatrix4 proj = GameProjection();
    ScreenPoint at = ProjectPoint(view, proj, 640, 480, target.x, target.y, target.z);
    EXPECT_FLOAT_EQ(at.x, 320.0f);
    EXPECT_FLOAT_EQ(at.y, 240.0f);
    EXPECT_EQ(at.visible, 1.0f);
    EXPECT_EQ(ProjectPoint(view, proj, 640, 480, 0, 0, -2000).visible, 0.0f) << "behind the eye";
    // Up on the screen is up in the world; the aspect factor 0.75 narrows x against y.
    ScreenPoint high = ProjectPoint(view, proj, 640, 480, 0, 100, 0);
    ScreenPoint right = ProjectPoint(view, proj, 640, 480, 100, 0, 0);
    EXPECT_LT(high.y, 240.0f);
    EXPECT_GT(right.x, 320.0f);
    // pi/6 is the whole vertical field of view. At distance 1000, 100 units up come to 240 x 0.1 /
    // tan(15 degrees) = 89.6 pixels, and 100 units right to 320 x 0.75 x 0.373 = 89.6 as well, so
    // shapes keep their proportions on a 4:3 screen.
    EXPECT_NEAR((right.x - 320.0f) / 320.0f, 0.75f * (240.0f - high.y) / 240.0f, 0.01f);

    // From an oblique eye the target still lands on the centre, within the truncation.
    Vector3 oblique{1000, 2000, -3000}, t2{40, 0, 60};
    ASSERT_TRUE(BuildViewMatrix(&view, &oblique, &t2, &up));
    at = ProjectPoint(view, proj, 640, 480, t2.x, t2.y, t2.z);
    EXPECT_NEAR(at.x, 320.0f, 1.0f);
    EXPECT_NEAR(at.y, 240.0f, 1.0f);
}

}  // namespace
