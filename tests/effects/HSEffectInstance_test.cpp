/*
 * Tests one playing effect instance: where it stands, how it aims, when it ends, and what it
 * copies from its script. The first tests build tiny scripts by hand so that each frame number and
 * position can be worked out. The later ones load the sample scripts and play them into a small
 * raster target. A played frame goes in a fixed order: Update places the instance, Evaluate draws
 * its elements, and NextFrame steps on or finishes it. Tick count and random numbers are held
 * throughout those playbacks, so that two runs can be compared pixel by pixel.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "effects/CHSEffectInstance.h"
#include "effects/EffectRig.h"
#include "effects/ews/CEwsEffect.h"
#include "effects/ews/CEwsModelElement.h"
#include "effects/ews/CEwsParticleElement.h"
#include "effects/ews/CEwsResourcePool.h"
#include "effects/ews/CEwsScene.h"
#include "effects/ews/CEwsScript.h"
#include "effects/fx/CMemFile.h"
#include "effects/fx/CParticleSystem.h"
#include "gfx/MatrixUtil.h"
#include "support/MessageBoxes.h"
#include "tools/formats/EwsWriter.h"
#include "tools/sampledata/SampleEffects.h"

namespace {

constexpr float kPi = 3.14159265f;

// The script is read only if the byte image loaded, so false can mean that either step failed. The
// bytes are taken by value and moved, which lets a caller hand over a temporary.
bool LoadBytes(CEwsScript& script, CEwsResourcePool& pool, std::vector<uint8_t> bytes) {
    CMemFile image;
    return image.LoadFromMemory("test.ews", std::move(bytes)) && script.LoadImage(image, pool);
}

// The container owns the new node; the pointer returned is only for setting it up. The cast relies
// on kEwsNode making a CEwsModelElement. The effect shown may be null, as for a node that serves
// only as a child.
CEwsModelElement* AddNode(CEwsEffect& container, const std::string& name, uint32_t frames, CEwsEffect* shown) {
    auto* n = static_cast<CEwsModelElement*>(container.AddElement(kEwsNode, name, nullptr, frames));
    n->effect = shown;
    return n;
}

// A tile is 400 units wide and its centre lies 200 in, so tile (3, 5) gives x 3 * 400 + 200 =
// 1400, plus the offset of 0.5, and z 5 * 400 + 200 = 2200. Once the instance is no longer
// anchored, the owner's position replaces the tile centre, and the offset is still added.
TEST(HSEffectInstance, ATileAnchoredInstanceStandsOnItsTileCentreBelowTheGround) {
    CHSEffectInstance inst(0, 7, 3, 5);
    inst.InitFromTemplate(nullptr, 0);
    inst.offsetX = 0.5f;
    inst.Update(nullptr, 0, nullptr);
    EXPECT_EQ(inst.rootMatrix._41, 1400.5f);
    EXPECT_EQ(inst.rootMatrix._42, -520.0f);
    EXPECT_EQ(inst.rootMatrix._43, 2200.0f);
    inst.tileAnchored = 0;
    inst.ownerX = 50;
    inst.ownerZ = 60;
    inst.Update(nullptr, 0, nullptr);
    EXPECT_EQ(inst.rootMatrix._41, 50.5f);
    EXPECT_EQ(inst.rootMatrix._43, 60.0f);
}

struct AimCase {
    const char* name;
    int targetX, targetZ;
    float heading, distance;
};
// All cases start from tile (10, 10). The heading is the angle from +z toward +x, and the distance
// is in world units: 3 across and 4 ahead are 5 tiles, so 5 * 400 = 2000. The start tile itself
// must give 0 for both and no undefined angle.
const AimCase kAimCases[] = {
    {"three across and four ahead", 13, 14, 0.6435011f, 2000},
    {"straight behind is pi, not -pi", 10, 7, kPi, 1200},
    {"straight ahead is 0", 10, 12, 0, 800},
    {"to the left is -pi/2", 8, 10, -kPi / 2, 800},
    {"the start tile itself", 10, 10, 0, 0},
    {"behind and to the left", 7, 7, -3 * kPi / 4, 1697.0563f},
};

class InstanceAim : public ::testing::TestWithParam<AimCase> {};

// Aiming sets the heading at once, while the root matrix follows only at the next Update, which is
// why the matrix is checked last.
TEST_P(InstanceAim, SetTargetTurnsTheHeadingTowardTheTargetTile) {
    const AimCase& c = GetParam();
    CHSEffectInstance inst(0, 1, 10, 10);
    inst.SetTarget(c.targetX, c.targetZ);
    EXPECT_NEAR(inst.heading, c.heading, 1e-6);
    EXPECT_NEAR(inst.flightDistance, c.distance, 1e-3);
    EXPECT_EQ(inst.targetTileX, c.targetX);
    inst.Update(nullptr, 0, nullptr);
    EXPECT_NEAR(inst.rootMatrix._13, -std::sin(c.heading), 1e-6);   // +z turned toward the target
}

INSTANTIATE_TEST_SUITE_P(Cases, InstanceAim, ::testing::ValuesIn(kAimCases),
                         [](const auto& info) { return std::to_string(info.index); });

// Setting a target of one kind replaces the earlier id of that kind and leaves the other kind
// alone. An id not yet set reads -1.
TEST(HSEffectInstance, TargetIdsOfEachKindAreKeptApart) {
    CHSEffectInstance inst(0, 1, 0, 0);
    EXPECT_EQ(inst.targetMonsterId, -1);
    inst.SetTargetMonster(12);
    inst.SetTargetCharacter(34);
    inst.SetTargetMonster(56);
    EXPECT_EQ(inst.targetMonsterId, 56);
    EXPECT_EQ(inst.targetCharacterId, 34);
}

// A node flying from z 0 at frame 0 to z 1600 at frame 16: 100 units a frame.
struct Flight {
    Flight() {
        CEwsEffect* bolt = script.AddEffect("Bolt");
        CEwsScene* scene = script.AddScene("Scene1");
        CEwsModelElement* n = AddNode(*scene, "Fly", 17, bolt);
        // This flag is what makes the instance pick the node as its flight element; without it
        // flightElement stays -1.
        n->flightFlag = 1;
        n->KeyAt(0)->state = kEwsKeyFrame;
        // Frames 1 to 15 lie between two key frames, so their position is worked out from the keys
        // at 0 and 16 and need not be filled in here.
        for (uint32_t f = 1; f < 16; ++f) n->KeyAt(f)->state = kEwsKeyBetween;
        n->KeyAt(16)->state = kEwsKeyFrame;
        n->KeyAt(16)->position[2] = 1600;
    }
    CEwsScript script;
};

// The frame at whose update the instance finished, -1 when it ran 20 frames without.
int FinishingFrame(CHSEffectInstance& inst) {
    for (int i = 0; i < 20; ++i) {
        inst.Update(nullptr, 0, nullptr);
        if (inst.IsFinished()) return inst.frame;
        inst.NextFrame();
    }
    return -1;
}

// The target is 3 tiles ahead, 1200 units. At frame 12 the node is exactly at 1200, which doesn't
// count as past it; at frame 13 it is at 1300 and the flight ends.
TEST(HSEffectInstance, AFlyingNodeFinishesOnlyOnceStrictlyPastTheTarget) {
    Flight f;
    CHSEffectInstance inst(0, 1, 10, 10);
    inst.InitFromTemplate(&f.script, 0);
    ASSERT_EQ(inst.flightElement, 0);
    inst.SetTarget(10, 13);
    const int finishedAt = FinishingFrame(inst);
    EXPECT_EQ(finishedAt, 13);
}

TEST(HSEffectInstance, AFlightWithoutATargetEndsWhenTheNodeFirstLeavesTheStart) {
    Flight f;
    // Changed in the template before InitFromTemplate, because the instance works on its own copy
    // of the node. The node has already moved 100 units by frame 1, but the flight is judged only
    // from its start frame on, so the end comes at 4.
    static_cast<CEwsModelElement*>(f.script.FindEffect("Scene1")->Elements()[0].get())->flightStartFrame = 4;
    CHSEffectInstance inst(0, 1, 10, 10);
    inst.InitFromTemplate(&f.script, 0);
    const int finishedAt = FinishingFrame(inst);
    EXPECT_EQ(finishedAt, 4);
}

TEST(HSEffectInstance, OnlyTheScenesNodesAreCopiedWithAtMost300KeysEach) {
    CEwsScript script;
    CEwsEffect* shown = script.AddEffect("Shown");
    CEwsScene* scene = script.AddScene("Scene1");
    // A billboard placed straight in the scene, with a key at 399. It must not be copied, and its
    // key must not count toward the last frame.
    scene->AddElement(kEwsBillboard, "Stray", nullptr, 400)->SetKey(399);
    CEwsModelElement* shortNode = AddNode(*scene, "Short", 50, shown);
    // The short node fills all of its 50 frames, so that the copy's 300 frames show both sides of
    // the border: 49 keeps the template's state and 50 onward have none.
    for (uint32_t f = 0; f < 50; ++f) shortNode->KeyAt(f)->state = f == 0 ? kEwsKeyFrame : kEwsKeyAfterLast;
    shortNode->KeyAt(49)->subFrame = 9;
    shortNode->flightStartFrame = 3;
    shortNode->secondFrame = 4;
    CEwsModelElement* longNode = AddNode(*scene, "Long", 500, shown);
    // One key on either side of the 300-frame limit. The later one is dropped from the copy, which
    // leaves 120 as the last frame to play.
    longNode->SetKey(320);
    longNode->SetKey(120);
    CEwsModelElement* child = AddNode(*scene, "Child", 10, nullptr);
    ASSERT_TRUE(scene->LinkChild("Long", "Child", "Hand"));

    CHSEffectInstance inst(0, 1, 0, 0);
    inst.InitFromTemplate(&script, 0);
    ASSERT_EQ(inst.Elements().size(), 3u);
    EXPECT_EQ(inst.IndexOf("Stray"), -1);
    auto* copy = static_cast<CEwsModelElement*>(inst.FindElement("Short"));
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, shortNode);
    EXPECT_EQ(copy->FrameCount(), 300u);
    // The node is copied but the effect it shows is not: both nodes point to the same one, so the
    // script must outlive its instances.
    EXPECT_EQ(copy->effect, shown);
    EXPECT_EQ(copy->flightStartFrame, 3);
    EXPECT_EQ(copy->secondFrame, 4);
    EXPECT_EQ(copy->KeyAt(49)->subFrame, 9);
    EXPECT_EQ(copy->GetKeyState(49), kEwsKeyAfterLast);
    for (uint16_t f = 50; f < 300; ++f) ASSERT_EQ(copy->GetKeyState(f), kEwsKeyNone) << f;
    EXPECT_EQ(inst.lastFrame, 120);   // the long node's key at 320 is past the instance's frames
    CEwsElement* childCopy = inst.FindElement("Child");
    ASSERT_TRUE(childCopy);
    // The copied child hangs under the copied parent, not under the template's node. Otherwise the
    // instance would move with the template instead of with its own nodes.
    EXPECT_EQ(childCopy->Parent(), inst.FindElement("Long"));
    EXPECT_EQ(childCopy->AttachmentName(), "Hand");
    EXPECT_EQ(child->Parent(), longNode);   // the template keeps its own tree
    EXPECT_EQ(inst.flightElement, -1);
}

// A missing Scene1 is no error: the instance is merely empty, with a last frame of -1. It isn't
// finished yet at that point, and whoever runs it finds out at the first step, because any frame
// is past -1.
TEST(HSEffectInstance, WithoutScene1ItIsEmptyAndTheFirstFrameStepFinishesIt) {
    CEwsScript script;
    script.AddScene("Scene2");
    CHSEffectInstance inst(0, 1, 0, 0);
    inst.InitFromTemplate(&script, 0);
    EXPECT_TRUE(inst.Elements().empty());
    EXPECT_EQ(inst.lastFrame, -1);
    EXPECT_EQ(inst.frame, 0);
    EXPECT_FALSE(inst.IsFinished());
    inst.NextFrame();
    EXPECT_TRUE(inst.IsFinished());
    EXPECT_EQ(inst.frame, 0);
}

// The last key frame is itself played: with a key at 2, frames 0, 1 and 2 are shown and the third
// step finishes the instance and puts the frame back to 0. SetFrame follows the same limit, so 2
// still plays and 3 ends it.
TEST(HSEffectInstance, NextFramePlaysThroughTheLastKeyFrame) {
    CEwsScript script;
    CEwsEffect* shown = script.AddEffect("Shown");
    AddNode(*script.AddScene("Scene1"), "N", 10, shown)->SetKey(2);
    CHSEffectInstance inst(0, 1, 0, 0);
    inst.InitFromTemplate(&script, 0);
    ASSERT_EQ(inst.lastFrame, 2);
    inst.NextFrame();
    inst.NextFrame();
    EXPECT_FALSE(inst.IsFinished());
    EXPECT_EQ(inst.GetFrame(), 2);
    inst.NextFrame();
    EXPECT_TRUE(inst.IsFinished());
    EXPECT_EQ(inst.GetFrame(), 0);

    CHSEffectInstance later(0, 1, 0, 0);
    later.InitFromTemplate(&script, 0);
    later.SetFrame(2);
    EXPECT_FALSE(later.IsFinished());
    later.SetFrame(3);
    EXPECT_TRUE(later.IsFinished());
    CHSEffectInstance timed(0, 1, 0, 0);
    timed.InitFromTemplate(&script, 0);
    timed.AdvanceByTime(15);
    timed.AdvanceByTime(21);   // 6 ms since the last tick given
    EXPECT_EQ(timed.GetFrame(), 0);
    // 21 ms have gone by since the tick of the call before, which is enough for one step; the 6 ms
    // before that were not.
    timed.AdvanceByTime(42);
    EXPECT_EQ(timed.GetFrame(), 1);
    timed.SetHeading(1.5f);
    EXPECT_EQ(timed.heading, 1.5f);
}

// ---------------------------------------------------------------------------------------------
// The sample scripts, played frame by frame into a small target.
class SamplePlayback {
public:
    // Loads the script, lets the caller change it, and only then gives the pool a device and sets
    // up blending and camera. A script that fails to load is reported as a test failure, but the
    // constructor goes on.
    explicit SamplePlayback(const EwsFile& file, const std::function<void(CEwsScript&)>& change = {})
        : rig(64, 48) {
        EXPECT_TRUE(LoadBytes(script, pool, WriteEws(file)));
        if (change) change(script);
        pool.SetDevice(rig.device.get());
        Raster& d = *rig.device;
        // Elements are drawn blended and leave no depth behind, so one drawn early can't hide a
        // later one.
        d.SetRenderState(platform::raster::kRsZWriteEnable, 0);
        d.SetRenderState(platform::raster::kRsAlphaBlendEnable, 1);
        d.SetRenderState(platform::raster::kRsSrcBlend, platform::raster::kBlendSrcAlpha);
        d.SetRenderState(platform::raster::kRsDestBlend, platform::raster::kBlendInvSrcAlpha);
        d.SetTextureStageState(0, platform::raster::kTssColorOp, platform::raster::kTopModulate);
        d.SetTextureStageState(0, platform::raster::kTssAlphaOp, platform::raster::kTopModulate);
        // Effect space has x mirrored: the instance on tile (0, 0) stands at x -200 in it.
        const Vector3 eye{-200, -380, -150}, at{-200, -470, 250}, up{0, 1, 0};
        CMatrix4 view, projection;
        BuildViewMatrix(&view, &eye, &at, &up);
        // 0.75 is the target's height over its width, 48 / 64.
        BuildProjectionMatrix(&projection, kPi / 3, 0.75f, 10, 20000);
        rig.SetView(view);
        rig.SetProjection(projection);
    }

    // Every frame's pixels until the instance finishes.
    std::vector<std::vector<uint16_t>> Play(int targetZ) {
        CHSEffectInstance inst(0, 1, 0, 0);
        inst.InitFromTemplate(&script, 0);
        if (targetZ) inst.SetTarget(0, targetZ);
        std::vector<std::vector<uint16_t>> frames;
        for (int f = 0; f < 40 && !inst.IsFinished(); ++f) {
            clock.tick = 1000u + uint32_t(f) * 50u;
            rig.Clear(0);
            rig.device->BeginScene();
            inst.Update(&pool.Batch(), 0, &kIdentityMatrix);
            for (const auto& e : inst.Elements()) e->Evaluate(&pool.Batch(), 0, &kIdentityMatrix);
            rig.device->EndScene();
            frames.push_back(rig.Pixels());
            inst.NextFrame();
        }
        return frames;
    }

    HeldClock clock;   // held from the load on: scrolling textures start their clock there
    EffectRig rig;
    CEwsResourcePool pool;
    CEwsScript script;
};

// Counts pixels over all frames that differ from the black each frame was cleared to.
size_t LitPixels(const std::vector<std::vector<uint16_t>>& frames) {
    size_t n = 0;
    for (const auto& f : frames)
        for (uint16_t p : f) n += p != 0;
    return n;
}

// Removes every element of the kinds from the script's effects (scenes keep their nodes).
std::function<void(CEwsScript&)> Without(std::vector<uint32_t> kinds) {
    return [kinds](CEwsScript& script) {
        for (const auto& effect : script.Effects()) {
            if (effect->Kind() != kEwsEffectKind) continue;
            // The names are gathered first and removed afterwards, because removing an element
            // while walking the list would upset the loop.
            std::vector<std::string> names;
            for (const auto& e : effect->Elements())
                if (std::find(kinds.begin(), kinds.end(), e->Kind()) != kinds.end()) names.push_back(e->Name());
            for (const std::string& n : names) effect->RemoveElement(n);
        }
    };
}

// Gives the potion writer the shape of the other sample makers, a plain function without
// arguments, so that its address fits in SampleCase.
EwsFile LifePotion() { return MakePotionEws(PotionKind::kLife); }

// One element kind of one sample script. The target z is a tile number on the column of tile x 0,
// where the instance starts; 0 plays the effect without a target.
struct SampleCase {
    const char* name;
    EwsFile (*make)();
    int targetZ;
    uint32_t kind;
    bool shows;   // the kind's elements leave pixels of their own
};
const SampleCase kSampleCases[] = {
    {"caster: the skeleton carries the blade, the trail and the tip glow", MakeCasterEws, 0, kEwsSkeleton, true},
    {"caster: the blade mesh", MakeCasterEws, 0, kEwsMesh, true},
    {"caster: the trail behind the swinging tip", MakeCasterEws, 0, kEwsTrail, true},
    {"caster: the spark emitter", MakeCasterEws, 0, kEwsParticle, true},
    {"caster: the halo billboard on the tip", MakeCasterEws, 0, kEwsBillboard, true},
    {"caster: the dummy anchor draws nothing", MakeCasterEws, 0, kEwsDummy, false},
    {"flying: the bolt's core billboard", MakeFlyingEws, 6, kEwsBillboard, true},
    {"flying: the bolt's sparks", MakeFlyingEws, 6, kEwsParticle, true},
    {"hit: the burst billboard", MakeHitEws, 0, kEwsBillboard, true},
    {"hit: the debris", MakeHitEws, 0, kEwsParticle, true},
    {"glow: the pop emitter", MakeGlowEws, 0, kEwsParticle, true},
    {"glow: the alpha-blended shine", MakeGlowEws, 0, kEwsBillboard, true},
    {"potion: the rising column, a root of its effect", LifePotion, 0, kEwsBillboard, true},
    {"potion: the ribbon the turning node carries round", LifePotion, 0, kEwsTrail, true},
};

class SampleElementKinds : public ::testing::TestWithParam<SampleCase> {};

// The sample sparks fly at random over whatever lies under them, so the other kinds are
// looked for with the emitters taken out.
TEST_P(SampleElementKinds, EachElementKindLeavesItsOwnPixels) {
    // The script is played twice, once with the kind and once without it, and everything else is
    // equal: same ticks, same random seed, same camera. Any difference between the frames must
    // therefore come from the kind under test. For the dummy anchor the two runs must be
    // identical.
    const SampleCase& c = GetParam();
    MessageBoxes boxes;
    std::vector<uint32_t> hidden;
    if (c.kind != kEwsParticle) hidden.push_back(kEwsParticle);
    // This playback must be finished before the second is built. Both hold a HeldClock, and the
    // newer one takes over the process-wide tick and random hooks.
    SamplePlayback with(c.make(), Without(hidden));
    const auto shown = with.Play(c.targetZ);
    hidden.push_back(c.kind);
    SamplePlayback without(c.make(), Without(hidden));
    const auto rest = without.Play(c.targetZ);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown != rest, c.shows);
    if (c.shows) {
        EXPECT_GT(LitPixels(shown), 0u);
    }
    EXPECT_TRUE(boxes.Shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, SampleElementKinds, ::testing::ValuesIn(kSampleCases),
                         [](const auto& info) { return std::to_string(info.index); });

// The pool keeps the first script's texture of a name (the effect table's order): a name two sample
// scripts bring is one image, so that no script draws with another's.
TEST(SampleInstances, ATextureNameTheScriptsShareIsOneImage) {
    const std::pair<const char*, EwsFile> files[] = {
        {"caster", MakeCasterEws()}, {"flying", MakeFlyingEws()}, {"hit", MakeHitEws()}, {"glow", MakeGlowEws()},
        {"life potion", MakePotionEws(PotionKind::kLife)}, {"mp potion", MakePotionEws(PotionKind::kMp)},
        {"st potion", MakePotionEws(PotionKind::kSt)}};
    // Holds pointers into the files above, so the files must stay in place while the map is in
    // use. The first script to bring a name is kept, and each later one is compared with it by
    // image and play mode.
    std::map<std::string, std::pair<const char*, const EwsTextureFile*>> first;
    for (const auto& [script, file] : files)
        for (const EwsTextureFile& t : file.textures) {
            const auto [it, added] = first.insert({t.name, {script, &t}});
            if (added) continue;
            EXPECT_TRUE(t.image == it->second.second->image && t.playMode == it->second.second->playMode)
                << t.name << " of the " << script << " script differs from the " << it->second.first << " script's";
        }
}

TEST(SampleInstances, EveryScriptOfTheGameFolderPlaysToItsEnd) {
    MessageBoxes boxes;
    for (const auto& [path, bytes] : SampleEffectScripts()) {
        HeldClock clock;
        EffectRig rig(16, 12);
        CEwsResourcePool pool;
        CEwsScript script;
        ASSERT_TRUE(LoadBytes(script, pool, bytes)) << path;
        pool.SetDevice(rig.device.get());
        CHSEffectInstance inst(0, 1, 5, 5);
        inst.InitFromTemplate(&script, 0);
        // The target lies 6 tiles ahead, so that flying scripts have somewhere to arrive. Those
        // without a flight element run to their last key.
        inst.SetTarget(5, 11);
        ASSERT_GE(inst.lastFrame, 0) << path;
        int frames = 0;
        // An instance has no more than 300 frames, so a limit of 400 can't cut short a run that
        // would end by itself.
        for (; frames < 400 && !inst.IsFinished(); ++frames) {
            clock.tick += 50;
            inst.Update(&pool.Batch(), 0, nullptr);
            for (const auto& e : inst.Elements()) e->Evaluate(&pool.Batch(), 0, nullptr);
            inst.NextFrame();
        }
        EXPECT_TRUE(inst.IsFinished()) << path;
        // Frames 0 to lastFrame are each played once at most, which makes lastFrame + 1 turns; a
        // flight that arrives early needs fewer.
        EXPECT_LE(frames, inst.lastFrame + 1) << path;
    }
    EXPECT_TRUE(boxes.Shown().empty());
}

// Two instances of one script: each node has its own particle system, and the script's particle
// element holds none of them between draws.
TEST(SampleInstances, TwoInstancesOfOneScriptRunTheirOwnParticleSystems) {
    MessageBoxes boxes;
    HeldClock clock;
    EffectRig rig(16, 12);
    CEwsResourcePool pool;
    CEwsScript script;
    ASSERT_TRUE(LoadBytes(script, pool, WriteEws(MakeHitEws())));
    pool.SetDevice(rig.device.get());
    auto first = std::make_unique<CHSEffectInstance>(0, 1, 0, 0);
    auto second = std::make_unique<CHSEffectInstance>(0, 2, 3, 3);
    first->InitFromTemplate(&script, 0);
    second->InitFromTemplate(&script, 0);
    // Reads the particle system of the instance's first node. The lookup with at() throws if the
    // node was given none, so a script without an emitter there fails the test instead of going on
    // with a bad pointer.
    auto systemOf = [](CHSEffectInstance& inst) {
        auto& node = static_cast<CEwsModelElement&>(*inst.Elements()[0]);
        return node.particleAssignments.at(0).second;
    };
    CParticleSystem* a = systemOf(*first);
    CParticleSystem* b = systemOf(*second);
    ASSERT_NE(a, b);
    auto* debris = static_cast<CEwsParticleElement*>(script.FindEffect("Burst")->FindElement("Debris"));
    // Update comes first, since it sets the position from which the emitter sends its particles.
    // The shared element may borrow an instance's system only while it draws and must have let go
    // of it afterwards.
    auto draw = [&](CHSEffectInstance& inst) {
        inst.Update(&pool.Batch(), 0, nullptr);
        for (const auto& e : inst.Elements()) e->Evaluate(&pool.Batch(), 0, nullptr);
        EXPECT_EQ(debris->particleSystem, nullptr);
    };
    clock.tick = 1000;
    draw(*first);
    EXPECT_GT(a->LiveParticles(), 0);
    EXPECT_EQ(b->LiveParticles(), 0);
    // The emitter stands on the centre of its instance's tile: 200 for tile 0, and 3 * 400 + 200 =
    // 1400 for tile 3 below.
    EXPECT_EQ(a->emitterPosition[0], 200);
    clock.tick = 1050;
    first->NextFrame();
    draw(*second);
    EXPECT_EQ(b->emitterPosition[0], 1400);
    // The first instance goes while the second still plays. The second must go on emitting, which
    // it could not do if the two shared a system.
    first.reset();
    clock.tick = 1100;
    second->NextFrame();
    draw(*second);
    EXPECT_GT(b->LiveParticles(), 0);
}

}  // namespace
