/*
 * Drives a GameWorld directly, without a server or an account, and checks the packets it gives
 * back and the player record it changes. A test calls Populate to fill the map, passes client
 * requests to Answer, and moves time on with Tick. Times are plain millisecond numbers chosen by
 * the test, so nothing waits on a clock. The record is the test's own and is lent through
 * SetPlayer; kills and pick-ups write into it. Small helpers build requests and read packets back,
 * and most rules are tables of rows run by one parameterised test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "support/RowName.h"
#include "tools/loopback/GameWorld.h"
#include "tools/loopback/WorldPackets.h"
#include "tools/sampledata/SampleMaps.h"
#include "tools/sampledata/SampleTables.h"
#include "world/CharacterRecord.h"

namespace {

// Low byte first, and without a length check: the packet must hold at least its two type bytes.
uint16_t TypeOf(const std::vector<uint8_t>& p) { return uint16_t(p[0] | p[1] << 8); }

std::vector<uint16_t> Types(const GameWorld::Packets& ps) {
    std::vector<uint16_t> t;
    for (const auto& p : ps) t.push_back(TypeOf(p));
    return t;
}

// The lead bytes go out before the words although they are the later argument: type 0x45A with
// word id and lead 2 becomes 5A 04 02 and then the id, low byte first. It also builds expected
// answers of the same plain shape.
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
    // The order matters to the lines below, which find the second item at index 7 and the other
    // player at index 8.
    EXPECT_EQ(Types(shown), (std::vector<uint16_t>{0x578, 0x578, 0x578, 0x578, 0x578, 0x514, 0x6A4, 0x6A4, 0x3EB}));
    // The second item carries option type 3 at level 20: it glows.
    const std::vector<uint8_t>& glowing = shown[7];
    ASSERT_EQ(glowing.size(), 32u);
    // An item's appear is 8 bytes of type, ground id and tile followed by the item's 24, so 8 + 8
    // is the ninth byte of the item itself.
    EXPECT_EQ(glowing[8 + 8], 3);
    EXPECT_EQ(glowing[8 + 12], 20);
    EXPECT_EQ(shown[8].size(), 206u);
}

// The third hit kills at time 30. Both later delays build on that moment: the removal is due at 30
// + kRemoveAfterMs and the return kRespawnAfterMs after it.
TEST(GameWorld, HitsKillThenTheDeadGoAndComeBack) {
    GameWorld world;
    world.Populate(1, 0);
    const uint16_t id = GameWorld::kFirstMonsterId;
    const auto hit = Request(0x45A, {id}, {2});
    EXPECT_EQ(Types(world.Answer(hit, 10)), std::vector<uint16_t>{0x643});
    EXPECT_EQ(Types(world.Answer(hit, 20)), std::vector<uint16_t>{0x643});
    const GameWorld::Packets kill = world.Answer(hit, 30);
    EXPECT_EQ(Types(kill), (std::vector<uint16_t>{0x643, 0x57F, 0x6A4}));   // the death leaves a drop
    EXPECT_TRUE(world.Answer(hit, 40).empty());   // the dead take no more hits
    // Looks for one type about one id, because a Tick also returns the moves of everybody else in
    // the world. The type is compared first, so the id bytes are read only in packets of the type
    // asked for.
    auto has = [](const GameWorld::Packets& ps, uint16_t type, uint16_t who) {
        for (const auto& p : ps)
            if (TypeOf(p) == type && uint16_t(p[2] | p[3] << 8) == who) return true;
        return false;
    };
    // One millisecond early must bring nothing, which fixes the delay exactly. The ticks run
    // forward in time, as each one changes the world for the next.
    EXPECT_FALSE(has(world.Tick(30 + GameWorld::kRemoveAfterMs - 1), 0x579, id));
    EXPECT_TRUE(has(world.Tick(30 + GameWorld::kRemoveAfterMs), 0x579, id));
    EXPECT_TRUE(has(world.Tick(30 + GameWorld::kRemoveAfterMs + GameWorld::kRespawnAfterMs), 0x578, id));
}

// The player's step onto a tile, as the client announces it.
std::vector<uint8_t> Step(uint16_t x, uint16_t z) {
    // Start and end are the same tile, so a test can put the player anywhere with a single
    // request, without knowing where it stood. The closing 1 is the byte a walking step carries.
    std::vector<uint8_t> step = Request(0x44D, {x, z, x, z});
    step.push_back(1);
    return step;
}

// One request and the types of its answer in order; an empty list means that no answer may come.
struct AnswerCase {
    const char* name;
    std::vector<uint8_t> request;
    std::vector<uint16_t> types;
    std::vector<uint8_t> stepFirst = {};   // a step the player takes before the request, none when empty
};
// These constants feed one another and are set up in the order they stand in the file. Moving
// kSpawn below the tables that use it would build their rows from a tile not yet filled in.
const SampleCell kSpawn = SampleSpawnTile(1);
// The money lies one tile east of the spawn, so this request succeeds only after a step onto that
// tile. The table sends it both with and without the step.
const auto kPickUpMoney = Request(0x452, {uint16_t(kSpawn.x + 1), uint16_t(kSpawn.z), GameWorld::kFirstGroundId});
const AnswerCase kAnswers[] = {
    {"a pick-up of the money underfoot takes it off the ground into the bag", kPickUpMoney, {0x6A5, 0x71F},
     Step(uint16_t(kSpawn.x + 1), uint16_t(kSpawn.z))},
    {"a pick-up of an item the player does not stand on is refused", kPickUpMoney, {}},
    {"a pick-up naming the wrong tile is refused", Request(0x452, {uint16_t(kSpawn.x), uint16_t(kSpawn.z), GameWorld::kFirstGroundId}), {}},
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
    CharacterRecord player;
    // The record starts with an empty bag, so a refused pick-up in the table cannot be blamed on a
    // lack of room.
    world.SetPlayer(&player);
    world.Populate(1, 0);
    if (!GetParam().stepFirst.empty()) {
        // The step itself has no answer, so everything compared below belongs to the request.
        EXPECT_TRUE(world.Answer(GetParam().stepFirst, 4).empty());
    }
    EXPECT_EQ(Types(world.Answer(GetParam().request, 5)), GetParam().types);
}

INSTANTIATE_TEST_SUITE_P(Table, GameWorldAnswer, ::testing::ValuesIn(kAnswers));

// Kills a monster of the freshly populated world; the appear of the drop it leaves, empty when none.
std::vector<uint8_t> Kill(GameWorld& world, uint16_t id) {
    GameWorld::Packets out;
    // The number of hits comes from the constants, so the helper still kills when they change.
    // Each pass overwrites the packets, which leaves those of the deadly hit; the hits before it
    // drop nothing.
    for (int32_t hp = GameWorld::kMonsterHp; hp > 0; hp -= GameWorld::kDamage) out = world.Answer(Request(0x45A, {id}, {2}), 10);
    for (const auto& p : out)
        if (TypeOf(p) == 0x6A4) return p;
    return {};
}

struct Drop {
    uint16_t groundId, x, z;
    ItemSlot item;
};
// Takes an appear apart: type, ground id, x and z make 8 bytes and the item takes the other 24. An
// empty packet, which Kill returns when nothing dropped, fails the length check here.
Drop Read(const std::vector<uint8_t>& appear) {
    ByteReader in(appear.data(), appear.size());
    in.U16();
    Drop d;
    d.groundId = in.U16();
    d.x = in.U16();
    d.z = in.U16();
    d.item = ItemSlot::Read(in);
    EXPECT_TRUE(in.Ok() && in.Remaining() == 0) << "an appear of 32 bytes";
    return d;
}

ItemSlot Slot(uint16_t id, uint32_t count) {
    ItemSlot s;
    s.itemId = id;
    s.count = count;
    return s;
}

TEST(GameWorld, EachDeathLeavesItsOwnDropOnTheDeadOnesTile) {
    GameWorld world;
    world.Populate(1, 0);
    // The first kind is at home four tiles east of the spawn, the second four south.
    const Drop money = Read(Kill(world, GameWorld::kFirstMonsterId));
    // The ids follow the kinds: the first monster leaves money and the second a potion.
    const Drop potion = Read(Kill(world, GameWorld::kFirstMonsterId + 1));
    EXPECT_EQ(money.x, kSpawn.x + 4);
    EXPECT_EQ(money.z, kSpawn.z);
    EXPECT_EQ(money.item.itemId, ItemSlot::kMoneyId);
    EXPECT_EQ(money.item.count, GameWorld::kDropMoneyPerKind);
    EXPECT_EQ(potion.x, kSpawn.x);
    EXPECT_EQ(potion.z, kSpawn.z + 4);
    EXPECT_EQ(potion.item.itemId, GameWorld::kDropPotion);
    EXPECT_EQ(potion.item.count, 1u);
    // The ground ids must differ from each other and from the two items Populate lays out, since a
    // pick-up names its item by that id.
    EXPECT_NE(money.groundId, potion.groundId);
    EXPECT_NE(money.groundId, GameWorld::kFirstGroundId);
    EXPECT_NE(money.groundId, GameWorld::kFirstGroundId + 1);
}

// A bag before the pick-up, the monster whose drop is taken, and the single slot that may change.
struct PickUpCase {
    const char* name;
    uint16_t monster;
    std::vector<std::pair<uint8_t, ItemSlot>> bag;   // 1-based slots filled before
    uint8_t slot;                                     // where it lands, 0 nowhere
    ItemSlot landed;
};
const ItemSlot kSword = Slot(39, 1);
std::vector<std::pair<uint8_t, ItemSlot>> FullBag() {
    std::vector<std::pair<uint8_t, ItemSlot>> bag;
    // The counter is a uint8_t, so kBagSlots has to stay below 255 for this loop to end.
    for (uint8_t s = 1; s <= CharacterRecord::kBagSlots; ++s) bag.push_back({s, kSword});
    return bag;
}
const PickUpCase kPickUps[] = {
    {"money joins the money slot, not the first free one", GameWorld::kFirstMonsterId,
     {{1, kSword}, {3, Slot(ItemSlot::kMoneyId, 500)}}, 3, Slot(ItemSlot::kMoneyId, 500 + GameWorld::kDropMoneyPerKind)},
    {"money without a money slot takes the first free one", GameWorld::kFirstMonsterId, {{1, kSword}}, 2,
     Slot(ItemSlot::kMoneyId, GameWorld::kDropMoneyPerKind)},
    {"a potion joins its stack", GameWorld::kFirstMonsterId + 1,
     {{1, Slot(ItemSlot::kMoneyId, 500)}, {4, Slot(GameWorld::kDropPotion, 10)}}, 4, Slot(GameWorld::kDropPotion, 11)},
    {"a full bag leaves it lying", GameWorld::kFirstMonsterId, FullBag(), 0, kSword},
};

class GameWorldPickUp : public ::testing::TestWithParam<PickUpCase> {};

TEST_P(GameWorldPickUp, TheBagChangesAsTheAnswerSays) {
    const PickUpCase& c = GetParam();
    GameWorld world;
    CharacterRecord player;
    // The rows and packets count slots from 1, the array from 0.
    for (const auto& [slot, item] : c.bag) player.bag[slot - 1u] = item;
    // Taken before the kill, so the comparisons below also show that a kill by itself puts nothing
    // into the bag.
    const CharacterRecord before = player;
    world.SetPlayer(&player);
    world.Populate(1, 0);
    const Drop drop = Read(Kill(world, c.monster));
    const auto pickUp = Request(0x452, {drop.x, drop.z, drop.groundId});
    // A pick-up is refused unless the player stands on the item's tile, so the player is moved
    // onto the drop first.
    world.Answer(Step(drop.x, drop.z), 15);
    const GameWorld::Packets out = world.Answer(pickUp, 20);
    if (c.slot == 0) {
        EXPECT_TRUE(out.empty());
        EXPECT_EQ(player.bag, before.bag);
        // Emptying one slot and sending the same request again shows that the refusal left the
        // drop on the ground under its old id.
        player.bag[5] = ItemSlot{};
        EXPECT_EQ(Types(world.Answer(pickUp, 30)), (std::vector<uint16_t>{0x6A5, 0x71F})) << "it still lies there";
        return;
    }
    ASSERT_EQ(Types(out), (std::vector<uint16_t>{0x6A5, 0x71F}));
    EXPECT_EQ(out[0], Request(0x6A5, {drop.groundId}));
    ByteReader in(out[1].data(), out[1].size());
    in.U16();
    // The bag change lists only the slot that changed: a count of 1, the slot counted from 1, and
    // the whole item as it now is. A stack arrives with its new total, 11 for a potion added to
    // 10.
    EXPECT_EQ(in.U8(), 1) << "one slot changed";
    EXPECT_EQ(in.U8(), c.slot);
    const ItemSlot sent = ItemSlot::Read(in);
    EXPECT_TRUE(in.Ok() && in.Remaining() == 0);
    EXPECT_EQ(sent.itemId, c.landed.itemId);
    EXPECT_EQ(sent.count, c.landed.count);
    EXPECT_EQ(player.bag[c.slot - 1u].itemId, c.landed.itemId);
    EXPECT_EQ(player.bag[c.slot - 1u].count, c.landed.count);
    // Every other slot must be untouched, which catches money or potions added in two places.
    for (uint8_t s = 1; s <= CharacterRecord::kBagSlots; ++s)
        if (s != c.slot) {
            EXPECT_EQ(player.bag[s - 1u], before.bag[s - 1u]) << "slot " << int(s);
        }
    EXPECT_TRUE(world.Answer(pickUp, 30).empty()) << "gone once picked up";
}

INSTANTIATE_TEST_SUITE_P(Table, GameWorldPickUp, ::testing::ValuesIn(kPickUps));

// With no record to put it in, the item must not vanish. The step is remembered without a player,
// so the same request works as soon as SetPlayer has been called.
TEST(GameWorld, APickUpWithoutAPlayerLeavesTheItemLying) {
    GameWorld world;
    world.Populate(1, 0);
    world.Answer(Step(uint16_t(kSpawn.x + 1), uint16_t(kSpawn.z)), 4);
    EXPECT_TRUE(world.Answer(kPickUpMoney, 5).empty());
    CharacterRecord player;
    world.SetPlayer(&player);
    EXPECT_EQ(Types(world.Answer(kPickUpMoney, 6)), (std::vector<uint16_t>{0x6A5, 0x71F}));
}

TEST(GameWorld, ANewMapTakesAwayTheDropsOfTheLast) {
    GameWorld world;
    world.Populate(1, 0);
    const Drop drop = Read(Kill(world, GameWorld::kFirstMonsterId));
    const GameWorld::Packets out = world.Answer(Request(0x3FC, {4}), 20);
    // Whole packets are compared, so this counts removals of exactly this drop. The two items
    // Populate laid out get no removal of their own.
    EXPECT_EQ(std::count(out.begin(), out.end(), Request(0x6A5, {drop.groundId})), 1);
    EXPECT_EQ(Types(world.Answer(Request(0x3FC, {4}), 30)),
              (std::vector<uint16_t>{0x3FC, 0x578, 0x578, 0x578, 0x578, 0x578, 0x514, 0x6A4, 0x6A4, 0x3EB}))
        << "taken away once";
}

// The new world belongs to the region named in the request: the placement carries region 4's
// spawn, and the world takes 4 as its map number.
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

// A kill's experience, and the level-up it earns, reach the player's record and the client.
struct EarnCase {
    const char* name;
    uint8_t level;
    uint32_t experience;
    uint16_t monster;            // kind = monster - first id + 1
    std::vector<uint16_t> types;
    uint8_t levelAfter;
    // Kind times 1200 is added. The fifth monster gives 14410 + 6000 = 20410, past 18480 and short
    // of level 14 at 23270, so one level. From 0, the first gives 1200, which lies between 1040
    // and 1750 and so means level 5.
    uint32_t experienceAfter;
};
// Level 12 starts at 11^3 x 10 + 11 x 100 = 14410 and ends at 12^3 x 10 + 1200 = 18480.
const EarnCase kEarns[] = {
    {"a kill short of the next level brings experience only", 12, 14410, GameWorld::kFirstMonsterId,
     {0x643, 0x57F, 0x6A4, 0x645}, 12, 14410 + 1200},
    {"a kill that reaches the next level brings the level-up", 12, 14410, GameWorld::kFirstMonsterId + 4,
     {0x643, 0x57F, 0x6A4, 0x645, 0x7D3}, 13, 14410 + 6000},
    {"a kill that lands on the next level's start brings it", 12, 18480 - 1200, GameWorld::kFirstMonsterId,
     {0x643, 0x57F, 0x6A4, 0x645, 0x7D3}, 13, 18480},
    // Levels 2..5 start at 110, 280, 570 and 1040; level 6 at 1750.
    {"a kill past several levels raises them all at once", 1, 0, GameWorld::kFirstMonsterId,
     {0x643, 0x57F, 0x6A4, 0x645, 0x7D3}, 5, 1200},
    {"the last level has no next", 120, 20000000, GameWorld::kFirstMonsterId, {0x643, 0x57F, 0x6A4, 0x645}, 120, 20001200},
};

// GoogleTest finds this by the type of its argument and prints the row's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const EarnCase& c, std::ostream* os) { *os << c.name; }

class GameWorldEarn : public ::testing::TestWithParam<EarnCase> {};

TEST_P(GameWorldEarn, TheKillsExperienceAndItsLevels) {
    const EarnCase& c = GetParam();
    GameWorld world;
    CharacterRecord player;
    player.level = c.level;
    player.experience = c.experience;
    // The experience packet also carries the fame. An unusual value shows that it was taken from
    // the record, and the 3 points below show that new points are added to old ones.
    player.fame = 777;
    player.freeStatPoints = 3;
    world.SetPlayer(&player);
    world.Populate(1, 0);
    GameWorld::Packets out;
    for (int32_t hp = GameWorld::kMonsterHp; hp > 0; hp -= GameWorld::kDamage)
        out = world.Answer(Request(0x45A, {c.monster}, {2}), 10);
    // The order is hit, death, drop, experience and then the level-up, and the indexes 3 and 4
    // below depend on it.
    ASSERT_EQ(Types(out), c.types);
    ByteWriter experience;
    experience.U16(0x645);
    experience.U32(c.experienceAfter);
    experience.I32(777);
    EXPECT_EQ(out[3], experience.Data());
    EXPECT_EQ(player.experience, c.experienceAfter);
    EXPECT_EQ(player.level, c.levelAfter);
    // Four levels at once, from 1 to 5, give 3 + 5 x 4 = 23 points.
    EXPECT_EQ(player.freeStatPoints, 3 + 5 * (c.levelAfter - c.level)) << "five points a level, as the client adds them";
    // Without a level-up there is no fifth packet to read.
    if (c.levelAfter == c.level) return;
    // One packet names the level reached, even when several were passed.
    EXPECT_EQ(out[4], (std::vector<uint8_t>{0xD3, 0x07, c.levelAfter}));
    EXPECT_EQ(player.nextLevelExperience, SampleLevelEntry(c.levelAfter));
}

INSTANTIATE_TEST_SUITE_P(Table, GameWorldEarn, ::testing::ValuesIn(kEarns),
                         [](const auto& info) { return RowName(info.param.name); });

// Whether the other player takes the steps of its circuit over ten seconds, with the player where
// its last step ended, relative to the circuit's first corner (five west and four north of the spawn).
struct HoldCase {
    const char* name;
    // Near means within three tiles on both axes at once. (3, -3) still holds the other player,
    // while (4, 0) and (-1, 4) each exceed the limit on one axis and let it walk.
    int dx, dz;
    bool walks;
};
const HoldCase kHolds[] = {
    {"at the spawn, five tiles from the nearest corner, it walks its circuit", 5, 4, true},
    {"three tiles off on both axes it stands", 3, -3, false},
    {"on its own tile's side it stands", 1, 0, false},
    {"four tiles off on one axis it walks on", 4, 0, true},
    {"four tiles off on the other axis it walks on", -1, 4, true},
};

void PrintTo(const HoldCase& c, std::ostream* os) { *os << c.name; }

class GameWorldHold : public ::testing::TestWithParam<HoldCase> {};

TEST_P(GameWorldHold, TheOtherPlayerStandsWhileThePlayerIsNear) {
    const HoldCase& c = GetParam();
    GameWorld world;
    world.Populate(1, 0);
    const int cornerX = kSpawn.x - 5, cornerZ = kSpawn.z - 4;
    world.Answer(Step(uint16_t(cornerX + c.dx), uint16_t(cornerZ + c.dz)), 0);
    int steps = 0;
    // Steps are counted over ten seconds in ticks of 100 ms. One is enough to count as walking,
    // since the rows ask only whether it moves.
    for (uint32_t t = 0; t <= 10000; t += 100)
        for (uint16_t type : Types(world.Tick(t))) steps += type == 0x44E;
    EXPECT_EQ(steps > 0, c.walks);
    if (c.walks) return;
    // The player leaves: it walks on at once.
    world.Answer(Step(uint16_t(kSpawn.x), uint16_t(kSpawn.z)), 10000);
    // The wait does not start anew when the player leaves: the very next tick brings the step. Its
    // target, four tiles west of the first corner, also shows that the other player had stayed on
    // that corner.
    const GameWorld::Packets on = world.Tick(10100);
    EXPECT_EQ(std::count(on.begin(), on.end(), CharacterMovePacket(GameWorld::kOtherPlayerId, uint16_t(cornerX - 4),
                                                                   uint16_t(cornerZ), 1)),
              1);
}

INSTANTIATE_TEST_SUITE_P(Table, GameWorldHold, ::testing::ValuesIn(kHolds),
                         [](const auto& info) { return RowName(info.param.name); });

// What a reset clears is shown again where it now stands: the dead monster lying until it is taken
// away, the npc where its walk took it, the other player on its corner unless it is away.
TEST(GameWorld, ShownAgainWhereEverythingNowStands) {
    GameWorld world;
    EXPECT_TRUE(world.ShowAgain().empty()) << "nothing before the world is shown";
    world.Populate(1, 0);
    Kill(world, GameWorld::kFirstMonsterId);
    // The monster died at time 10, and this tick must come before its removal is due; the list
    // below still expects five monsters.
    world.Tick(GameWorld::kNpcWalkMs);   // the npc walks out, the other player takes a step
    GameWorld::Packets again = world.ShowAgain();
    // The order is that of Populate without the ground items, so neither the two laid out nor the
    // new drop is sent again.
    ASSERT_EQ(Types(again), (std::vector<uint16_t>{0x578, 0x578, 0x578, 0x578, 0x578, 0x514, 0x3EB}));
    ByteReader dead(again[0].data(), again[0].size());
    dead.Skip(9);
    EXPECT_EQ(dead.I32(), 0) << "the dead one shown dead";
    ByteReader npc(again[5].data(), again[5].size());
    npc.Skip(5);
    EXPECT_EQ(npc.U16(), kSpawn.x + 3) << "where its walk took it";
    ByteReader other(again[6].data(), again[6].size());
    other.Skip(5);
    // The circuit's first corner is five tiles west of the spawn and one step goes four further,
    // hence 9.
    EXPECT_EQ(other.U16(), kSpawn.x - 9) << "on the corner its one step took it to";
    EXPECT_EQ(other.U16(), kSpawn.z - 4);

    // Later than the removal time of a monster killed at 10 but before its return, so four are
    // left. The other player is then sent away separately, and each absence shortens the list by
    // one.
    world.Tick(30 + GameWorld::kRemoveAfterMs);
    world.SetOtherPresent(false, 30 + GameWorld::kRemoveAfterMs);
    EXPECT_EQ(Types(world.ShowAgain()), (std::vector<uint16_t>{0x578, 0x578, 0x578, 0x578, 0x514}))
        << "neither the dead monster taken away nor the other player gone away";
}

TEST(GameWorld, TheWorldMovesByItself) {
    GameWorld world;
    world.Populate(1, 0);
    std::vector<uint16_t> seen;
    // Runs ten seconds of world time with no request at all, so whatever is collected comes from
    // Tick alone.
    for (uint32_t t = 0; t <= 10000; t += 100)
        for (uint16_t type : Types(world.Tick(t))) seen.push_back(type);
    auto count = [&](uint16_t type) { return std::count(seen.begin(), seen.end(), type); };
    EXPECT_GT(count(0x57C), 0);   // monsters wander
    EXPECT_GT(count(0x517), 0);   // the npc walks
    // A lower bound, not an exact count: at a step a second, ten seconds leave room for the first
    // step to start late.
    EXPECT_GE(count(0x44E), 9);   // the other player's circuit, a step a second
}

}  // namespace
