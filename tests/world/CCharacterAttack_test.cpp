// The attack cycle of the local player against characters, over tables whose attack motion is
// six frames long with its hit at frame 2.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/CTableMgr.h"
#include "platform/FrameTime.h"
#include "support/RowName.h"
#include "support/ScratchDir.h"
#include "tools/sampledata/SampleTables.h"
#include "world/CMyCharacter.h"
#include "world/SceneRecorder.h"

namespace {

constexpr int kAttackSlot = 23;   // the plain attack's motion slot
constexpr uint16_t kLastFrame = 6, kHitFrame = 2;

// The recorder with characters standing on tiles.
class Arena : public SceneRecorder {
public:
    CCharacter* FindAnyCharacterAt(int x, int z) override {
        if (player && int(player->tilePos.x) == x && int(player->tilePos.z) == z) return player;
        return FindCharacterAt(x, z);
    }
    CCharacter* FindCharacterAt(int x, int z) override {
        for (CCharacter* c : others)
            if (int(c->tilePos.x) == x && int(c->tilePos.z) == z) return c;
        return nullptr;
    }
    CCharacter* FindAnyCharacter(uint16_t id) override {
        if (player && player->id == id) return player;
        for (CCharacter* c : others)
            if (c->id == id) return c;
        return nullptr;
    }
    CCharacter* player = nullptr;
    std::vector<CCharacter*> others;
};

class Attack : public ::testing::Test {
protected:
    void SetUp() override {
        SampleTables tables = MakeSampleTables();
        const uint16_t motion = tables.chars[0].Motion(0, kAttackSlot);
        ASSERT_GT(motion, 0);
        ASSERT_LE(motion, tables.charAni.size());
        AniRecord& ani = tables.charAni[motion - 1];
        ani.lastFrame = kLastFrame;
        ani.hitFrames = {};
        ani.hitFrames[0] = kHitFrame + 1;
        ani.soundFrames = {};
        ASSERT_TRUE(WriteSampleTables(dir.Path(), tables));
        ASSERT_TRUE(TableMgr.LoadAll());
        FrameSeconds = 0.05f;   // one animation frame an update

        for (CCharacter* c : {static_cast<CCharacter*>(&player), &victim, &other}) {
            c->kindRecord = TableMgr.GetChar(0);
            c->action = 1;
        }
        player.isLocal = 1;
        player.id = 1;
        player.tilePos = {10, 0, 10};
        player.SetDirection(1);   // facing +z: the front tile is (10, 11)
        player.combatMode = 1;
        victim.id = 9;
        victim.tilePos = {10, 0, 11};
        other.id = 12;
        other.tilePos = {11, 0, 9};
        arena.player = &player;
        arena.others = {&victim, &other};
    }
    void TearDown() override {
        platform::frametime::ResetFrameTimeForTests();
        TableMgr.FreeAll();
    }
    int Count(const std::string& payload) const { return int(std::count(arena.sent.begin(), arena.sent.end(), payload)); }
    void Updates(int n) {
        for (int i = 0; i < n; ++i) player.Update();
    }

    ScratchDir dir;
    Arena arena;
    CMyCharacter player;
    CCharacter victim, other;
};

TEST_F(Attack, APlainAttackStrikesOnceACycleAndEndsWhenTheTargetIsDead) {
    player.StartAttack(0);
    EXPECT_EQ(player.action, 3u);
    EXPECT_EQ(arena.sent, std::vector<std::string>{"4F 04 01 00 00 00 00"}) << "plain: slot and skill zero";

    Updates(kLastFrame);   // one whole motion
    EXPECT_EQ(Count("5A 04 03 09 00"), 1) << "the character in front, once";
    EXPECT_EQ(victim.action, 5u) << "its hit reaction";
    EXPECT_EQ(victim.bloodFrame, 1.0f);
    EXPECT_EQ(player.action, 3u) << "a living target: the attack goes on";

    victim.action = 1;
    Updates(kLastFrame);
    EXPECT_EQ(Count("5A 04 03 09 00"), 2) << "once more in the second cycle";

    victim.action = 7;   // dead before the end of the third motion
    Updates(kLastFrame);
    EXPECT_EQ(Count("5A 04 03 09 00"), 2) << "a dead character is not struck";
    EXPECT_EQ(Count("4C 04"), 1);
    EXPECT_EQ(player.action, 1u);
    EXPECT_EQ(player.targetId, -1);
}

TEST_F(Attack, AnAttackWithNobodyInFrontEndsAtTheEndOfItsFirstMotion) {
    victim.tilePos = {30, 0, 30};
    player.StartAttack(0);
    Updates(kLastFrame);
    EXPECT_EQ(Count("4C 04"), 1);
    EXPECT_EQ(player.action, 1u);
}

// However long the frames, the hit frame strikes once a cycle: a long frame moves the motion's
// clock past frames it never shows, on the way to the next shown one or to the motion's end.
struct FrameTimeCase {
    const char* name;
    float seconds;
};
const FrameTimeCase kFrameTimes[] = {
    {"a third of an animation frame an update shows each frame thrice", 1.0f / 60},
    {"one animation frame an update shows each once", 0.05f},
    {"three an update pass the hit frame over between two shown ones", 0.15f},
    {"five an update pass it over on the way to the motion's end", 0.25f},
};

class AttackFrameTimes : public Attack, public ::testing::WithParamInterface<FrameTimeCase> {};

TEST_P(AttackFrameTimes, StrikeOnceACycle) {
    FrameSeconds = GetParam().seconds;
    player.StartAttack(0);
    for (int cycle = 1; cycle <= 3; ++cycle) {
        int updates = 0;
        do {
            player.Update();
        } while (!player.attackCycleDone && ++updates < 100);
        EXPECT_EQ(Count("5A 04 03 09 00"), cycle) << GetParam().name << ", cycle " << cycle;
        victim.action = 1;   // up again from its hit reaction
    }
    EXPECT_EQ(player.action, 3u) << GetParam().name << ": a living target, the attack goes on";
}

INSTANTIATE_TEST_SUITE_P(Rows, AttackFrameTimes, ::testing::ValuesIn(kFrameTimes),
                         [](const auto& info) { return RowName(info.param.name); });

// A flying skill aims the effect its cast started, by that effect's handle, at the cast and at its
// hit frame: the owner's first effect may be an aura, which keeps its heading.
TEST_F(Attack, AFlyingSkillAimsTheEffectItsCastStarted) {
    player.record.school = 1;
    player.record.activeMoogongSlot = CharacterRecord::kFirstMoogongSlot;
    player.record.moogong[CharacterRecord::kFirstMoogongSlot] = 4;   // its cast flies: effect 16
    player.targetId = victim.id;
    player.moveMode = 15;   // a flying skill
    player.action = 3;
    player.motion = player.MotionFor(kAttackSlot);
    player.animFrame = 1.0f;
    player.shownFrame = 0;
    arena.effectsStarted = 6;   // other effects before it
    arena.calls.clear();
    Updates(kHitFrame + 1);
    const std::vector<std::string> aims = {
        "effect 16 of 1 at 10,10", "aim effect 7 at 10,11",        // the cast, toward the front tile
        "effect 7 targets 9 of kind 3", "aim effect 7 at 10,11",   // the hit frame, at the target
    };
    std::vector<std::string> effectCalls;
    for (const std::string& c : arena.calls)
        if (c.rfind("effect", 0) == 0 || c.rfind("aim", 0) == 0) effectCalls.push_back(c);
    EXPECT_EQ(effectCalls, aims);
}

struct AreaCase {
    const char* name;
    uint8_t pkMode;
    uint32_t otherAction;
    std::string sent;   // "" for nothing
};
const AreaCase kAreas[] = {
    {"both hostile neighbours, in the neighbour order", 5, 1, "5F 04 02 03 09 00 03 0C 00"},
    {"a dying neighbour is left out", 5, 4, "5F 04 01 03 09 00"},
    {"nobody is hostile in the second kind's turning on", 4, 1, ""},
};

class AreaHits : public Attack, public ::testing::WithParamInterface<AreaCase> {};

TEST_P(AreaHits, ListHostileLivingNeighbours) {
    player.pkMode = GetParam().pkMode;
    other.action = GetParam().otherAction;
    const bool struck = player.SendAreaHits();
    EXPECT_EQ(struck, !GetParam().sent.empty()) << GetParam().name;
    EXPECT_EQ(arena.sent, GetParam().sent.empty() ? std::vector<std::string>{} : std::vector<std::string>{GetParam().sent})
        << GetParam().name;
    EXPECT_TRUE(player.IsAnyNeighbourTaken());
}

INSTANTIATE_TEST_SUITE_P(Rows, AreaHits, ::testing::ValuesIn(kAreas));

TEST_F(Attack, TurningTowardANewDirectionTellsTheServer) {
    player.TurnToward({12, 0, 10});   // +x, same z: direction 7
    player.TurnToward({13, 0, 10});   // the same direction again: nothing
    EXPECT_EQ(arena.sent, std::vector<std::string>{"38 07 07"});
    EXPECT_EQ(player.direction, 7);
}

struct OffsetCase { uint8_t d; float x, z; };
const OffsetCase kOffsets[] = {{1, 20, 14}, {2, 26, 14}, {3, 26, 20}, {4, 26, 26}, {5, 20, 26},
                               {6, 14, 26}, {7, 14, 20}, {8, 14, 14}, {0, 20, 20}, {9, 20, 20}};

class Offsets : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(Offsets, MoveAgainstTheDirection) {
    const Vector3 t = CMyCharacter::OffsetInDirection(GetParam().d, Vector3{20, 0, 20}, 6);
    EXPECT_EQ(t.x, GetParam().x) << int(GetParam().d);
    EXPECT_EQ(t.z, GetParam().z) << int(GetParam().d);
}

INSTANTIATE_TEST_SUITE_P(Rows, Offsets, ::testing::ValuesIn(kOffsets));

TEST_F(Attack, ClickingAPeacefulPlayerInTheSecondKindsTurningOnDoesNothing) {
    player.pkMode = 4;
    victim.record.pkValue = 0;
    player.ClickCharacter(&victim);
    EXPECT_NE(player.action, 3u);
    player.combatMode = 0;
    player.ClickCharacter(&victim);
    EXPECT_EQ(arena.calls.back(), "notice 10") << "out of combat mode";
}

}  // namespace
