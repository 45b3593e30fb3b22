#pragma once
// Small well-formed models built from boxes, shared by the tests, the benchmark and the sample data.
#include "tools/lib/NxaWriter.h"
#include "tools/lib/NxdWriter.h"

// The bones of the sample folder's character bodies, which its character motions key.
constexpr int kSampleBodyBones = 12;

// A figure of `boneCount` bones (Hips, Spine, RightShoulder, RightElbow, RightWeapon, then the left
// side and numbered bones), each bone `step` units above its parent along the file's z (the client's height), carrying `boxesPerBone`
// boxes of half size `half`; one material "body" over all faces. 36 corners a box.
NxdFile MakeFigureNxd(int boneCount, int boxesPerBone, float half = 4.0f, float step = 20.0f);

// A ground item's model: two boxes of half size `half` side by side on the ground, half a tile along
// the world's x and z from its origin. The client lays an item at the corner of its tile and puts
// its label, its glow and its picking on the tile's centre; the model lies there with them.
NxdFile MakeGroundItemNxd(float half);

// A blade of two bones ("Grip", "Tip" 40 units along z) with one box each.
NxdFile MakeBladeNxd();

// An animation of `frames` frames swinging every named bone about z by `swing` radians over the
// motion; order code 1, positions keyed at the bind offsets of MakeFigureNxd.
NxaFile MakeSwingNxa(const std::vector<std::string>& boneNames, uint32_t frames, float swing, float step = 20.0f);

// What the sample's character motions show, each told apart at a glance.
enum class SampleMotion { kIdle, kWalk, kRun, kAttack, kHit, kDying, kRest, kGesture };

// The sample char_ani.tbl holds kSampleCharMotions motions; motion number n shows SampleCharMotion(n - 1).
constexpr int kSampleCharMotions = 24;
SampleMotion SampleCharMotion(int index);
uint32_t SampleMotionFrames(SampleMotion motion);
// The 1-based motion the sample kinds play for a motion slot 0..99 (every weapon style alike).
uint16_t SampleMotionOfSlot(int slot);

// What the sample monsters and npcs show in each of their motion slots: mob.tbl slots 2..11, npc.tbl
// slots 1..4. Each kind has motions of its own (its figure's size differs).
SampleMotion SampleMobSlotMotion(int slot);
SampleMotion SampleNpcSlotMotion(int slot);
constexpr int kSampleMobMotionsPerKind = 10, kSampleNpcMotionsPerKind = 4;

// A motion of MakeFigureNxd's figure: idle sways, a walk leans to and fro, a run twice as far and
// twice as often, an attack swings the arm bones, a hit jerks back, dying falls flat and stays, rest
// sits bent, a gesture turns about the vertical.
NxaFile MakeMotionNxa(const std::vector<std::string>& boneNames, SampleMotion motion, float step = 20.0f);

// The bone names MakeFigureNxd gives, in array order.
std::vector<std::string> FigureBoneNames(int boneCount);
