/*
 * Checks the ribbon that trails behind a weapon: how its colours fade, how its indices run, how it
 * moves as the bone matrix is sampled, and how a mesh chooses the bone it hangs on. The ribbon is
 * a row of vertex pairs, pair k being vertices 2k and 2k + 1, with the blade tip first and the
 * bone position second. The newest pair is pair 0.
 */
#include <gtest/gtest.h>

#include "gfx/CNxdMesh.h"
#include "gfx/CWeaponTrail.h"
#include "support/ScratchDir.h"
#include "tools/formats/NxdWriter.h"
#include "tools/sampledata/SampleModels.h"

namespace {

uint32_t Green(const LitVertex& v) { return (v.diffuse >> 8) & 0xFF; }

TEST(WeaponTrail, SampledPairsFadeBySevenTenths) {
    CWeaponTrail trail;
    trail.Init(10, 0x008500, 0x000000, 1, 500);
    trail.Sample();
    // 0x85 is 133, and pair k holds 133 x 0.7^k with the fraction cut: 93.1, 65.2, 45.6, 31.9,
    // 22.4. The power is taken before cutting; scaling the cut values step by step would end at 21
    // instead of 22.
    const uint32_t kGreens[] = {133, 93, 65, 45, 31, 22};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(Green(trail.Vertices()[2 * k]), kGreens[k]) << "pair " << k;
        EXPECT_EQ(trail.Vertices()[2 * k + 1].diffuse, trail.Vertices()[2 * k].diffuse);
        EXPECT_EQ(trail.Vertices()[2 * k].diffuse >> 24, 128u);
        EXPECT_EQ(trail.Vertices()[2 * k].diffuse & 0xFF00FF, 0u);
    }
}

TEST(WeaponTrail, ColourGradientRunsFromStartToEnd) {
    CWeaponTrail trail;
    trail.Init(4, 0x00FF00, 0x000000, 1, 10);
    trail.SetColor(0x906030, 0x000000);
    // Four pairs have three steps between them, so each step takes a third off: 0x90 falls by
    // 0x30, 0x60 by 0x20 and 0x30 by 0x10. The alpha stays 0x80 throughout.
    const uint32_t kColors[] = {0x80906030, 0x80604020, 0x80302010, 0x80000000};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(trail.Vertices()[2 * k].diffuse, kColors[k]) << k;
    CWeaponTrail single;
    single.Init(1, 0x102030, 0x000000, 1, 10);   // one pair: no step to divide by
    single.SetColor(0x102030, 0xFFFFFF);
    EXPECT_EQ(single.Vertices()[0].diffuse, 0x80102030u);
}

TEST(WeaponTrail, IndicesShowTheRibbonFromBothSides) {
    CWeaponTrail trail;
    trail.Init(3, 0, 0, 1, 10);
    // The second six swap the two vertices of each pair, which turns the winding round.
    const std::vector<uint16_t> kIndices = {0, 1, 2, 3, 4, 5, 1, 0, 3, 2, 5, 4};
    EXPECT_EQ(trail.Indices(), kIndices);
}

TEST(WeaponTrail, SamplesShiftBackAndTheTipFollowsTheBlade) {
    CWeaponTrail trail;
    trail.Init(3, 0x008500, 0, 1, 100);
    CMatrix4 m = kIdentityMatrix;
    SetTranslation(m, 1, 2, 3);
    trail.Reset(m);
    EXPECT_EQ(trail.Vertices()[0].y, 2 - 100.0f);   // blade (0, -1, 0)
    SetTranslation(m, 50, 60, 70);
    trail.SetBoneMatrix(m);
    trail.Sample();
    // The odd vertex sits on the bone itself; the even one lies 100 further along the blade.
    EXPECT_EQ(trail.Vertices()[1].x, 50);
    EXPECT_EQ(trail.Vertices()[0].y, 60 - 100.0f);
    EXPECT_EQ(trail.Vertices()[3].x, 1);            // the reset pair moved back one place
}

TEST(WeaponTrail, MeshTrailAttachesOnlyToTheThreeRightArmChannels) {
    ScratchDir dir;
    dir.Write("body.nxd", WriteNxd(MakeFigureNxd(5, 1)));
    CNxdMesh plain;
    ASSERT_TRUE(plain.Load("body.nxd", false));
    plain.SetTrailStyle(10, 2, 9);   // no trail: nothing happens
    plain.SetTrailVisible(true);
    EXPECT_EQ(plain.Trail(), nullptr);
    EXPECT_FALSE(plain.TrailVisible());

    CNxdMesh body;
    ASSERT_TRUE(body.Load("body.nxd", true));
    EXPECT_EQ(body.TrailBone(), 4);   // channel 9 at load: RightWeapon
    struct Row { const char* name; int channel; int bone; };
    // The rows run in order on one mesh, so a row that changes nothing expects the bone left by
    // the row before it.
    const Row kRows[] = {
        {"channel 11 takes RightElbow", 11, 3},
        {"channel 4 changes nothing", 4, 3},
        {"channel 10 takes RightShoulder", 10, 2},
        {"channel 13 changes nothing", 13, 2},
        {"channel 9 takes RightWeapon", 9, 4},
    };
    for (const Row& r : kRows) {
        body.AttachTrail(r.channel);
        EXPECT_EQ(body.TrailBone(), r.bone) << r.name;
    }
    body.SetTrailStyle(250, 2, 9);
    EXPECT_EQ(body.Trail()->Length(), 250.0f);
    EXPECT_EQ(body.Trail()->BladeDirection().x, 1.0f);
}

}  // namespace
