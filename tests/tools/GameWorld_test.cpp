#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ByteReader.h"
#include "tools/lib/GameWorld.h"
#include "tools/lib/SampleMaps.h"

namespace {

uint16_t TypeOf(const std::vector<uint8_t>& p) { return uint16_t(p[0] | p[1] << 8); }

std::vector<uint16_t> Types(const GameWorld::Packets& ps) {
    std::vector<uint16_t> t;
    for (const auto& p : ps) t.push_back(TypeOf(p));
    return t;
}

std::vector<uint8_t> Request(uint16_t type, std::initializer_list<uint16_t> words, std::initializer_list<uint8_t> lead = {}) {
    ByteWriter w;
    w.U16(type);
    for (uint8_t b : lead) w.U8(b);
    for (uint16_t v : words) w.U16(v);
    return w.Data();
}

TEST(GameWorld, PopulatesMonstersAnNpcTwoItemsAndAnotherPlayer) {
    GameWorld world;
    const GameWorld::Packets shown = world.Populate(1, 0);
    EXPECT_EQ(Types(shown), (std::vector<uint16_t>{0x578, 0x578, 0x578, 0x578, 0x578, 0x514, 0x6A4, 0x6A4, 0x3EB}));
    // The second item carries option type 3 at level 20: it glows.
    const std::vector<uint8_t>& glowing = shown[7];
    ASSERT_EQ(glowing.size(), 32u);
    EXPECT_EQ(glowing[8 + 8], 3);
    EXPECT_EQ(glowing[8 + 12], 20);
    EXPECT_EQ(shown[8].size(), 206u);
}

TEST(GameWorld, HitsKillThenTheDeadGoAndComeBack) {
    GameWorld world;
    world.Populate(1, 0);
    const uint16_t id = GameWorld::kFirstMonsterId;
    const auto hit = Request(0x45A, {id}, {2});
    EXPECT_EQ(Types(world.Answer(hit, 10)), std::vector<uint16_t>{0x643});
    EXPECT_EQ(Types(world.Answer(hit, 20)), std::vector<uint16_t>{0x643});
    EXPECT_EQ(Types(world.Answer(hit, 30)), (std::vector<uint16_t>{0x643, 0x57F}));
    EXPECT_TRUE(world.Answer(hit, 40).empty());   // the dead take no more hits
    auto has = [](const GameWorld::Packets& ps, uint16_t type, uint16_t who) {
        for (const auto& p : ps)
            if (TypeOf(p) == type && uint16_t(p[2] | p[3] << 8) == who) return true;
        return false;
    };
    EXPECT_FALSE(has(world.Tick(30 + GameWorld::kRemoveAfterMs - 1), 0x579, id));
    EXPECT_TRUE(has(world.Tick(30 + GameWorld::kRemoveAfterMs), 0x579, id));
    EXPECT_TRUE(has(world.Tick(30 + GameWorld::kRemoveAfterMs + GameWorld::kRespawnAfterMs), 0x578, id));
}

struct AnswerCase {
    const char* name;
    std::vector<uint8_t> request;
    std::vector<uint16_t> types;
};
const SampleCell kSpawn = SampleSpawnTile(1);
const AnswerCase kAnswers[] = {
    {"a pick-up of the money hands it over", Request(0x452, {uint16_t(kSpawn.x + 1), uint16_t(kSpawn.z), GameWorld::kFirstGroundId}), {0x6A5}},
    {"a pick-up on the wrong tile is refused", Request(0x452, {uint16_t(kSpawn.x), uint16_t(kSpawn.z), GameWorld::kFirstGroundId}), {}},
    {"a talk to the npc opens its dialog", Request(0x70C, {GameWorld::kNpcId, 0, 0}), {0x70D}},
    {"a talk to nobody has no answer", Request(0x70C, {1, 0, 0}), {}},
    {"the warp is answered with a reload", Request(0x3F6, {4}), {0x3FD}},
    {"a warp to no region has no answer", Request(0x3F6, {9}), {}},
    {"the reloaded map is answered with the placement and a new world", Request(0x3FC, {4}),
     {0x3FC, 0x578, 0x578, 0x578, 0x578, 0x578, 0x514, 0x6A4, 0x6A4, 0x3EB}},
    {"a short hit has no answer", Request(0x45A, {}, {2}), {}},
};

class GameWorldAnswer : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(GameWorldAnswer, Types) {
    GameWorld world;
    world.Populate(1, 0);
    EXPECT_EQ(Types(world.Answer(GetParam().request, 5)), GetParam().types);
}

INSTANTIATE_TEST_SUITE_P(Table, GameWorldAnswer, ::testing::ValuesIn(kAnswers));

TEST(GameWorld, ReloadPlacesThePlayerOnTheNewRegionsSpawn) {
    GameWorld world;
    world.Populate(1, 0);
    const GameWorld::Packets out = world.Answer(Request(0x3FC, {4}), 0);
    ASSERT_FALSE(out.empty());
    const SampleCell spawn = SampleSpawnTile(4);
    ByteReader in(out[0].data(), out[0].size());
    in.U16();
    EXPECT_EQ(in.U16(), spawn.x);
    EXPECT_EQ(in.U16(), spawn.z);
    EXPECT_EQ(world.MapNumber(), 4);
}

TEST(GameWorld, TheWorldMovesByItself) {
    GameWorld world;
    world.Populate(1, 0);
    std::vector<uint16_t> seen;
    for (uint32_t t = 0; t <= 10000; t += 100)
        for (uint16_t type : Types(world.Tick(t))) seen.push_back(type);
    auto count = [&](uint16_t type) { return std::count(seen.begin(), seen.end(), type); };
    EXPECT_GT(count(0x57C), 0);   // monsters wander
    EXPECT_GT(count(0x517), 0);   // the npc walks
    EXPECT_GE(count(0x44E), 9);   // the other player's circuit, a step a second
}

}  // namespace
