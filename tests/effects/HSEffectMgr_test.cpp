// The effect front end and its engine over the sample scripts: slots, owners, auras, the frame
// clock, the mirrored camera and the hit report.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "effects/CEffectWorld.h"
#include "effects/CHSEffectEngine.h"
#include "effects/CHSEffectInstance.h"
#include "effects/EffectRig.h"
#include "effects/HSEffectMgr.h"
#include "effects/ews/CEwsModelElement.h"
#include "effects/ews/CEwsResourcePool.h"
#include "effects/fx/CFxCamera.h"
#include "gfx/CCamera.h"
#include "gfx/MatrixUtil.h"
#include "net/CNetClient.h"
#include "platform/FrameTime.h"
#include "support/MessageBoxes.h"
#include "support/ScratchDir.h"
#include "tools/sampledata/SampleEffects.h"

namespace {

// The first number of the flying range stands for all of it in these tests, where a flight element
// is needed; number 7 serves as an effect that has none.
constexpr int kFlying = 16;      // effect numbers 16..24 fly in the sample scripts
constexpr int kCaster = 7;
constexpr uint16_t kPlayer = 0x0101;

// Stands in for the game world: the effects ask it where the player, monsters and characters are,
// and the tests change its maps to move, kill or remove them between updates.
class TestWorld : public CEffectWorld {
public:
    uint16_t LocalPlayerId() override { return kPlayer; }
    bool LocalPlayerPosition(Vector3& at) override {
        at = player;
        return true;
    }
    bool FindMonster(uint16_t id, EffectActor& out) override { return Find(monsters, id, out); }
    bool FindCharacter(uint16_t id, EffectActor& out) override { return Find(characters, id, out); }

    Vector3 player{100, 50, 200};
    std::map<uint16_t, EffectActor> monsters, characters;

private:
    // Searches without adding, so that asking for an unknown id doesn't create an actor. On false
    // the caller's actor is left as it was.
    static bool Find(const std::map<uint16_t, EffectActor>& m, uint16_t id, EffectActor& out) {
        auto it = m.find(id);
        if (it == m.end()) return false;
        out = it->second;
        return true;
    }
};

// The sample scripts in a scratch game folder, a small device, and a front end over them.
class EffectMgrTest : public ::testing::Test {
protected:
    // The scripts are written before Init because that is where they are read. The accumulator is
    // a global and would otherwise carry time over from an earlier test. Each outgoing frame is
    // copied into the sent list, as the sink is given only a pointer and a length.
    void SetUp() override {
        for (const auto& [path, bytes] : SampleEffectScripts()) dir.Write(path, bytes);
        ASSERT_EQ(mgr.Init(), 1);
        mgr.SetWorld(&world);
        NetClient.SetOutgoingSink([this](const uint8_t* f, size_t n) { sent.emplace_back(f, f + n); });
        EffectFrameAccumulator = 0;
    }
    // The sink captures the fixture and the client is global, so it must be taken off before the
    // fixture goes.
    void TearDown() override { NetClient.SetOutgoingSink({}); }
    CHSEffectEngine& Engine() { return *mgr.Engine(); }
    int Slot(const CHSEffectInstance* i) { return Engine().FindSlot(i); }

    ScratchDir dir;
    MessageBoxes boxes;
    // Declared before the front end, as is the world, so that the device exists when effects are
    // started and is still there when the front end is destroyed.
    EffectRig rig{32, 32};
    TestWorld world;
    HSEffectMgr mgr;
    std::vector<std::vector<uint8_t>> sent;
};

struct StartCase {
    const char* name;
    int number;
    uint16_t owner;
    int tileX, tileZ;
    bool made;
};
// Effect numbers run from 1 to 37, the number of scripts, and number n plays the script at index n
// - 1. Owner 0 and tile coordinate 0 both mean "none", so nothing is started for them.
const StartCase kStarts[] = {
    {"number 0 is none", 0, 5, 3, 3, false},
    {"a negative number is none", -1, 5, 3, 3, false},
    {"past the table", 38, 5, 3, 3, false},
    {"owner 0 is none", 1, 0, 3, 3, false},
    {"tile x 0 is refused", 1, 5, 0, 3, false},
    {"tile z 0 is refused", 1, 5, 3, 0, false},
    {"the first script", 1, 5, 3, 3, true},
    {"the last script", 37, 5, 3, 3, true},
};

TEST_F(EffectMgrTest, StartEffectChecksItsArguments) {
    for (const StartCase& c : kStarts) EXPECT_EQ(mgr.StartEffect(c.number, c.owner, 0, c.tileX, c.tileZ) != nullptr, c.made) << c.name;
}

TEST_F(EffectMgrTest, ScriptsKeepTheirTablePlaceWhenOneFails) {
    HSEffectMgr other;
    // The file is spoiled after the fixture's own front end has read the good one, so a second
    // front end is needed to see the failure. The bad script keeps an empty place in the table; if
    // it were left out, each later number would play the wrong effect.
    dir.Write("save2/HighSkill/SecondEffect/ef_0jn_at_bx_sg04.ews", std::string("not a script"));
    ASSERT_EQ(other.Init(), 1);
    EXPECT_EQ(other.Engine()->ScriptCount(), 37u);
    CHSEffectInstance* broken = other.StartEffect(1, 9, 0, 2, 2);
    ASSERT_TRUE(broken) << "a failed script gives an empty instance";
    EXPECT_TRUE(broken->Elements().empty());
    CHSEffectInstance* next = other.StartEffect(2, 9, 0, 2, 2);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->scriptIndex, 1);
    EXPECT_FALSE(next->Elements().empty()) << "the second file still plays script 2";
    other.Engine()->AdvanceFrames();
    EXPECT_TRUE(broken->IsFinished()) << "the empty instance ends at its first step";
}

// Owners 1 to 500 fill the slots. The refusal must come before anything is added, so the element
// list keeps its length and owner 900 is not found.
TEST_F(EffectMgrTest, FiveHundredSlotsAndTheFiveHundredFirstIsRefused) {
    for (int i = 0; i < CHSEffectEngine::kSlotCount; ++i) ASSERT_TRUE(mgr.StartEffect(25, uint16_t(i + 1), 0, 1, 1)) << i;
    const size_t elements = Engine().ElementList().size();
    EXPECT_EQ(mgr.StartEffect(25, 900, 0, 1, 1), nullptr);
    EXPECT_EQ(Engine().ElementList().size(), elements) << "a refused instance adds nothing";
    EXPECT_EQ(Engine().FindSlotByOwner(900), -1);
}

// The element list is the instances' elements in slot order, and within an instance in its own
// order. Removing slot 3 must take out just that stretch and leave the order of the rest. A free
// slot and a slot number past the end are both answered with false.
TEST_F(EffectMgrTest, TheElementListFollowsSlotOrderAfterARemoval) {
    std::vector<CHSEffectInstance*> made;
    for (int n : {25, kCaster, 33, 35, 25}) made.push_back(mgr.StartEffect(n, 4, 0, 1, 1));
    ASSERT_TRUE(Engine().RemoveInstance(3));
    EXPECT_FALSE(Engine().RemoveInstance(3)) << "a free slot";
    EXPECT_FALSE(Engine().RemoveInstance(500));
    std::vector<CEwsElement*> expected;
    for (int s : {0, 1, 2, 4})
        for (const auto& e : made[size_t(s)]->Elements()) expected.push_back(e.get());
    EXPECT_EQ(Engine().ElementList(), expected);
}

// Stopping one effect of an owner takes the one in the lowest slot and leaves later ones running
// in theirs, while StopOwnerEffects takes all that remain. Slots don't move up when one is freed:
// the second effect is still in slot 2.
TEST_F(EffectMgrTest, StopEffectRemovesTheLowestSlotOfTheOwner) {
    CHSEffectInstance* a = mgr.StartEffect(25, 7, 0, 1, 1);
    CHSEffectInstance* other = mgr.StartEffect(25, 8, 0, 1, 1);
    CHSEffectInstance* b = mgr.StartEffect(26, 7, 0, 1, 1);
    mgr.StopEffect(7);
    EXPECT_EQ(Slot(a), -1);
    EXPECT_EQ(Slot(b), 2) << "the owner's later effect keeps running";
    EXPECT_EQ(Slot(other), 1);
    mgr.StartEffect(27, 7, 0, 1, 1);
    mgr.StopOwnerEffects(7);
    EXPECT_EQ(Engine().FindSlotByOwner(7), -1);
    EXPECT_EQ(Slot(other), 1);
}

TEST_F(EffectMgrTest, TheItemGlowRestartsInItsSlotAndOthersAreRemoved) {
    CHSEffectInstance* hit = mgr.StartEffect(25, 3, 0, 1, 1);
    CHSEffectInstance* glow = mgr.StartEffect(HSEffectMgr::kItemGlow, 3, 0, 1, 1);
    // Both instances are marked finished by hand, so that one Update shows the two outcomes next
    // to each other: the hit leaves its slot, and the glow starts again at frame 0 in the same
    // slot.
    hit->finished = 1;
    glow->finished = 1;
    glow->frame = 40;
    mgr.Update();
    EXPECT_EQ(Slot(hit), -1);
    EXPECT_EQ(Slot(glow), 1);
    EXPECT_FALSE(glow->IsFinished());
    EXPECT_EQ(glow->frame, 0);
}

// Glows are started with an item's number as owner, which may equal a character's id. Calls that
// work by owner must therefore pass over glows, and a glow is stopped by its pointer because two
// items may share a number.
TEST_F(EffectMgrTest, ItemGlowsShareTheOwnerSpaceWithoutBeingTheOwnersEffects) {
    CHSEffectInstance* glow = mgr.StartEffect(HSEffectMgr::kItemGlow, 12, 0, 1, 1);
    CHSEffectInstance* cast = mgr.StartEffect(kFlying, 12, 0, 1, 1);
    EXPECT_EQ(mgr.SetEffectTarget(12, 5, 5), cast) << "a character with the item's number aims its own effect";
    mgr.StopOwnerEffects(12);   // the character starts along a new path
    EXPECT_EQ(Slot(glow), 0) << "the glow on the ground stays";
    CHSEffectInstance* glow2 = mgr.StartEffect(HSEffectMgr::kItemGlow, 12, 0, 2, 2);
    mgr.StopInstance(glow2);   // the second item leaves the ground
    EXPECT_EQ(Slot(glow), 0) << "the first item's glow is not the one stopped";
    EXPECT_EQ(Slot(glow2), -1);
}

struct ClockCase {
    const char* name;
    float frameSeconds;
    std::vector<int> frames;   // the instance's frame after each draw
};
// A step is due once more than 0.05 s has gathered, and the gathered time is then dropped, not
// carried over. At 0.05 s a frame the first draw isn't enough, the second reaches 0.10 and steps,
// and the third starts from 0 again, giving 0, 1, 1, 2. Carrying the rest over would step at the
// third draw as well.
const ClockCase kClocks[] = {
    {"0.02 s: every third frame", 0.02f, {0, 0, 1, 1, 1, 2}},
    {"0.03 s: every second frame", 0.03f, {0, 1, 1, 2}},
    {"0.2 s: one step a frame, not four", 0.2f, {1, 2, 3}},
    {"exactly 0.05 s is not more than a step", 0.05f, {0, 1, 1, 2}},
};

TEST_F(EffectMgrTest, EffectsStepOnceWhenMoreThanAStepHasGathered) {
    for (const ClockCase& c : kClocks) {
        // Each case starts from no gathered time and with a new instance; the one before is
        // stopped at the end of its turn.
        EffectFrameAccumulator = 0;
        CHSEffectInstance* i = mgr.StartEffect(kCaster, 40, 0, 1, 1);
        ASSERT_TRUE(i);
        FrameSeconds = c.frameSeconds;
        std::vector<int> seen;
        for (size_t k = 0; k < c.frames.size(); ++k) {
            mgr.Draw();
            seen.push_back(i->frame);
        }
        EXPECT_EQ(seen, c.frames) << c.name;
        mgr.StopEffect(40);
    }
    // The frame time is global, so it is put back for the tests that follow.
    platform::frametime::ResetFrameTimeForTests();
}

// The effects use a right-handed space with z negated, so the player at z 200 becomes a target at
// z -200. The eye follows from the camera's angles: 3000 * sin 30 = 1500 up and 3000 * cos 30 =
// 2598.08 along z, negated as well.
TEST_F(EffectMgrTest, TheCameraIsHandedOverMirrored) {
    Camera.yaw = 90;
    Camera.pitch = 30;
    Camera.distance = 3000;
    mgr.Update();
    const CFxCamera& camera = *Engine().Pool().GetCamera();
    EXPECT_NEAR(camera.eye.x, 0.0f, 0.05f);
    EXPECT_NEAR(camera.eye.y, 1500.0f, 0.05f);
    EXPECT_NEAR(camera.eye.z, -2598.08f, 0.05f);
    EXPECT_FLOAT_EQ(camera.target.x, 100);
    EXPECT_FLOAT_EQ(camera.target.y, 50);
    EXPECT_FLOAT_EQ(camera.target.z, -200);

    mgr.Draw();
    const CMatrix4& p = Engine().Projection();
    // 3.7320508 is the cotangent of 15 degrees, so the view is 30 degrees high. The width term is
    // that times 0.75, and its minus sign mirrors x to make up for the negated z. The depth terms
    // belong to a near plane at 2000 and a far plane at 200000, and -1 in _34 marks a right-handed
    // projection.
    EXPECT_NEAR(p._11, -2.7990381f, 1e-5f);
    EXPECT_NEAR(p._22, 3.7320508f, 1e-5f);
    EXPECT_NEAR(p._33, -1.0101010f, 1e-5f);
    EXPECT_FLOAT_EQ(p._34, -1.0f);
    EXPECT_NEAR(p._43, -2020.2020f, 1e-2f);
    // The pass leaves the game's transforms and the depth writes as they were.
    platform::raster::Matrix m;
    rig.device->GetTransform(platform::raster::kTransformProjection, &m);
    // The rig never set a projection, so the 1 of the identity shows that the effect projection
    // was taken off the device again.
    EXPECT_EQ(m.m[0][0], 1.0f);
    EXPECT_EQ(rig.State(platform::raster::kRsZWriteEnable), 1u);
    // The rig turned culling off when it was made, so this value was set after that, by the front
    // end or its engine.
    EXPECT_EQ(rig.State(platform::raster::kRsCullMode), uint32_t(platform::raster::kCullCCW));
}

// From an eye at z 10 looking at the origin, the point (1, 2, 0) comes out at depth -10. Two cases
// have no view matrix and must return false: an up vector along the line of sight, and an eye on
// the target itself.
TEST(EffectMatrices, RightHandedLookAtAndPerspective) {
    CMatrix4 v;
    const Vector3 eye{0, 0, 10}, at{0, 0, 0}, up{0, 1, 0};
    ASSERT_TRUE(BuildViewMatrixRH(&v, &eye, &at, &up));
    Vector3 p;
    const Vector3 ahead{1, 2, 0};
    ASSERT_TRUE(TransformPoint(&p, &ahead, &v));
    EXPECT_FLOAT_EQ(p.x, 1);
    EXPECT_FLOAT_EQ(p.y, 2);
    EXPECT_FLOAT_EQ(p.z, -10) << "in front of a right-handed camera is negative z";
    const Vector3 straightUp{0, 1, 0}, above{0, 10, 0};
    EXPECT_FALSE(BuildViewMatrixRH(&v, &above, &at, &straightUp)) << "up along the line of sight";
    EXPECT_FALSE(BuildViewMatrixRH(&v, &at, &at, &up));
}

// Depth keys sort far elements first; equal keys keep their order.
TEST_F(EffectMgrTest, ElementsAreDrawnFarToNear) {
    Camera.yaw = 90;
    Camera.pitch = 0;
    Camera.distance = 3000;
    world.player = {0, 0, 0};
    std::vector<CHSEffectInstance*> made;
    // The tiles are started in an order that is sorted neither way, with 9 twice to give equal
    // depths, so the list can come out in order only by being sorted.
    for (int z : {2, 9, 5, 9}) made.push_back(mgr.StartEffect(25, 3, 0, 1, z));
    mgr.Update();
    mgr.Draw();
    const auto& list = Engine().ElementList();
    for (size_t k = 1; k < list.size(); ++k)
        EXPECT_GE(static_cast<CEwsModelElement*>(list[k - 1])->depth, static_cast<CEwsModelElement*>(list[k])->depth) << k;
}

// ---------------------------------------------------------------------------------------------
// The hit report.
// ---------------------------------------------------------------------------------------------
struct HitCase {
    const char* name;
    uint16_t owner;
    int32_t monster, character;
    bool down, hostile;
    std::vector<uint8_t> frame;   // empty: nothing sent
};
// The two frames differ in a single byte, the seventh: 3 for the character and 2 for the monster.
const std::vector<uint8_t> kCharacterHit = {0xEF, 0x03, 0x0B, 0x00, 0x60, 0x04, 0x03, 0x03, 0x02, 0xED, 0x03};
const std::vector<uint8_t> kMonsterHit = {0xEF, 0x03, 0x0B, 0x00, 0x60, 0x04, 0x02, 0x03, 0x02, 0xED, 0x03};
// A monster has only to be alive, while a character must be hostile too. The last row has a
// hostile character as well as a vanished monster: once a monster id is set, the character is not
// considered, so nothing goes out.
const HitCase kHits[] = {
    {"a hostile character", kPlayer, -1, 0x0203, false, true, kCharacterHit},
    {"a living monster", kPlayer, 0x0203, -1, false, false, kMonsterHit},
    {"a dead monster", kPlayer, 0x0203, -1, true, false, {}},
    {"another player's effect", 0x0999, -1, 0x0203, false, true, {}},
    {"a friend", kPlayer, -1, 0x0203, false, false, {}},
    {"a dying character", kPlayer, -1, 0x0203, true, true, {}},
    {"a vanished monster", kPlayer, 0x0777, -1, false, false, {}},
    {"the monster alone is looked at", kPlayer, 0x0777, 0x0203, false, true, {}},
};

TEST_F(EffectMgrTest, AFinishedFlyingEffectOfThePlayerReportsItsHitOnce) {
    for (const HitCase& c : kHits) {
        sent.clear();
        world.monsters.clear();
        world.characters.clear();
        EffectActor target;
        target.down = c.down;
        target.hostile = c.hostile;
        world.monsters[0x0203] = target;
        world.characters[0x0203] = target;
        CHSEffectInstance* i = mgr.StartEffect(kFlying, c.owner, 0, 1, 1);
        ASSERT_TRUE(i);
        // Only effects with a flight element report hits, so without one the rows that expect
        // silence would prove nothing.
        ASSERT_GE(i->flightElement, 0);
        if (c.monster >= 0) i->SetTargetMonster(uint32_t(c.monster));
        if (c.character >= 0) i->SetTargetCharacter(uint32_t(c.character));
        i->finished = 1;
        mgr.Update();
        // The second update must add no frame. The first has already removed the instance, and the
        // comparison below allows one frame only.
        mgr.Update();
        if (c.frame.empty()) EXPECT_TRUE(sent.empty()) << c.name;
        else EXPECT_EQ(sent, std::vector<std::vector<uint8_t>>{c.frame}) << c.name;
        EXPECT_EQ(Slot(i), -1) << c.name;
    }
}

// The monster is there and alive, so the lack of a flight element is the one thing that keeps the
// report back.
TEST_F(EffectMgrTest, AFinishedEffectWithoutFlightReportsNothing) {
    world.monsters[0x0203] = EffectActor{};
    CHSEffectInstance* i = mgr.StartEffect(kCaster, kPlayer, 0, 1, 1);
    ASSERT_LT(i->flightElement, 0);
    i->SetTargetMonster(0x0203);
    i->finished = 1;
    mgr.Update();
    EXPECT_TRUE(sent.empty());
}

// Setting a target by id needs a running effect of that owner and returns null without one. From
// then on each Update copies the target's tile into the effect while the target lives. After its
// death the monster is moved to tile 50, and the effect still heads for tile 20.
TEST_F(EffectMgrTest, FlyingEffectsHomeOnTheirLivingTarget) {
    EffectActor m;
    m.tileX = 20;
    m.tileZ = 30;
    world.monsters[0x0203] = m;
    CHSEffectInstance* i = mgr.SetEffectTargetId(kPlayer, 0x0203, kTargetMonster);
    EXPECT_EQ(i, nullptr) << "no effect of the owner yet";
    i = mgr.StartEffect(kFlying, kPlayer, 0, 1, 1);
    EXPECT_EQ(mgr.SetEffectTargetId(kPlayer, 0x0203, kTargetMonster), i);
    mgr.Update();
    EXPECT_EQ(i->targetTileX, 20);
    EXPECT_EQ(i->targetTileZ, 30);
    world.monsters[0x0203].down = true;
    world.monsters[0x0203].tileX = 50;
    mgr.Update();
    EXPECT_EQ(i->targetTileX, 20) << "a dead target leaves the last tile";
}

// ---------------------------------------------------------------------------------------------
// Potion auras follow their owner, and a new aura ends exactly the old one.
// ---------------------------------------------------------------------------------------------
TEST_F(EffectMgrTest, AnAuraFollowsItsOwnerAndIsTheOneASecondAuraEnds) {
    EffectActor owner;
    owner.worldX = 1234;
    owner.worldZ = 5678;
    world.characters[0x55] = owner;
    CHSEffectInstance* skill = mgr.StartEffect(kCaster, 0x55, 0, 3, 3);
    CHSEffectInstance* aura = mgr.StartPotionAura(0x55, 0, 3, 3);
    ASSERT_TRUE(skill);
    ASSERT_TRUE(aura);
    EXPECT_EQ(Slot(aura), 1);
    mgr.Draw();
    EXPECT_FLOAT_EQ(aura->ownerX, 1234);
    EXPECT_FLOAT_EQ(aura->ownerZ, 5678);
    EXPECT_FLOAT_EQ(skill->ownerX, 0) << "the skill effect stays on its tile";

    CHSEffectInstance* second = mgr.StartPotionAura(0x55, 2, 3, 3);
    ASSERT_TRUE(second);
    // Kind 2 is the last aura kind and plays the last of the 37 scripts, index 36; kind 3 below is
    // refused.
    EXPECT_EQ(second->scriptIndex, 36);
    EXPECT_EQ(Slot(skill), 0) << "the owner's first instance is not the aura";
    EXPECT_EQ(Engine().OwnerList().Count(), 1u);
    EXPECT_EQ(Engine().OwnerList().Find(0x55)->instance, second);

    mgr.StopOwnerEffects(0x55);
    EXPECT_EQ(Engine().OwnerList().Count(), 0u) << "a removed aura takes its node along";
    EXPECT_EQ(mgr.StartPotionAura(0x55, 3, 3, 3), nullptr) << "kind 3 names no aura";
}

// The owner list points to the aura's instance, so the node must go when a finished aura is
// removed, or the next Draw would follow a pointer to nothing.
TEST_F(EffectMgrTest, AFinishedAuraLeavesTheOwnerList) {
    world.characters[0x56] = EffectActor{};
    CHSEffectInstance* aura = mgr.StartPotionAura(0x56, 1, 3, 3);
    aura->finished = 1;
    mgr.Draw();
    EXPECT_EQ(Engine().OwnerList().Count(), 0u);
}

// An engine whose scripts were read once, restarted and adopted, serves a second front end as a
// newly read one would: nothing of the first one's effects remains and the new world is asked.
TEST_F(EffectMgrTest, ARestartedEngineServesTheNextFrontEndAsRead) {
    // The element count is noted before the engine changes hands, so that the same effect can be
    // compared with it afterwards. An aura is started too, to give Restart an owner node to clear.
    const size_t elements = mgr.StartEffect(kCaster, 4, 0, 1, 1)->Elements().size();
    world.characters[0x56] = EffectActor{};
    ASSERT_TRUE(mgr.StartPotionAura(0x56, 1, 3, 3));
    // Ownership moves out to the caller, and the front end behaves from here on as if it had no
    // engine.
    std::unique_ptr<CHSEffectEngine> engine = mgr.TakeEngine();
    ASSERT_TRUE(engine);
    EXPECT_EQ(mgr.Engine(), nullptr);
    EXPECT_EQ(mgr.StartEffect(1, 1, 0, 1, 1), nullptr) << "the front end it left has none";
    engine->Restart();
    EXPECT_EQ(engine->FindSlotByOwner(4), -1);
    EXPECT_TRUE(engine->ElementList().empty());
    EXPECT_EQ(engine->OwnerList().Count(), 0u);
    EXPECT_EQ(engine->ScriptCount(), 37u) << "the scripts stay read";

    // Declared before the front end that uses it, so that it outlives it. Its player stands
    // somewhere else than the fixture's, and the camera target then tells which world was asked.
    TestWorld other;
    other.player = {7, 8, 9};
    HSEffectMgr next;
    next.SetWorld(&other);
    next.AdoptEngine(std::move(engine));
    CHSEffectInstance* again = next.StartEffect(kCaster, 4, 0, 1, 1);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->serial, 1u) << "serials count from 1 again";
    EXPECT_EQ(again->Elements().size(), elements);
    next.Update();
    EXPECT_FLOAT_EQ(next.Engine()->Pool().GetCamera()->target.x, 7) << "the adopting front end's world";
}

// Calls that return an instance give null and the rest do nothing. Release itself may be called
// twice.
TEST_F(EffectMgrTest, EveryCallIsHarmlessWithoutAnEngine) {
    mgr.Release();
    EXPECT_EQ(mgr.StartEffect(1, 1, 0, 1, 1), nullptr);
    EXPECT_EQ(mgr.SetEffectTarget(1, 1, 1), nullptr);
    EXPECT_EQ(mgr.StartPotionAura(1, 0, 1, 1), nullptr);
    mgr.StopEffect(1);
    mgr.Update();
    mgr.Draw();
    mgr.Release();
}

}  // namespace
