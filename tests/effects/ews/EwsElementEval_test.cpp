/*
 * Checks how effect elements turn the keys of a frame into a current key, and what they then draw,
 * pose or pass on. Evaluate with a null batch yields the key or the pose without drawing; with the
 * rig's batch the quad can be read back as vertices and pixels. A node works in two steps:
 * UpdateTree fixes its world matrix and sub-effect frame, then Evaluate draws the effect it shows.
 * Several nodes can show one effect, so they share its elements, and the tests follow which
 * particle system and ribbon those elements point to before and after a draw.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "effects/EffectRig.h"
#include "effects/ews/CEwsBillboardElement.h"
#include "effects/ews/CEwsDummyElement.h"
#include "effects/ews/CEwsEffect.h"
#include "effects/ews/CEwsMeshElement.h"
#include "effects/ews/CEwsModelElement.h"
#include "effects/ews/CEwsMotionRes.h"
#include "effects/ews/CEwsParticleElement.h"
#include "effects/ews/CEwsSkeletonElement.h"
#include "effects/ews/CEwsTextureRes.h"
#include "effects/ews/CEwsTrailElement.h"
#include "effects/fx/CFxRibbon.h"
#include "effects/fx/CParticleSystem.h"
#include "gfx/ModelMath.h"

namespace {

// A quarter turn in radians; rotations by it carry one axis onto another, so expected points have
// coordinates of 0, 1 or -1.
constexpr float kHalfPi = 1.5707964f;

// Key frames at a and b with the frames between them in state 3.
template <class E>
void KeyPair(E& e, uint32_t a, uint32_t b) {
    e.KeyAt(a)->state = kEwsKeyFrame;
    e.KeyAt(b)->state = kEwsKeyFrame;
    for (uint32_t f = a + 1; f < b; ++f) e.KeyAt(f)->state = kEwsKeyBetween;
}

struct KeyCase {
    const char* name;
    std::function<double()> evaluate;   // builds an element, evaluates it, answers the value
    double expect;
};

const KeyCase kKeyCases[] = {
    {"a billboard's half width 10 to 20 over frames 0 and 3 is 13 at frame 1",
     [] {
         CEwsBillboardElement e("b", 10);
         KeyPair(e, 0, 3);
         e.KeyAt(0)->halfWidth = 10;
         e.KeyAt(3)->halfWidth = 20;
         // A third of the way from 10 to 20 is 13.33, and the key holds 13: the fraction is
         // dropped, not carried along.
         e.Evaluate(nullptr, 1, &kIdentityMatrix);
         return double(e.CurrentKey().halfWidth);
     },
     13},
    {"a billboard keeps the earlier key's texture between keys",
     [] {
         CEwsBillboardElement e("b", 10);
         KeyPair(e, 0, 4);
         // These addresses stand for two distinct textures and are only compared. The null batch
         // matters here, since drawing would have to follow the pointer.
         auto* first = reinterpret_cast<CEwsTextureRes*>(uintptr_t(0x10));
         e.KeyAt(0)->texture = first;
         e.KeyAt(4)->texture = reinterpret_cast<CEwsTextureRes*>(uintptr_t(0x20));
         // Frame 3 is nearer to the key at 4, yet the texture still comes from the key at 0: it
         // switches on reaching a key and not halfway.
         e.Evaluate(nullptr, 3, &kIdentityMatrix);
         return double(e.CurrentKey().texture == first);
     },
     1},
    {"a mesh's red 1 to 0.5 over frames 0 and 4 is 0.875 at frame 1",
     [] {
         CEwsMeshElement e("m", 10);
         KeyPair(e, 0, 4);
         // Red at key 0 is left at its initial 1, so frame 1 gives 1 + (0.5 - 1) * 1/4 = 0.875.
         // Colour is a float and keeps its fraction, unlike the widths and rates.
         e.KeyAt(4)->colour[0] = 0.5f;
         e.Evaluate(nullptr, 1, &kIdentityMatrix);
         return double(e.CurrentKey().colour[0]);
     },
     0.875},
    {"an emitter's rate 10 to 20 over frames 0 and 3 is 16 at frame 2",
     [] {
         CEwsParticleElement e("p", 10);
         KeyPair(e, 0, 3);
         e.KeyAt(0)->rate = 10;
         e.KeyAt(3)->rate = 20;
         e.Evaluate(nullptr, 2, &kIdentityMatrix);
         return double(e.CurrentKey().rate);
     },
     16},
    {"a falling rate truncates toward zero: 15 to 10 is 13 halfway",
     [] {
         CEwsParticleElement e("p", 10);
         KeyPair(e, 0, 4);
         // The step is truncated before it is added: -5 * 2/4 = -2.5 becomes -2, and 15 - 2 = 13.
         // Truncating the sum 12.5 instead would give 12, so the two orders differ for falling
         // values.
         e.KeyAt(0)->rate = 15;
         e.KeyAt(4)->rate = 10;
         e.Evaluate(nullptr, 2, &kIdentityMatrix);
         return double(e.CurrentKey().rate);
     },
     13},
    {"a trail's width 300 to 0 over frames 0 and 2 is 150 at frame 1",
     [] {
         CEwsTrailElement e("t", 10);
         KeyPair(e, 0, 2);
         e.KeyAt(0)->width = 300;
         e.KeyAt(2)->width = 0;
         e.Evaluate(nullptr, 1, &kIdentityMatrix);
         return double(e.CurrentKey().width);
     },
     150},
    {"a node keyed at 2 (sub-effect frame 10) and 8 (0) shows sub-effect frame 13 at frame 5",
     [] {
         CEwsEffect shown("shown", kEwsEffectKind);
         CEwsModelElement n("n", 20);
         n.effect = &shown;
         KeyPair(n, 2, 8);
         // The key at 8 keeps sub-effect frame 0. The result is 10 + (5 - 2) = 13, frames counted
         // on from the earlier key; interpolating toward 0 would give 5.
         n.KeyAt(2)->subFrame = 10;
         n.UpdateTree(5, &kIdentityMatrix);
         return double(n.subEffectFrame);
     },
     13},
    {"a node after its last key holds that key's sub-effect frame",
     [] {
         CEwsEffect shown("shown", kEwsEffectKind);
         CEwsModelElement n("n", 20);
         n.effect = &shown;
         n.KeyAt(0)->state = kEwsKeyFrame;
         n.KeyAt(0)->subFrame = 7;
         // The later frames carry the state that refers back to the last key, so frame 15 takes
         // the 7 from frame 0 and does not count on from it.
         for (uint32_t f = 1; f < 20; ++f) n.KeyAt(f)->state = kEwsKeyAfterLast;
         n.UpdateTree(15, &kIdentityMatrix);
         return double(n.subEffectFrame);
     },
     7},
    {"a node interpolates its position and stops above frame 300",
     [] {
         CEwsEffect shown("shown", kEwsEffectKind);
         CEwsModelElement n("n", 400);
         n.effect = &shown;
         KeyPair(n, 0, 399);
         // Over 399 frames z rises by 1 a frame, so the matrix tells which frame it was built for.
         // The call at 301 has to come second: it leaves the 300 in place, where an update would
         // give 301.
         n.KeyAt(399)->position[2] = 399;
         n.UpdateTree(300, &kIdentityMatrix);
         n.UpdateTree(301, &kIdentityMatrix);
         return double(n.worldMatrix._43);
     },
     300},
};

class KeysPerKind : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeysPerKind, TheFrameBetweenTwoKeysTakesTheKindsInterpolation) {
    EXPECT_NEAR(GetParam().evaluate(), GetParam().expect, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Cases, KeysPerKind, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::to_string(info.index); });

// ---------------------------------------------------------------------------------------------
// The billboard's quad.
struct AnchorCase {
    const char* name;
    uint8_t mode;
    float corners[4][2];   // x, y as stored by the batch
};
// The test's half sizes of 20 and 10 make a quad 40 wide and 20 high. Modes 1 to 4 shift it by one
// half size along one axis: mode 1 moves x from -20..20 to 0..40 and leaves y alone.
const AnchorCase kAnchorCases[] = {
    {"centre", 0, {{-20, 10}, {-20, -10}, {20, 10}, {20, -10}}},
    {"left edge at the position", 1, {{0, 10}, {0, -10}, {40, 10}, {40, -10}}},
    {"top edge at the position", 2, {{-20, 0}, {-20, -20}, {20, 0}, {20, -20}}},
    {"right edge at the position", 3, {{-40, 10}, {-40, -10}, {0, 10}, {0, -10}}},
    {"bottom edge at the position", 4, {{-20, 20}, {-20, 0}, {20, 20}, {20, 0}}},
};

class BillboardAnchor : public ::testing::TestWithParam<AnchorCase> {};

TEST_P(BillboardAnchor, CornersFollowTheAnchorModeUnderAnIdentityView) {
    const AnchorCase& c = GetParam();
    EffectRig rig(8, 8);
    CEwsBillboardElement e("b", 1);
    e.anchorMode = c.mode;
    e.KeyAt(0)->state = kEwsKeyFrame;
    e.KeyAt(0)->halfWidth = 20;
    e.KeyAt(0)->halfHeight = 10;
    e.Evaluate(&rig.batch, 0, &kIdentityMatrix);
    ASSERT_EQ(rig.batch.VertexCount(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(rig.batch.Vertices()[i].x, c.corners[i][0]) << i;
        EXPECT_FLOAT_EQ(rig.batch.Vertices()[i].y, c.corners[i][1]) << i;
    }
    // As a strip, 1, 0, 3, 2 gives the triangles 1-0-3 and 0-3-2. They share the diagonal 0-3 and
    // together cover the quad, so corner order and index order have to change together.
    EXPECT_EQ(std::vector<uint16_t>(rig.batch.Indices(), rig.batch.Indices() + 4), (std::vector<uint16_t>{1, 0, 3, 2}));
    EXPECT_EQ(rig.batch.PrimitiveType(), uint32_t(platform::raster::kTriangleStrip));
}

INSTANTIATE_TEST_SUITE_P(Cases, BillboardAnchor, ::testing::ValuesIn(kAnchorCases),
                         [](const auto& info) { return std::to_string(info.index); });

TEST(BillboardElement, StandsAtItsOffsetUnderTheParentMatrix) {
    EffectRig rig(8, 8);
    CEwsBillboardElement e("b", 1);
    e.KeyAt(0)->state = kEwsKeyFrame;
    e.KeyAt(0)->offset[1] = 5;
    CMatrix4 parent = kIdentityMatrix;
    SetTranslation(parent, 100, 200, 300);
    e.Evaluate(&rig.batch, 0, &parent);
    ASSERT_EQ(rig.batch.VertexCount(), 4u);   // half sizes 0: a degenerate quad, still drawn
    // The batch stores x with its sign turned, so the parent's 100 appears as -100. In y the
    // parent's 200 and the key's offset 5 add up to 205.
    EXPECT_FLOAT_EQ(rig.batch.Vertices()[0].x, -100);
    EXPECT_FLOAT_EQ(rig.batch.Vertices()[0].y, 205);
    EXPECT_FLOAT_EQ(rig.batch.Vertices()[0].z, 300);
    // The local matrix holds the key's offset alone; the parent's 200 is not mixed into it.
    EXPECT_FLOAT_EQ(e.localMatrix._42, 5);
}

// Additive by colour against alpha blending, on a grey target under a half-transparent red texture.
struct BlendCase {
    const char* name;
    uint8_t anchor, blend;
    bool drawn;
    uint16_t red;   // the red of the centre pixel
};
// The target's red is 8 of 31 and the texel's red and alpha are both 8/15. Mode 0 adds the source
// times itself: 31 * (8/15)^2 is about 8.8, which shows as 9 on top of 8. Alpha blending gives
// about 8.8 + 8 * 7/15 = 12.5, stored as 12. An undrawn quad leaves the 8.
const BlendCase kBlendCases[] = {
    {"blend mode 0 adds by the source colour", 0, 0, true, 8 + 9},
    {"any other blend mode blends by alpha", 0, 3, true, 12},
    {"an anchor mode outside 0..4 draws nothing", 7, 0, false, 8},
};

class BillboardBlend : public ::testing::TestWithParam<BlendCase> {};

TEST_P(BillboardBlend, DrawsByTheKeysBlendAndRestoresTheStates) {
    const BlendCase& c = GetParam();
    EffectRig rig(8, 8);
    rig.Clear(0x4208);
    CEwsTextureRes texture;
    texture.texture = Texel4444(0x8800);
    CEwsBillboardElement e("b", 1);
    e.anchorMode = c.anchor;
    e.KeyAt(0)->state = kEwsKeyFrame;
    e.KeyAt(0)->texture = &texture;
    e.KeyAt(0)->halfWidth = e.KeyAt(0)->halfHeight = 4;
    e.KeyAt(0)->offset[2] = 0.5f;
    e.KeyAt(0)->blendMode = c.blend;
    // Turned on beforehand, so that the check after the draw would catch an element that switched
    // depth writes off and left them off.
    rig.device->SetRenderState(platform::raster::kRsZWriteEnable, 1);
    rig.device->BeginScene();
    e.Evaluate(&rig.batch, 0, &kIdentityMatrix);
    rig.device->EndScene();
    // The shift by 11 leaves the five red bits of the 16-bit pixel.
    EXPECT_EQ(rig.Px(4, 4) >> 11, c.red);
    EXPECT_EQ(rig.batch.VertexCount(), c.drawn ? 4u : 0u);
    EXPECT_EQ(rig.State(platform::raster::kRsZWriteEnable), 1u);
    EXPECT_EQ(rig.State(platform::raster::kRsAlphaBlendEnable), 1u);
    // These are the alpha blending factors. They are expected after the additive case and the
    // undrawn case too, so whatever is drawn next does not inherit this key's blend.
    EXPECT_EQ(rig.State(platform::raster::kRsSrcBlend), uint32_t(platform::raster::kBlendSrcAlpha));
    EXPECT_EQ(rig.State(platform::raster::kRsDestBlend), uint32_t(platform::raster::kBlendInvSrcAlpha));
}

INSTANTIATE_TEST_SUITE_P(Cases, BillboardBlend, ::testing::ValuesIn(kBlendCases),
                         [](const auto& info) { return std::to_string(info.index); });

TEST(BillboardElement, AnInvisibleKeyDrawsNothingAndSetsNoState) {
    EffectRig rig(8, 8);
    // A drawn billboard leaves the source-alpha factor behind, as the blend cases show, so finding
    // zero still here proves that the states were not touched at all.
    rig.device->SetRenderState(platform::raster::kRsSrcBlend, platform::raster::kBlendZero);
    CEwsBillboardElement e("b", 1);
    e.KeyAt(0)->state = kEwsKeyFrame;
    e.KeyAt(0)->visible = 0;
    e.Evaluate(&rig.batch, 0, &kIdentityMatrix);
    EXPECT_EQ(rig.batch.VertexCount(), 0u);
    EXPECT_EQ(rig.State(platform::raster::kRsSrcBlend), uint32_t(platform::raster::kBlendZero));
}

// ---------------------------------------------------------------------------------------------
// The skeleton.
struct PoseCase {
    const char* name;
    uint8_t order;
    int32_t motionFrame;
    uint32_t motionFrames;
    Vector3 point;   // the bone point (1, 0, 0) in the world
};
// The last motion frame turns by a quarter about x and about y. Code 1 applies y first: (1, 0, 0)
// goes to (0, 0, -1), and the turn about x takes that to (0, 1, 0). Code 32 applies x first, which
// leaves the point alone, and y then gives (0, 0, -1).
const PoseCase kPoseCases[] = {
    {"order code 1 turns Rz Ry Rx", 1, 0, 1, {0, 1, 0}},
    {"order code 32 turns Rx Ry Rz", 32, 0, 1, {0, 0, -1}},
    {"order code 3 gives no rotation", 3, 0, 1, {1, 0, 0}},
    {"a motion frame past the motion takes its last frame", 1, 7, 2, {0, 1, 0}},
    {"a motion without frames leaves the rest pose", 1, 0, 0, {1, 0, 0}},
};

class SkeletonPose : public ::testing::TestWithParam<PoseCase> {};

TEST_P(SkeletonPose, TheJointsRotationOrderCodeSelectsTheProduct) {
    const PoseCase& c = GetParam();
    CEwsMotionRes motion;
    motion.frameCount = c.motionFrames;
    auto joint = std::make_unique<EwsJoint>();
    joint->name = "Root";
    // An index into motion.tracks, where the track is pushed below. The joint finds its bone by
    // the name they share, so both are called Root.
    joint->rotationTrack = 0;
    motion.joints.push_back(std::move(joint));
    auto track = std::make_unique<EwsTrack>();
    track->order = c.order;
    // Only the last frame is turned and the earlier ones are zero. That separates the clamped case
    // from a fallback to the start: frame 7 of 2 must read frame 1, while frame 0 would leave the
    // point at (1, 0, 0). With no frames the track stays empty.
    for (uint32_t f = 0; f < c.motionFrames; ++f)
        track->vectors.push_back(f + 1 == c.motionFrames ? Vector3{kHalfPi, kHalfPi, 0} : Vector3{0, 0, 0});
    motion.tracks.push_back(std::move(track));

    CEwsSkeletonElement s("s", 4);
    auto bone = std::make_unique<EwsBone>();
    bone->name = "Root";
    s.bones.push_back(std::move(bone));
    s.KeyAt(0)->state = kEwsKeyFrame;
    s.KeyAt(0)->motion = &motion;
    s.KeyAt(0)->motionFrame = c.motionFrame;
    s.Evaluate(nullptr, 0, &kIdentityMatrix);
    const Vector3 p = AffinePoint(s.bones[0]->world, {1, 0, 0});
    EXPECT_NEAR(p.x, c.point.x, 1e-6);
    EXPECT_NEAR(p.y, c.point.y, 1e-6);
    EXPECT_NEAR(p.z, c.point.z, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Cases, SkeletonPose, ::testing::ValuesIn(kPoseCases),
                         [](const auto& info) { return std::to_string(info.index); });

// A root bone at (0, 10, 0) and its child 5 further, with a billboard hung on the child.
struct Rig {
    Rig() : skeleton("s", 4), halo("halo", 4) {
        auto root = std::make_unique<EwsBone>();
        root->name = "Root";
        // Only the local matrices are filled in; the world matrices get their values when the
        // skeleton is posed, from the parent bone down.
        SetTranslation(root->local, 0, 10, 0);
        auto tip = std::make_unique<EwsBone>();
        tip->name = "Tip";
        // An index into the skeleton's bones, so the root has to be pushed first.
        tip->parent = 0;
        SetTranslation(tip->local, 0, 5, 0);
        skeleton.bones.push_back(std::move(root));
        skeleton.bones.push_back(std::move(tip));
        halo.KeyAt(0)->state = kEwsKeyFrame;
        skeleton.AddChild(&halo, "Tip");
    }
    // The skeleton holds a plain pointer to halo. Members are destroyed in reverse order of
    // declaration, halo first, so the link is cut here before the skeleton could be left with a
    // pointer to a dead child.
    ~Rig() { skeleton.RemoveAllChildren(); }
    CEwsSkeletonElement skeleton;
    CEwsBillboardElement halo;
};

TEST(SkeletonElement, ChildrenHangOnTheBoneOfTheirAttachmentName) {
    EffectRig draw(8, 8);
    Rig r;
    r.skeleton.KeyAt(0)->state = kEwsKeyFrame;
    CMatrix4 parent = kIdentityMatrix;
    SetTranslation(parent, 100, 0, 0);
    r.skeleton.Evaluate(&draw.batch, 0, &parent);
    ASSERT_EQ(draw.batch.VertexCount(), 4u);
    EXPECT_FLOAT_EQ(draw.batch.Vertices()[0].x, -100);
    // Root and tip add up, 10 + 5 = 15, and the halo has no offset or size of its own. The x of
    // -100 is the parent's translation in the batch's turned sign.
    EXPECT_FLOAT_EQ(draw.batch.Vertices()[0].y, 15);
}

TEST(SkeletonElement, AnInvisibleKeyPosesNothingAndDrawsNoChild) {
    EffectRig draw(8, 8);
    Rig r;
    r.skeleton.KeyAt(0)->state = kEwsKeyFrame;
    r.skeleton.KeyAt(0)->visible = 0;
    r.skeleton.Evaluate(&draw.batch, 0, &kIdentityMatrix);
    EXPECT_EQ(draw.batch.VertexCount(), 0u);
    // Posing would have put the tip at 15; the 0 shows that the bones were not reached at all.
    EXPECT_EQ(r.skeleton.bones[1]->world._42, 0);
}

TEST(SkeletonElement, AFrameBeyondTheFrameCountLeavesTheBones) {
    Rig r;
    CMatrix4 parent = kIdentityMatrix;
    r.skeleton.PoseBones(3, &parent);
    EXPECT_EQ(r.skeleton.bones[1]->world._42, 15);
    SetTranslation(parent, 0, 100, 0);
    // The skeleton has four frames, so 3 is the last valid one. The parent is raised by 100 first:
    // posing again would give 115, and the unchanged 15 shows that frame 4 returned without
    // touching the bones.
    r.skeleton.PoseBones(4, &parent);
    EXPECT_EQ(r.skeleton.bones[1]->world._42, 15);
}

TEST(SkeletonElement, ApplyMotionKeysItsFramesFromTheStartWithinTheElement) {
    CEwsSkeletonElement s("s", 6);
    CEwsMotionRes motion;
    motion.frameCount = 4;
    EXPECT_FALSE(s.ApplyMotion(nullptr, 0));
    // Four motion frames starting at 3 would need frames 3 to 6, but the element ends at 5. Frames
    // 3, 4 and 5 take motion frames 0, 1 and 2, and the fourth is dropped.
    ASSERT_TRUE(s.ApplyMotion(&motion, 3));
    EXPECT_EQ(s.KeyAt(2)->state, kEwsKeyNone);
    for (uint32_t f = 3; f < 6; ++f) {
        EXPECT_EQ(s.KeyAt(f)->state, kEwsKeyFrame);
        EXPECT_EQ(s.KeyAt(f)->motion, &motion);
        EXPECT_EQ(s.KeyAt(f)->motionFrame, int32_t(f - 3));
    }
    EXPECT_EQ(s.motions.size(), 1u);
}

TEST(SkeletonElement, BuildBindPoseInvertsTheRestPose) {
    CEwsSkeletonElement s("s", 1);
    auto root = std::make_unique<EwsBone>();
    root->restOffset[0] = 10;
    root->restRotation[1] = kHalfPi;
    auto child = std::make_unique<EwsBone>();
    child->parent = 0;
    child->restOffset[2] = 5;
    s.bones.push_back(std::move(root));
    s.bones.push_back(std::move(child));
    // Needs the rest offsets and rotations and the parent indices in place, since it derives both
    // the world and the inverse bind matrices from them.
    s.BuildBindPose();
    const Vector3 tip = AffinePoint(s.bones[1]->world, {0, 0, 0});
    EXPECT_NEAR(tip.x, 15, 1e-5);   // z turned onto x by the root's quarter turn about y
    EXPECT_NEAR(tip.z, 0, 1e-5);
    // The inverse bind matrix takes a point from the world into the bone's own space, so the
    // bone's world position (15, 0, 0) must come back as the origin.
    const Vector3 back = AffinePoint(s.bones[1]->inverseBind, tip);
    EXPECT_NEAR(back.x, 0, 1e-5);
    EXPECT_NEAR(back.z, 0, 1e-5);
}

// ---------------------------------------------------------------------------------------------
// Trail, particle and dummy elements with what they were given.
TEST(TrailElement, AdvancesItsRibbonOncePerNewFrameAndConfiguresItEachTime) {
    CEwsTrailElement t("t", 10);
    t.segments = 4;
    for (uint32_t f = 0; f < 10; ++f) t.KeyAt(f)->state = f == 0 ? kEwsKeyFrame : kEwsKeyAfterLast;
    t.KeyAt(0)->width = 77;
    CFxRibbon ribbon;
    t.ribbon = &ribbon;
    CMatrix4 at = kIdentityMatrix;
    SetTranslation(at, 5, 0, 0);
    t.Evaluate(nullptr, 0, &at);   // frame 0 is the last point frame of a new trail
    EXPECT_EQ(ribbon.Points().size(), 4u);
    EXPECT_EQ(ribbon.startWidth, 77);
    EXPECT_EQ(ribbon.endWidth, 300);
    EXPECT_EQ(ribbon.Points()[0].width, 0);
    // Frame 1 differs from the last point frame, so a point of width 77 enters at the front and
    // the old ones move back. The second call at the same frame must not add another, or
    // Points()[1] would be 77 as well.
    t.Evaluate(nullptr, 1, &at);
    t.Evaluate(nullptr, 1, &at);
    EXPECT_EQ(ribbon.Points()[0].width, 77);
    EXPECT_EQ(ribbon.Points()[1].width, 0);   // one advance for frame 1
    EXPECT_EQ(ribbon.Points()[0].position[0], 5);
    t.KeyAt(1)->state = kEwsKeyFrame;
    // Frame 2 is a new frame and would normally push a point. Its state now refers back to key 1,
    // so making that key invisible has to stop the advance, and the 77 stays at the front.
    t.KeyAt(1)->visible = 0;
    t.Evaluate(nullptr, 1, &at);
    t.Evaluate(nullptr, 2, &at);   // state 2 holds the invisible key 1
    EXPECT_EQ(ribbon.Points()[1].width, 0);
    // The ribbon is a local of this test, declared after the trail and so destroyed before it; the
    // trail must not keep pointing to it.
    t.ribbon = nullptr;
}

TEST(TrailElement, TheHistoryFillsOnceThenDropsItsOldest) {
    CEwsTrailElement t("t", 1);
    t.SetHistoryLength(3);
    EXPECT_EQ(t.segments, 3);
    CMatrix4 a = kIdentityMatrix, b = kIdentityMatrix;
    SetTranslation(a, 1, 0, 0);
    SetTranslation(b, 2, 0, 0);
    // The first push copies its matrix into all three entries, so a new trail starts gathered at
    // one place instead of reaching back to the origin. The second push drops entry 0 and appends
    // at the end, giving 1, 1, 2.
    t.PushHistory(a);
    EXPECT_EQ(t.history[0]._41, 1);
    EXPECT_EQ(t.history[2]._41, 1);
    t.PushHistory(b);
    EXPECT_EQ(t.history[1]._41, 1);
    EXPECT_EQ(t.history[2]._41, 2);
    t.SetHistoryLength(1);
    t.PushHistory(b);
    EXPECT_EQ(t.history[0]._41, 0);
}

TEST(ParticleElement, HandsItsKeyToTheSystemAndTheEmitterSitsUnderTheParent) {
    HeldClock clock;
    clock.tick = 1000;
    CEwsParticleElement p("p", 4);
    p.KeyAt(0)->state = kEwsKeyFrame;
    p.KeyAt(0)->speed = 33;
    p.KeyAt(0)->startGravity[1] = 0.25f;
    p.KeyAt(0)->rate = 40;
    SetTranslation(p.localMatrix, 1, 2, 3);
    CParticleSystem s(0);
    p.particleSystem = &s;
    CMatrix4 parent = kIdentityMatrix;
    SetTranslation(parent, 10, 0, 0);
    p.Evaluate(nullptr, 0, &parent);
    EXPECT_EQ(s.speed, 33);
    EXPECT_EQ(s.startGravity[1], 0.25f);
    EXPECT_EQ(s.rate, 40);
    // The emitter is placed by the element's local matrix under the parent: 1 + 10 = 11.
    EXPECT_EQ(s.emitterPosition[0], 11);
    EXPECT_EQ(s.LiveParticles(), 40);
    p.KeyAt(1)->state = kEwsKeyFrame;
    p.KeyAt(1)->visible = 0;
    // Time moves on before the second evaluation, so an update would have something to emit for;
    // an unchanged count then shows that the system was skipped.
    clock.tick = 2000;
    p.Evaluate(nullptr, 1, &parent);   // invisible: the system is not updated
    EXPECT_EQ(s.LiveParticles(), 40);
    p.particleSystem = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Nodes lend their own systems and ribbons to the effect they show, only while they draw it.
struct Shown {
    Shown() : effect("fx", kEwsEffectKind) {
        auto* p = static_cast<CEwsParticleElement*>(effect.AddElement(kEwsParticle, "p", nullptr, 4));
        auto* t = static_cast<CEwsTrailElement*>(effect.AddElement(kEwsTrail, "t", nullptr, 4));
        for (uint32_t f = 0; f < 4; ++f) {
            p->KeyAt(f)->state = t->KeyAt(f)->state = f == 0 ? kEwsKeyFrame : kEwsKeyAfterLast;
        }
        // Plain pointers into the elements that the effect owns, good as long as the effect keeps
        // them.
        particle = p;
        trail = t;
    }
    CEwsEffect effect;
    CEwsParticleElement* particle;
    CEwsTrailElement* trail;
};

// Keys stand at 0 and 9 and sub-effect frames match the node's frames, so updating the node at f
// shows the effect at f. The effect must be set before CreatePrivateResources, which makes one
// system for its particle element and one ribbon for its trail.
std::unique_ptr<CEwsModelElement> NodeOn(CEwsEffect& effect) {
    auto n = std::make_unique<CEwsModelElement>("n", 10);
    n->effect = &effect;
    for (uint32_t f = 0; f < 10; ++f) {
        n->KeyAt(f)->state = kEwsKeyBetween;
        n->KeyAt(f)->subFrame = uint16_t(f);
    }
    n->KeyAt(0)->state = n->KeyAt(9)->state = kEwsKeyFrame;
    n->KeyAt(9)->subFrame = 9;
    n->CreatePrivateResources();
    return n;
}

TEST(ModelElement, EachNodeDrawsWithItsOwnSystemAndRibbonAndLendsThemOnlyWhileDrawing) {
    HeldClock clock;
    Shown shown;
    auto a = NodeOn(shown.effect), b = NodeOn(shown.effect);
    ASSERT_EQ(a->particleAssignments.size(), 1u);
    ASSERT_EQ(a->ribbonAssignments.size(), 1u);
    CParticleSystem* systemA = a->particleAssignments[0].second;
    CParticleSystem* systemB = b->particleAssignments[0].second;
    CFxRibbon* ribbonA = a->ribbonAssignments[0].second;
    CFxRibbon* ribbonB = b->ribbonAssignments[0].second;
    ASSERT_NE(systemA, systemB);
    for (uint16_t f = 0; f < 4; ++f) {
        clock.tick = 1000u + f * 100u;
        // UpdateTree must come before Evaluate, as it picks the sub-effect frame. The 0 passed to
        // Evaluate does not: the ribbon ends at point frame 3.
        a->UpdateTree(f, &kIdentityMatrix);
        a->Evaluate(nullptr, 0, nullptr);
        // The effect never created resources of its own, so the pointers go back to null after
        // each draw.
        EXPECT_EQ(shown.particle->particleSystem, nullptr);
        EXPECT_EQ(shown.trail->ribbon, nullptr);
    }
    EXPECT_GT(systemA->LiveParticles(), 0);
    EXPECT_EQ(systemB->LiveParticles(), 0);
    EXPECT_EQ(ribbonA->lastPointFrame, 3);

    // b at its own frame 1 advances its own ribbon, though a's trail stood at 3.
    b->UpdateTree(1, &kIdentityMatrix);
    b->Evaluate(nullptr, 0, nullptr);
    EXPECT_EQ(ribbonB->lastPointFrame, 1);
    EXPECT_EQ(ribbonA->lastPointFrame, 3);
    a.reset();   // its system and ribbon go with it; the effect holds neither
    b->Evaluate(nullptr, 0, nullptr);
    EXPECT_EQ(shown.particle->particleSystem, nullptr);
}

TEST(ModelElement, AnEffectsOwnSystemComesBackAfterANodeDrewIt) {
    HeldClock clock;
    Shown shown;
    shown.effect.CreateResources();
    CParticleSystem* own = shown.particle->particleSystem;
    CFxRibbon* ownRibbon = shown.trail->ribbon;
    ASSERT_TRUE(own);
    ASSERT_EQ(ownRibbon->Segments(), 10);
    shown.effect.CreateResources();   // a second call makes nothing
    EXPECT_EQ(shown.particle->particleSystem, own);
    auto n = NodeOn(shown.effect);
    n->UpdateTree(2, &kIdentityMatrix);
    n->Evaluate(nullptr, 0, nullptr);
    EXPECT_EQ(shown.particle->particleSystem, own);
    EXPECT_EQ(shown.trail->ribbon, ownRibbon);
    // The node drew the trail at frame 2 on its own ribbon. The trail's last point frame is put
    // back along with the pointer; otherwise the effect's own ribbon would miss the point for
    // frame 2.
    EXPECT_EQ(shown.trail->lastPointFrame, 0);
    shown.effect.ReleaseResources();
    shown.effect.ReleaseResources();
    EXPECT_EQ(shown.particle->particleSystem, nullptr);
}

// An effect whose node shows the effect holding that node's effect: each level draws the next.
TEST(ModelElement, NodesInsideShownEffectsStopEightLevelsDown) {
    EffectRig rig(8, 8);
    std::vector<std::unique_ptr<CEwsEffect>> chain;
    chain.push_back(std::make_unique<CEwsEffect>("leaf", kEwsEffectKind));
    CEwsElement* leaf = chain[0]->AddElement(kEwsBillboard, "b", nullptr, 1);
    leaf->SetKey(0);
    // Effect i holds one node that shows effect i - 1, so starting from effect d passes through d
    // nodes before the billboard. Going on to 12 shows that nothing is drawn again beyond the
    // limit.
    for (int i = 1; i <= 12; ++i) {
        chain.push_back(std::make_unique<CEwsEffect>("level", kEwsEffectKind));
        auto* n = static_cast<CEwsModelElement*>(chain.back()->AddElement(kEwsNode, "n", nullptr, 1));
        n->effect = chain[size_t(i - 1)].get();
    }
    int drawn = 0;
    for (int depth = 1; depth <= 12; ++depth) {
        // Clears the previous depth's quad; its four vertices would otherwise count as drawn at
        // depth 9.
        rig.batch.Begin(0, 0, nullptr, 4, 0);
        auto* top = static_cast<CEwsModelElement*>(chain[size_t(depth)]->Elements()[0].get());
        top->Evaluate(&rig.batch, 0, nullptr);
        if (rig.batch.VertexCount() == 4) drawn = depth;
    }
    EXPECT_EQ(drawn, 8);
}

// Sixty-four nodes a level over eight levels would draw some 10^12 nodes a frame, a hang rather
// than a fault; the tree under one outermost node is cut off after a bounded number of draws.
TEST(ModelElement, ALevelOfManyNodesDoesNotMultiplyThroughEveryLevel) {
    EffectRig rig(8, 8);
    std::vector<std::unique_ptr<CEwsEffect>> chain;
    chain.push_back(std::make_unique<CEwsEffect>("leaf", kEwsEffectKind));
    chain[0]->AddElement(kEwsBillboard, "b", nullptr, 1)->SetKey(0);
    for (int i = 1; i <= 8; ++i) {
        chain.push_back(std::make_unique<CEwsEffect>("level", kEwsEffectKind));
        for (int k = 0; k < 64; ++k) {
            auto* n = static_cast<CEwsModelElement*>(chain.back()->AddElement(kEwsNode, "n", nullptr, 1));
            n->effect = chain[size_t(i - 1)].get();
        }
    }
    // The second pass repeats the same outermost node. Were the count of draws carried over, the
    // first pass would have used it up and the leaf would not be reached.
    for (int frame = 0; frame < 2; ++frame) {   // each outermost node has the whole budget again
        rig.batch.Begin(0, 0, nullptr, 4, 0);
        chain.back()->Elements()[0]->Evaluate(&rig.batch, 0, nullptr);
        EXPECT_EQ(rig.batch.VertexCount(), 4u);   // the leaf was still reached
    }
}

TEST(ModelElement, ChildNodesFollowTheBoneOfTheirAttachmentInTheShownSkeleton) {
    CEwsEffect shown("shown", kEwsEffectKind);
    auto* skeleton = static_cast<CEwsSkeletonElement*>(shown.AddElement(kEwsSkeleton, "s", nullptr, 1));
    auto bone = std::make_unique<EwsBone>();
    bone->name = "Hand";
    SetTranslation(bone->world, 7, 8, 9);
    skeleton->bones.push_back(std::move(bone));
    CEwsEffect scene("scene", kEwsSceneKind);
    auto* parent = static_cast<CEwsModelElement*>(scene.AddElement(kEwsNode, "p", nullptr, 1));
    auto* onBone = static_cast<CEwsModelElement*>(scene.AddElement(kEwsNode, "c", nullptr, 1));
    auto* loose = static_cast<CEwsModelElement*>(scene.AddElement(kEwsNode, "d", nullptr, 1));
    for (CEwsModelElement* n : {parent, onBone, loose}) {
        n->effect = &shown;
        n->SetKey(0);
    }
    // The order of linking matters: "c" is visited before "d", and "d" finds no bone called Foot,
    // so it takes over the matrix chosen for "c".
    ASSERT_TRUE(scene.LinkChild("p", "c", "Hand"));
    ASSERT_TRUE(scene.LinkChild("p", "d", "Foot"));
    CMatrix4 root = kIdentityMatrix;
    SetTranslation(root, 100, 0, 0);
    parent->UpdateTree(0, &root);
    // The bone's world matrix replaces the node's instead of being multiplied with it: 7, not 107.
    EXPECT_EQ(onBone->worldMatrix._41, 7);
    EXPECT_EQ(loose->worldMatrix._41, 7);   // no bone of its name: the matrix the previous child left
    shown.RemoveElement("s");
    parent->UpdateTree(0, &root);
    EXPECT_EQ(onBone->worldMatrix._41, 100);   // without a skeleton every child takes the node's matrix
}

TEST(ModelElement, ANodeRebuildsItsMatrixRzRyRxAndCarriesItsScale) {
    CEwsEffect shown("shown", kEwsEffectKind);
    CEwsModelElement n("n", 1);
    n.effect = &shown;
    n.SetKey(0);
    n.KeyAt(0)->rotation[0] = kHalfPi;   // X applied last
    n.KeyAt(0)->rotation[1] = kHalfPi;
    n.KeyAt(0)->scale = 2;
    n.KeyAt(0)->position[1] = 50;
    n.UpdateTree(0, &kIdentityMatrix);
    const Vector3 p = AffinePoint(n.worldMatrix, {1, 0, 0});
    EXPECT_NEAR(p.x, 0, 1e-6);
    // The turn about y takes (1, 0, 0) to (0, 0, -1) and the turn about x takes that to (0, 1, 0),
    // so y is 50 + 1 = 51. With the scale of 2 in the matrix it would be 52: the world matrix
    // holds rotation and position alone.
    EXPECT_NEAR(p.y, 51, 1e-5);
    EXPECT_NEAR(p.z, 0, 1e-6);
}

TEST(ModelElement, TheVisibleByteComesFromTheEarlierKeyWhileInterpolating) {
    EffectRig rig(8, 8);
    CEwsEffect shown("shown", kEwsEffectKind);
    shown.AddElement(kEwsBillboard, "b", nullptr, 1)->SetKey(0);
    CEwsModelElement n("n", 5);
    n.effect = &shown;
    KeyPair(n, 0, 4);
    n.KeyAt(0)->visible = 0;
    n.UpdateTree(2, &kIdentityMatrix);
    n.Evaluate(&rig.batch, 0, nullptr);
    EXPECT_EQ(rig.batch.VertexCount(), 0u);
    // Frame 4 is itself a key and was left visible, so its own byte counts and the quad appears.
    n.UpdateTree(4, &kIdentityMatrix);
    n.Evaluate(&rig.batch, 0, nullptr);
    EXPECT_EQ(rig.batch.VertexCount(), 4u);
}

TEST(DummyElement, EvaluatesItsKeysAndNoChild) {
    EffectRig rig(8, 8);
    CEwsEffect effect("fx", kEwsEffectKind);
    CEwsElement* d = effect.AddElement(kEwsDummy, "d", nullptr, 2);
    effect.AddElement(kEwsBillboard, "b", nullptr, 1)->SetKey(0);
    d->SetKey(1);
    ASSERT_TRUE(effect.LinkChild("d", "b", ""));
    effect.UpdateRoots(&rig.batch, 1, &kIdentityMatrix);
    // The update at frame 1 lands on the key set there, which shows that the dummy was evaluated;
    // the empty batch shows that its linked billboard was not drawn.
    EXPECT_EQ(d->PreviousKey(), 1);
    EXPECT_EQ(rig.batch.VertexCount(), 0u);
}

}  // namespace
