#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "data/AniRecord.h"
#include "data/CResourceCache.h"
#include "data/CTableMgr.h"
#include "data/CharRecord.h"
#include "data/ResourcePaths.h"
#include "gfx/CNxaAnim.h"
#include "tools/sampledata/SampleModels.h"
#include "world/SampleArt.h"

namespace {

using SampleCharacterArt = SampleArt;

TEST_F(SampleCharacterArt, EveryMotionTheKindsNameHasAnAnimationAsLongAsItsRecord) {
    std::set<uint16_t> named;
    for (int kind = 0; kind < 6; ++kind)
        for (int style = 0; style < 10; ++style)
            for (int slot = 0; slot < 100; ++slot) named.insert(TableMgr.GetChar(kind)->Motion(style, slot));
    ASSERT_FALSE(named.count(0));
    for (uint16_t m : named) {
        const CNxaAnim* anim = ResourceCache.GetCharAnim(int(m) - 1);
        ASSERT_NE(anim, nullptr) << "motion " << m;
        const AniRecord* ani = TableMgr.GetCharAni(int(m) - 1);
        ASSERT_NE(ani, nullptr) << "motion " << m;
        EXPECT_GE(anim->FrameCount(), ani->lastFrame) << "motion " << m;
    }
    EXPECT_TRUE(boxes.empty());
}

// At mid-motion the rotation keys of idle, walk, run, attack, hit, dying, rest and gesture differ.
TEST_F(SampleCharacterArt, TheMotionKindsLookDifferent) {
    const uint16_t kSlots[] = {1, 4, 5, 7, 6, 8, 31, 33};
    std::vector<std::vector<float>> poses;
    for (uint16_t slot : kSlots) {
        const CNxaAnim* anim = ResourceCache.GetCharAnim(int(TableMgr.GetChar(0)->Motion(0, slot)) - 1);
        ASSERT_NE(anim, nullptr) << slot;
        std::vector<float> pose;
        const uint32_t frame = anim->FrameCount() * 2 / 5;
        for (const NxaTrack& t : anim->Tracks())
            if (frame < t.keys.size()) pose.insert(pose.end(), {t.keys[frame].x, t.keys[frame].y, t.keys[frame].z});
        poses.push_back(pose);
    }
    for (size_t a = 0; a < poses.size(); ++a)
        for (size_t b = a + 1; b < poses.size(); ++b) EXPECT_NE(poses[a], poses[b]) << kSlots[a] << " and " << kSlots[b];
}

TEST_F(SampleCharacterArt, TheLabelSheetsHoldBarAndMarksWhereTheyAreCut) {
    for (int image : {5, 2}) {
        Surface* s = ResourceCache.GetGameMenuImage(image);
        ASSERT_NE(s, nullptr) << image;
        ASSERT_GE(s->Width(), 615) << image;
        ASSERT_GE(s->Height(), 217) << image;
        struct Spot { const char* name; int x, y; };
        const Spot kSpots[] = {{"bar frame", 572, 210}, {"bar track", 590, 213}, {"bar fill", 600, 91},
                               {"mark 1 and 3", 335, 31}, {"mark 2", 295, 31}, {"mark 4 and 6", 335, 83},
                               {"mark 5", 295, 83}};
        for (const Spot& p : kSpots) EXPECT_NE(Px(s, p.x, p.y), 0u) << image << ": " << p.name;
        EXPECT_EQ(Px(s, 560, 150), 0u) << image << ": the rest is transparent";
    }
}

}  // namespace
