/*
 * Checks the sample characters' animations and the label images through the loaded tables and the
 * resource cache. A kind's record gives a motion number for a style and a slot; these numbers
 * count from 1, so the lookups for animations and their records subtract 1. One frame's key
 * values, listed track after track, stand for a pose. Comparing such lists shows that motions
 * differ, or that one takes up where another ends.
 */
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

// The set gathers 6 kinds x 10 styles x 100 slots, 6000 lookups, and keeps a number shared by
// several slots once, so each animation is checked a single time.
TEST_F(SampleCharacterArt, EveryMotionTheKindsNameHasAnAnimationAsLongAsItsRecord) {
    std::set<uint16_t> named;
    for (int kind = 0; kind < 6; ++kind)
        for (int style = 0; style < 10; ++style)
            for (int slot = 0; slot < 100; ++slot) named.insert(TableMgr.GetChar(kind)->Motion(style, slot));
    // Number 0 would turn into index -1 in both lookups below, so it is ruled out first.
    ASSERT_FALSE(named.count(0));
    for (uint16_t m : named) {
        const CNxaAnim* anim = ResourceCache.GetCharAnim(int(m) - 1);
        ASSERT_NE(anim, nullptr) << "motion " << m;
        const AniRecord* ani = TableMgr.GetCharAni(int(m) - 1);
        ASSERT_NE(ani, nullptr) << "motion " << m;
        // Only too short an animation fails: one with more frames than the record's last frame
        // passes.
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
        // Two fifths of the way in, in whole frames: 24 frames give 48 / 5 = 9. Frame 0 would not
        // do, since the rest start begins in the idle's pose, as the next test checks.
        const uint32_t frame = anim->FrameCount() * 2 / 5;
        for (const NxaTrack& t : anim->Tracks())
            if (frame < t.keys.size()) pose.insert(pose.end(), {t.keys[frame].x, t.keys[frame].y, t.keys[frame].z});
        poses.push_back(pose);
    }
    // Eight poses make 28 pairs, each compared once and exactly. Two poses without any keys would
    // be equal and fail here too.
    for (size_t a = 0; a < poses.size(); ++a)
        for (size_t b = a + 1; b < poses.size(); ++b) EXPECT_NE(poses[a], poses[b]) << kSlots[a] << " and " << kSlots[b];
}

// Every key of a motion's frame, track after track.
std::vector<float> KeysAt(const CNxaAnim& a, uint32_t frame) {
    std::vector<float> keys;
    for (const NxaTrack& t : a.Tracks())
        if (frame < t.keys.size()) keys.insert(keys.end(), {t.keys[frame].x, t.keys[frame].y, t.keys[frame].z});
    return keys;
}

void ExpectSamePose(const std::vector<float>& a, const std::vector<float>& b, const char* what) {
    // The loop reads b by a's length, so the sizes must agree first. A failure here leaves only
    // this helper; the calling test goes on to its next comparison.
    ASSERT_EQ(a.size(), b.size()) << what;
    for (size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], 1e-4f) << what << ", key " << i;
}

// The rest start (slot 31) kneels down into the resting pose (its motion + 1), the rest end (+ 2)
// rises from it to where the idle starts: each motion takes up the pose the one before left, and
// resting the hips sit far below their standing height.
TEST_F(SampleCharacterArt, TheRestKneelsDownRestsAndRisesAgain) {
    const CharRecord* kind = TableMgr.GetChar(0);
    ASSERT_NE(kind, nullptr);
    const uint16_t restStart = kind->Motion(0, 31);
    auto motion = [](int number) { return ResourceCache.GetCharAnim(number - 1); };
    const CNxaAnim* idle = motion(kind->Motion(0, 1));
    const CNxaAnim* down = motion(restStart);
    const CNxaAnim* resting = motion(restStart + 1);
    const CNxaAnim* up = motion(restStart + 2);
    ASSERT_TRUE(idle && down && resting && up);
    // The last frame is taken as FrameCount() - 1 below, which needs at least one frame in each
    // motion.
    ASSERT_TRUE(idle->FrameCount() && down->FrameCount() && resting->FrameCount() && up->FrameCount());
    ExpectSamePose(KeysAt(*down, 0), KeysAt(*idle, 0), "kneeling down starts standing");
    ExpectSamePose(KeysAt(*down, down->FrameCount() - 1), KeysAt(*resting, 0), "kneeling down ends resting");
    ExpectSamePose(KeysAt(*up, 0), KeysAt(*resting, resting->FrameCount() - 1), "rising starts resting");
    ExpectSamePose(KeysAt(*up, up->FrameCount() - 1), KeysAt(*idle, 0), "rising ends standing");

    // Position keys are stored negated: the larger the key's z, the lower the hips.
    auto hipsDrop = [](const CNxaAnim& a, uint32_t frame) {
        const NxaNode* hips = a.FindNode("Hips");
        // A missing node or position track gives 0, and if that happens in both motions the
        // difference of 0 fails the check for more than 30.
        return hips && hips->positionTrack >= 0 ? a.Tracks()[size_t(hips->positionTrack)].keys[frame].z : 0.0f;
    };
    EXPECT_GT(hipsDrop(*resting, 0) - hipsDrop(*idle, 0), 30.0f) << "resting, the figure sits on its heels";
    EXPECT_GT(hipsDrop(*down, down->FrameCount() / 2), hipsDrop(*idle, 0)) << "half way down";
    EXPECT_LT(hipsDrop(*down, down->FrameCount() / 2), hipsDrop(*resting, 0)) << "half way down";
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_F(SampleCharacterArt, TheLabelSheetsHoldBarAndMarksWhereTheyAreCut) {
    for (int image : {5, 2}) {
        Surface* s = ResourceCache.GetGameMenuImage(image);
        ASSERT_NE(s, nullptr) << image;
        // The size is checked before any pixel is read: the spots below reach x = 600 and y = 213.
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
