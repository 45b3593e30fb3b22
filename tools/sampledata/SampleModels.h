#pragma once
// Small well-formed models built from boxes for the tests and the benchmarks, and the motions the
// sample tables name.
#include "tools/formats/NxaWriter.h"
#include "tools/formats/NxdWriter.h"

// A figure of `boneCount` bones (Hips, Spine, RightShoulder, RightElbow, RightWeapon, then the left
// side and numbered bones), each bone `step` units above its parent along the file's z (the client's height), carrying `boxesPerBone`
// boxes of half size `half`; one material "body" over all faces. 36 corners a box.
NxdFile MakeFigureNxd(int boneCount, int boxesPerBone, float half = 4.0f, float step = 20.0f);

// A blade of two bones ("Grip", "Tip" 40 units along z) with one box each.
NxdFile MakeBladeNxd();

// An animation of `frames` frames swinging every named bone about z by `swing` radians over the
// motion; order code 1, positions keyed at the bind offsets of MakeFigureNxd.
NxaFile MakeSwingNxa(const std::vector<std::string>& boneNames, uint32_t frames, float swing, float step = 20.0f);

// What the sample's character motions show, each told apart at a glance: the rest start kneels down
// into the resting pose, the rest end rises from it.
enum class SampleMotion { kIdle, kWalk, kRun, kAttack, kHit, kDying, kRestStart, kRest, kRestEnd, kGesture };

// The sample char_ani.tbl holds kSampleCharMotions motions; motion number n shows SampleCharMotion(n - 1).
constexpr int kSampleCharMotions = 24;
SampleMotion SampleCharMotion(int index);
uint32_t SampleMotionFrames(SampleMotion motion);
// The 1-based motion the sample kinds play for a motion slot 0..99 (every weapon style alike).
uint16_t SampleMotionOfSlot(int slot);

// What the sample monsters and npcs show in each of their motion slots: mob.tbl slots 2..11, npc.tbl
// slots 1..4. Each kind has motions of its own (its figure differs).
SampleMotion SampleMobSlotMotion(int slot);
SampleMotion SampleNpcSlotMotion(int slot);
constexpr int kSampleMobMotionsPerKind = 10, kSampleNpcMotionsPerKind = 4;

// The bone names MakeFigureNxd gives, in array order.
std::vector<std::string> FigureBoneNames(int boneCount);
