/*
 * Follows a monster from its appear packet through walking, attacking and dying. Monsters are made
 * straight from packets and kept by the test, while the tile counts read through Held show whether
 * each one takes and gives back its tile exactly once. Time moves by calling Update, which
 * advances by FrameSeconds. Tests that need other speeds, life or hit frames change the sample
 * tables and load them before making the monster.
 */
#include <gtest/gtest.h>

#include <memory>

#include "data/MobRecord.h"
#include "world/CMonster.h"
#include "world/WorldObjects.h"

namespace {

class Monster : public WorldObjects {
protected:
    // A refused packet gives null, so the id, which the reader has already passed, is set only on
    // success.
    std::unique_ptr<CMonster> Make(uint16_t id, uint8_t kind, uint16_t x, uint16_t z, int32_t hp = 50) {
        const std::vector<uint8_t> packet = MonsterAppearPacket(id, kind, x, z, hp, 1);
        ByteReader in = AfterId(packet);
        std::unique_ptr<CMonster> m = CMonster::CreateFromPacket(in);
        if (m) m->id = id;
        return m;
    }
    // Updates until the monster stands on the tile; the number of updates, or -1 after 1000.
    static int UpdatesUntilOn(CMonster& m, float x, float z) {
        for (int i = 1; i <= 1000; ++i) {
            m.Update();
            if (m.tilePos.x == x && m.tilePos.z == z) return i;
        }
        return -1;
    }
};

// The waited time is 20 / walkSpeed seconds and the fresh time twice that: speed 10 gives 2.0 and
// 4.0. Speed 0 counts as 1, giving 20 and 40.
struct SpeedCase {
    const char* name;
    uint8_t walkSpeed;
    float fresh;    // seconds a tile when the step began at once
    float waited;   // when it waited in the queue first
};
const SpeedCase kSpeedCases[] = {
    {"speed 10 is 2.0 s a tile, twice that for a fresh step", 10, 4.0f, 2.0f},
    {"speed 20 is 1.0 s a tile", 20, 2.0f, 1.0f},
    {"speed 0 divides by nothing: the slowest speed, 1", 0, 40.0f, 20.0f},
};

class MonsterSpeed : public Monster, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(MonsterSpeed, StepTimeFollowsSpeedAndQueueAge) {
    SampleTables tables = MakeSampleTables();
    tables.mob[0].walkSpeed = GetParam().walkSpeed;
    Load(tables);
    auto m = Make(7, 1, 5, 5);
    ASSERT_TRUE(m);
    // Two steps in one frame: the first begins at the next update, the second after waiting.
    m->QueueStep({6, 0, 5}, {}, 1);
    m->QueueStep({7, 0, 5}, {}, 1);
    // This relies on tilePos changing on arrival and not while the monster is between tiles.
    const int first = UpdatesUntilOn(*m, 6, 5);
    const int second = UpdatesUntilOn(*m, 7, 5);
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    // The first update only starts the step; the arrival is the first update past the step time.
    const float dt = FrameSeconds;
    EXPECT_GT(float(first - 1) * dt, GetParam().fresh);
    EXPECT_LE(float(first - 2) * dt, GetParam().fresh);
    // The second step starts within the update that ends the first, so all of its updates carry
    // time. The first step has one update that does not, hence first - 1 above and plain second
    // here.
    EXPECT_GT(float(second) * dt, GetParam().waited);
    EXPECT_LE(float(second - 1) * dt, GetParam().waited);
    EXPECT_EQ(m->action, kMonsterIdle);   // the last arrival stands at once
}

INSTANTIATE_TEST_SUITE_P(Table, MonsterSpeed, ::testing::ValuesIn(kSpeedCases));

TEST_F(Monster, AppearWithNoHpLiesOnTheLastDeathFrame) {
    auto m = Make(3, 2, 4, 4, 0);
    ASSERT_TRUE(m);
    // Kind 2 is record 1, and motion numbers also count from 1, so both lose one before they index
    // a table.
    const uint16_t last = TableMgr.GetMobAni(int(TableMgr.GetMob(1)->Motion(10)) - 1)->lastFrame;
    EXPECT_EQ(m->action, kMonsterDead);
    // The packet's life of 0 is stored as -1, and the updates below must not change that or move
    // the animation off its last frame.
    EXPECT_EQ(m->hp, -1);
    EXPECT_EQ(m->animFrame, float(last));
    EXPECT_EQ(Held(4, 4), 0);   // the dead hold no tile
    m->Update();
    m->Update();
    EXPECT_EQ(m->wholeFrame, last);
    EXPECT_EQ(m->hp, -1);
}

struct RefusedCase {
    const char* name;
    std::vector<uint8_t> packet;
};
// Takes its argument by value, so the caller's packet keeps its length.
std::vector<uint8_t> Cut(std::vector<uint8_t> p) {
    p.pop_back();
    return p;
}
// Kinds count from 1: 0 would index the record before the first, and 6 and 255 lie past the end.
const RefusedCase kRefused[] = {
    {"a body one byte short", Cut(MonsterAppearPacket(1, 1, 3, 3, 10, 1))},
    {"kind 0 names no record", MonsterAppearPacket(1, 0, 3, 3, 10, 1)},
    {"a kind past the table", MonsterAppearPacket(1, 6, 3, 3, 10, 1)},
    {"kind 255", MonsterAppearPacket(1, 255, 3, 3, 10, 1)},
};

class MonsterRefused : public Monster, public ::testing::WithParamInterface<RefusedCase> {};

// The same packets go through creation and Refresh. A refused Refresh must leave tile, kind and
// tile count as they were, so it has to check the packet before it changes anything.
TEST_P(MonsterRefused, NothingIsMadeAndNoTileTaken) {
    ByteReader in = AfterId(GetParam().packet);
    EXPECT_FALSE(CMonster::CreateFromPacket(in));
    EXPECT_EQ(Held(3, 3), 0);
    auto m = Make(1, 1, 8, 8);
    ASSERT_TRUE(m);
    ByteReader again = AfterId(GetParam().packet);
    EXPECT_FALSE(m->Refresh(again));
    EXPECT_EQ(m->tilePos.x, 8.0f);
    EXPECT_EQ(m->kind, 1);
    EXPECT_EQ(Held(8, 8), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, MonsterRefused, ::testing::ValuesIn(kRefused));

// Two monsters on one tile count as 2. Death gives the tile back at once, so the destructor must
// know that it has already been done; otherwise the count would drop to 0 while b still stands
// there.
TEST_F(Monster, DeathGivesBackOnlyTheTileItHolds) {
    auto a = Make(1, 1, 5, 5);
    auto b = Make(2, 1, 5, 5);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(Held(5, 5), 2);
    a->SetAction(kMonsterDead);
    EXPECT_EQ(Held(5, 5), 1);
    a.reset();   // deleting the dead one does not vacate a second time
    EXPECT_EQ(Held(5, 5), 1);
    b.reset();
    EXPECT_EQ(Held(5, 5), 0);
}

// An attack is dropped while the monster is between tiles, but death is taken at once. It empties
// the step queue and puts the body on the last queued tile, 7, not on 6 where the current step
// leads.
TEST_F(Monster, DeathWhileMovingIsTakenAndJumpsToTheLastStep) {
    auto m = Make(1, 1, 5, 5);
    m->QueueStep({6, 0, 5}, {}, 1);
    m->QueueStep({7, 0, 5}, {}, 1);
    m->Update();
    m->Update();
    ASSERT_EQ(m->action, kMonsterMoving);
    m->SetAction(kMonsterAttacking);   // dropped while between tiles
    EXPECT_EQ(m->action, kMonsterMoving);
    m->SetAction(kMonsterDead);
    EXPECT_EQ(m->action, kMonsterDead);
    EXPECT_EQ(m->tilePos.x, 7.0f);
    EXPECT_EQ(m->steps.Pending(), 0u);
    // The sum covers the start, the tile in between and the end, so no step may leave a tile held
    // behind.
    EXPECT_EQ(Held(5, 5) + Held(6, 5) + Held(7, 5), 0);
    m->SetAction(kMonsterHit);   // the dead do not flinch
    EXPECT_EQ(m->action, kMonsterDead);
}

// The drawing tests have a BarCase too; the unnamed namespaces keep the two types apart.
struct BarCase {
    const char* name;
    int32_t maxHp, hp;
    int width;
};
// The width is 39 * hp / maxHp cut to a whole pixel: 50 of 100 gives 19. For 250 of 100 it would
// be 97 and is held at 39. A maximum of 0 or less gives 0 without dividing.
const BarCase kBars[] = {
    {"half the life is 19 of 39 pixels", 100, 50, 19},
    {"full life fills the bar", 100, 100, 39},
    {"more life than the maximum stays inside the bar", 100, 250, 39},
    {"a maximum of 0 draws an empty bar", 0, 50, 0},
    {"a negative maximum draws an empty bar", -5, 50, 0},
};

class MonsterBar : public Monster, public ::testing::WithParamInterface<BarCase> {};

TEST_P(MonsterBar, FillWidthIsClamped) {
    SampleTables tables = MakeSampleTables();
    tables.mob[0].maxHp = GetParam().maxHp;
    Load(tables);
    auto m = Make(1, 1, 2, 2, GetParam().hp);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->HpBarWidth(), GetParam().width);
}

INSTANTIATE_TEST_SUITE_P(Table, MonsterBar, ::testing::ValuesIn(kBars));

// The target stands in as the scene's player so that the monster can find it by id 40. The hit
// shows as the target's bloodFrame reaching 1, and the monster's whole frame at that first moment
// is kept.
TEST_F(Monster, AttackMotionEndsIdleAndHitFramesStrikeTheTarget) {
    SampleTables tables = MakeSampleTables();
    const uint16_t attack = tables.mob[0].Motion(6);
    // Hit frames count from 1 while wholeFrame counts from 0, so entry 3 strikes at whole frame 2.
    tables.mobAni[attack - 1].hitFrames = {3, 0};
    Load(tables);
    FrameSeconds = 0.015625f;   // under one frame an update: no frame is skipped
    CCharacter target;
    target.id = 40;
    target.PlaceAt({6, 0, 5});
    scene.objects.SetPlayer(&target);
    auto m = Make(1, 1, 5, 5);
    m->attackTarget = 40;
    m->AttackCharacter(40);
    ASSERT_EQ(m->action, kMonsterAttacking);
    EXPECT_EQ(m->direction, 7);
    int struck = -1;
    // The bound of 200 updates ends the loop even if the motion never finishes; struck stays -1 if
    // no hit lands.
    for (int i = 1; i <= 200 && m->action == kMonsterAttacking; ++i) {
        m->Update();
        if (struck < 0 && target.bloodFrame >= 1.0f) struck = m->wholeFrame;
    }
    EXPECT_EQ(struck, 2);   // whole frame 2 is entry 3
    EXPECT_EQ(m->action, kMonsterIdle2);
    // The target is a local, so the scene must let go of it before the function returns.
    scene.objects.SetPlayer(nullptr);
}

}  // namespace
