// The loopback server's game side: whom it enters, where, the options it answers, the hit reports
// it answers, and its effects script.
#include "tools/loopback/GameResponder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "support/CatalogueChecks.h"
#include "support/ScratchDir.h"
#include "tools/loopback/LoopbackServer.h"
#include "tools/sampledata/SampleMaps.h"

namespace {

// Builds the entry request. The fields take 2 + 2 + 14 + 2 + 4 = 24 bytes, so the default size
// leaves them whole.
std::vector<uint8_t> EnterRequest(const std::string& name, uint16_t map, uint16_t version = 1005, size_t size = 24) {
    ByteWriter w;
    w.U16(0x3E9);
    w.U16(version);
    w.FixedString(name, 14);
    w.U16(map);
    w.U32(7);
    // The resize comes last so that a size of 20 cuts off just the closing four-byte word. Name,
    // version and map stay readable, and only the length can be the reason for a refusal. A size
    // above 24 would pad with zeros instead.
    w.Data().resize(size, 0);
    return w.Data();
}

// One entry request and the result byte it must bring. Every row after the second departs from the
// first in a single respect, so a row that fails points at the one check that broke.
struct EnterCase {
    const char* name;
    int slot;            // the account entry whose name is sent; -1 an unknown name
    int mapDelta;        // added to the entry's map
    uint16_t version;
    size_t size;
    uint8_t result;      // 0 refused, 1 entered
};
const EnterCase kEnters[] = {
    {"a character of the account on its map", 0, 0, 1005, 24, 1},
    {"the second character", 1, 0, 1005, 24, 1},
    {"a name the account does not hold", -1, 0, 1005, 24, 0},
    {"the right name on another map", 0, 1, 1005, 24, 0},
    {"another client version", 0, 0, 1004, 24, 0},
    {"a request cut short", 0, 0, 1005, 20, 0},
};

class GameEnter : public ::testing::TestWithParam<EnterCase> {};

TEST_P(GameEnter, PlacesOnlyTheAccountsCharactersOnTheirSpawnTile) {
    ScratchDir dir;
    LoginResponder account(dir.HostPath(LoginResponder::kAccountFile), 1);
    ASSERT_TRUE(account.Load());
    GameResponder game(account);
    const EnterCase& c = GetParam();
    // The unknown name still borrows entry 0 for its map, so that row is wrong in the name alone.
    const LoginResponder::Entry& e = account.Entries()[size_t(c.slot < 0 ? 0 : c.slot)];
    const std::string name = c.slot < 0 ? "Nobody" : e.record.Name();
    const auto answers = game.Answer(EnterRequest(name, uint16_t(e.map + c.mapDelta), c.version, c.size));
    // This has to be an ASSERT: the lines below index answers[0], which does not exist when
    // nothing was answered.
    ASSERT_FALSE(answers.empty()) << c.name;
    // A placed guild member's guild lists follow the answer; nothing else does.
    EXPECT_EQ(answers.size(), c.result == 1 && e.record.guildRank != 0 ? 2u : 1u) << c.name;
    // Packet types are little-endian, low byte first: bytes 0x6F 0x07 read as 0x76F. The loop
    // starts at 1 because answers[0] is the entry answer itself, and it does nothing for a refused
    // entry or a character without a guild.
    for (size_t i = 1; i < answers.size(); ++i) EXPECT_EQ(answers[i][0] | answers[i][1] << 8, 0x76F) << c.name;
    // A refusal is as long as an acceptance. The 19 bytes are the type 2, the result 1, the id 2,
    // the tile 4, the date 4, four bytes passed over below, and two single bytes at the end.
    ASSERT_EQ(answers[0].size(), 19u) << c.name;
    ByteReader in(answers[0].data(), answers[0].size());
    EXPECT_EQ(in.U16(), 0x3E9);
    EXPECT_EQ(in.U8(), c.result) << c.name;
    // The responder's own state must agree with the byte it sent: a refused entry leaves nobody
    // placed.
    EXPECT_EQ(game.Placed(), c.result == 1) << c.name;
    // For a refusal only the result byte is fixed; what fills the other 16 bytes is left open.
    if (c.result != 1) return;
    // The id is derived from the account slot, so slot 0 gets kPlayerIdBase itself and slot 1 the
    // id after it. The script test below relies on this when it takes kPlayerIdBase as the player.
    EXPECT_EQ(in.U16(), GameResponder::kPlayerIdBase + e.slot);
    const SampleCell spawn = SampleSpawnTile(e.map);
    EXPECT_EQ(in.U16(), spawn.x);
    EXPECT_EQ(in.U16(), spawn.z);
    EXPECT_EQ(in.U16(), GameResponder::kYear);
    EXPECT_EQ(in.U8(), GameResponder::kMonth);
    EXPECT_EQ(in.U8(), GameResponder::kDay);
    in.Skip(4);
    EXPECT_EQ(in.U8(), GameResponder::kSnowOff);
    EXPECT_NE(in.U8(), 3) << "a snow display of 3 would keep the snow out of view";
}

INSTANTIATE_TEST_SUITE_P(Rows, GameEnter, ::testing::ValuesIn(kEnters));

// Every answerer works on the one record of the placed character, and the account keeps it.
TEST(GameResponder, TheItemWarehouseAndMerchantAnswersShareOneBag) {
    // The requests run in a fixed order, each depending on the bag the previous one left: move,
    // deposit, a sale that must fail, then a purchase. Slots in requests count from 1 while the
    // bag array counts from 0, so slot 2 is bag[1] and slot 20 is bag[19].
    ScratchDir dir;
    LoginResponder account(dir.HostPath(LoginResponder::kAccountFile), 1);
    ASSERT_TRUE(account.Load());
    GameResponder game(account);
    // A copy, not a reference: the answers below change the account's record, and the sword and
    // the money must be remembered as they were before.
    const LoginResponder::Entry first = account.Entries()[0];
    ASSERT_FALSE(game.Answer(EnterRequest(first.record.Name(), first.map)).empty());
    ASSERT_TRUE(game.Placed());
    const ItemSlot sword = first.record.bag[1];
    ASSERT_NE(sword.itemId, 0);
    // The move's target has to start empty, otherwise the later checks on slot 20 could not tell
    // the moved sword from what lay there.
    ASSERT_EQ(first.record.bag[19].itemId, 0);

    game.Answer({0x21, 0x07, 2, 20});   // the inventory moves the sword from slot 2 to slot 20
    // The warehouse deposits it from where the move put it: page 1, place 3.
    const auto deposit = game.Answer({0x78, 0x07, 1, 20, 1, 0, 0, 0, 1, 3});
    // Only the first of the two answers is looked at, and of it only the type 0x778, the number of
    // changed slots and the slot.
    ASSERT_EQ(deposit.size(), 2u);
    ASSERT_GE(deposit[0].size(), 4u);
    EXPECT_EQ(std::vector<uint8_t>(deposit[0].begin(), deposit[0].begin() + 4), (std::vector<uint8_t>{0x78, 0x07, 1, 20}))
        << "bag slot 20 changed";
    // Page 1, place 3 is index 2 of the store, as places count from 1 too.
    EXPECT_EQ(game.Store().Store()[2].itemId, sword.itemId) << "the warehouse saw the moved sword";
    // The merchant no longer buys a sword from slot 20: it is in the warehouse now.
    EXPECT_TRUE(game.Answer({0x15, 0x07, 0xB8, 0x0B, 1, 20, 1, 0, 0, 0}).empty());
    // It buys one potion, paid from the money the record holds.
    const uint32_t money = first.record.bag[0].count;
    ASSERT_EQ(game.Answer({0x11, 0x07, 0xB8, 0x0B, 1, 1, 1, 0, 0, 0}).size(), 1u);

    // Read through the account, not through the responder, so a responder working on a private
    // copy of the record would fail here.
    const CharacterRecord& kept = account.Entries()[0].record;
    EXPECT_EQ(kept.bag[1].itemId, 0);
    EXPECT_EQ(kept.bag[19].itemId, 0) << "the deposit reached the account";
    EXPECT_LT(kept.bag[0].count, money) << "the purchase reached the account";
    // A second responder on the same path has nothing but the file to go by, so equal bags mean
    // the changes were written out and not just held in memory.
    LoginResponder reread(dir.HostPath(LoginResponder::kAccountFile), 1);
    ASSERT_TRUE(reread.Load());
    EXPECT_EQ(reread.Entries()[0].record.bag, kept.bag) << "and its file";
}

// The first character placed and its world shown, as the served frames do after the entry.
const LoginResponder::Entry& PlaceFirst(LoginResponder& account, GameResponder& game) {
    // The returned reference points into the account's own entries. A caller that needs the values
    // from before later requests must copy it, as the revival test does.
    const LoginResponder::Entry& e = account.Entries()[0];
    EXPECT_FALSE(game.Answer(EnterRequest(e.record.Name(), e.map)).empty());
    // The entry's answer holds no monsters, npc or items, so the world is filled here. The packets
    // are dropped because these tests look only at what later requests bring.
    game.World().Populate(e.map, 0);
    return e;
}

// The death dialog's revival: the reset stands the player up on the tile its last step ended on, and
// the monsters, the npc and the other player the client then clears are shown again.
TEST(GameResponder, ARevivalStandsThePlayerUpWhereItFellAndShowsTheWorldAgain) {
    ScratchDir dir;
    LoginResponder account(dir.HostPath(LoginResponder::kAccountFile), 1);
    ASSERT_TRUE(account.Load());
    GameResponder game(account);
    const LoginResponder::Entry e = PlaceFirst(account, game);
    const SampleCell spawn = SampleSpawnTile(e.map);
    // One tile off the spawn on both axes and in opposite directions, so a reset that used the
    // spawn, or took over only one coordinate, would not match.
    const uint16_t x = uint16_t(spawn.x + 1), z = uint16_t(spawn.z - 1);
    ByteWriter step;   // the step from the spawn onto (x, z), walking
    step.U16(0x44D);
    for (uint16_t v : {uint16_t(spawn.x), uint16_t(spawn.z), x, z}) step.U16(v);
    step.U8(1);
    game.Answer(step.Data());
    const auto answers = game.Answer({0xDD, 0x05});
    std::vector<uint16_t> types;
    for (const auto& a : answers) types.push_back(uint16_t(a[0] | a[1] << 8));
    // The reset comes first, then five monsters, the npc and the other player. No 0x6A4 is among
    // them: the items on the ground are not sent again.
    EXPECT_EQ(types, (std::vector<uint16_t>{0x5DC, 0x578, 0x578, 0x578, 0x578, 0x578, 0x514, 0x3EB}));
    ByteWriter reset;
    reset.U16(0x5DC);
    reset.U16(x);
    reset.U16(z);
    // The player stands up with full health, whatever it had when it fell.
    reset.I32(e.record.hpMax);
    ASSERT_FALSE(answers.empty());
    EXPECT_EQ(answers[0], reset.Data());
}

// A kill's level-up reaches the account, and the five points it brings can be spent at once.
TEST(GameResponder, ALevelEarnedByAKillIsKeptAndItsPointsSpent) {
    // Walks through one level-up from start to end: no points at first, a kill that crosses the
    // threshold, the level saved to the file, then exactly five raises.
    ScratchDir dir;
    LoginResponder account(dir.HostPath(LoginResponder::kAccountFile), 1);
    ASSERT_TRUE(account.Load());
    std::vector<LoginResponder::Entry> entries = account.Entries();
    // Entries() is copied, changed and handed back before the responder is built, so the character
    // is placed with these values. The first monster brings 1200, and 18380 + 1200 = 19580 is past
    // level 13 at 18480 but short of level 14 at 13^3 x 10 + 1300 = 23270.
    entries[0].record.level = 12;
    entries[0].record.experience = 18480 - 100;   // level 13 starts at 12^3 x 10 + 1200
    entries[0].record.freeStatPoints = 0;
    account.SetEntries(entries);
    GameResponder game(account);
    PlaceFirst(account, game);
    const auto raise = std::vector<uint8_t>{0x24, 0x07, 1};
    // The points left stand in bytes 12 and 13 of the first answer. A missing answer gives -1,
    // which keeps it apart from an answered request that reports 0 points.
    auto pointsLeft = [](const std::vector<std::vector<uint8_t>>& a) { return a.empty() ? -1 : a[0][12] | a[0][13] << 8; };
    EXPECT_EQ(pointsLeft(game.Answer(raise)), 0) << "no point to spend yet";
    const std::vector<uint8_t> hit{0x5A, 0x04, 2, uint8_t(GameWorld::kFirstMonsterId), uint8_t(GameWorld::kFirstMonsterId >> 8)};
    for (int n = 0; n < 3; ++n) game.Answer(hit);   // three hits of 30 kill the first monster
    EXPECT_EQ(account.Entries()[0].record.level, 13);
    EXPECT_EQ(account.Entries()[0].record.experience, 18480 - 100 + GameWorld::kExperiencePerKind);
    LoginResponder reread(dir.HostPath(LoginResponder::kAccountFile), 1);
    ASSERT_TRUE(reread.Load());
    EXPECT_EQ(reread.Entries()[0].record.level, 13) << "and its file";
    // Each raise spends one point and reports what remains, so the five answers read 4, 3, 2, 1,
    // 0.
    for (int left = 4; left >= 0; --left) EXPECT_EQ(pointsLeft(game.Answer(raise)), left);
    // With nothing left the request is still answered and the number stays at 0 instead of
    // wrapping below it.
    EXPECT_EQ(pointsLeft(game.Answer(raise)), 0) << "five and no more";
}

TEST(GameResponder, OptionsTurnOnHoverHelpBalloonsNamesTheOwnHealthBarAndEveryChatChannelWithoutQuickSlots) {
    const std::vector<uint8_t> r = GameResponder::OptionsReply();
    ASSERT_EQ(r.size(), 20u);
    // The bytes are compared as hex text so that a mismatch prints both packets readably. The last
    // byte is the number of quick slots, 0 here; the quick slot test below raises it to 1.
    EXPECT_EQ(LoopbackServer::ToHex(r.data(), r.size()), LoopbackServer::ToHex(std::vector<uint8_t>{
        0x40, 0x07, 1, 0, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0}.data(), 20));
}

// What a new player sees from the first frame: the options the server hands over on entering.
struct OptionCase {
    // Names the trouble a player would have if the option had the wrong value, not the expected
    // state: "chat balloons off" is the row that demands 1.
    const char* name;
    // Counted from the first byte after the two-byte type, so index 13 is byte 15 of the reply.
    int index;
    uint8_t value;
};
const OptionCase kOptions[] = {
    {"hover help off: a new player never sees a button's tooltip", 0, 1},
    {"chat balloons off", 2, 1},
    {"names over characters off", 3, 1},
    {"the own health bar off", 4, 1},
    {"the plain chat channel off", 7, 1},
    {"guild chat off", 13, 1},
    {"an option nothing reads turned on", 15, 0},
};
TEST(GameResponder, OptionsStartAsANewPlayerNeedsThem) {
    const std::vector<uint8_t> r = GameResponder::OptionsReply();
    for (const OptionCase& c : kOptions) {
        ASSERT_GT(r.size(), size_t(2 + c.index)) << c.name;
        EXPECT_EQ(r[size_t(2 + c.index)], c.value) << c.name;
    }
}

// A request too short for its fields gives an empty text, not a partial one: the last move has one
// byte after its type where eight are needed.
TEST(GameResponder, DescribesMovesAndAttacks) {
    EXPECT_EQ(GameResponder::Describe({0x4D, 0x04, 1, 0, 2, 0, 3, 0, 4, 0}), "move 1,2 to 3,4");
    EXPECT_EQ(GameResponder::Describe({0x4F, 0x04, 1, 0, 0, 0, 0}), "attack mode 0 slot 0");
    EXPECT_EQ(GameResponder::Describe({0x4D, 0x04, 1}), "") << "cut short";
}

// The hit report is answered with the hit of the last skill used on that target.
struct ReportCase {
    const char* name;
    std::vector<std::vector<uint8_t>> before;   // requests the client sent first
    std::vector<uint8_t> report;
    std::vector<uint8_t> answer;                 // empty: none
};
const ReportCase kReports[] = {
    {"no attack yet: the sample flying skill", {}, {0x60, 0x04, 2, 0x01, 0x02}, {0x60, 0x04, 4, 0, 2, 0x01, 0x02}},
    {"a character target keeps its kind", {}, {0x60, 0x04, 3, 0x64, 0x00}, {0x60, 0x04, 4, 0, 3, 0x64, 0x00}},
    {"a short report is not answered", {}, {0x60, 0x04, 2, 0x01}, {}},
};

// The account is never loaded and nobody is placed, so hit reports are answered without an entry.
// Each row gets its own responder, which keeps one row's requests from influencing the next.
TEST(GameResponder, AHitReportIsAnsweredWithTheHitOfTheLastSkillOnTheTarget) {
    ScratchDir dir;
    LoginResponder account(dir.HostPath(LoginResponder::kAccountFile), 1);
    for (const ReportCase& c : kReports) {
        GameResponder game(account);
        for (const auto& r : c.before) game.Answer(r);
        const auto answers = game.Answer(c.report);
        if (c.answer.empty()) EXPECT_TRUE(answers.empty()) << c.name;
        else EXPECT_EQ(answers, std::vector<std::vector<uint8_t>>{c.answer}) << c.name;
    }
    // The id is low byte first: 0x01 0x02 is 0x0201, or 513.
    EXPECT_EQ(GameResponder::Describe({0x60, 0x04, 2, 0x01, 0x02}), "hit report kind 2 id 513");
}

// The scripts of scripts/game hold only commands the game side runs, and aim at what the sample
// world shows: its monsters, the player of slot 0 and the other player.
struct ScriptCase {
    const char* file;
    // The exact number of send lines. It must be raised or lowered together with the script, and
    // it catches a file that is read as empty or only in part.
    int sends;
};
const ScriptCase kScripts[] = {
    {"effects.txt", 7}, {"stance.txt", 10}, {"death.txt", 1}, {"restricted.txt", 2}, {"refused-entry.txt", 1},
};

TEST(GameResponder, TheGameScriptsHoldOnlyValidCommandsAimedAtTheSampleWorld) {
    const uint16_t player = GameResponder::kPlayerIdBase;
    // Gives an empty text for a packet that may be sent and otherwise the complaint. It knows
    // where the targets stand in five packet types; any other type passes once its two type bytes
    // can be read.
    auto aimed = [&](const std::vector<uint8_t>& b) -> std::string {
        ByteReader in(b.data(), b.size());
        const uint16_t type = in.U16();
        std::vector<std::pair<uint8_t, uint16_t>> targets;   // (2 monster, 3 character) and id
        if (type == 0x460) {
            in.U16();
            const uint8_t kind = in.U8();
            targets.push_back({kind, in.U16()});
        } else if (type == 0x45F) {
            in.U16();
            // Stops as soon as a read fails, so a count larger than the entries that follow ends
            // the loop early and is reported below as cut short.
            for (uint8_t n = in.U8(); n > 0 && in.Ok(); --n) {
                const uint8_t kind = in.U8();
                targets.push_back({kind, in.U16()});
            }
        } else if (type == 0x45C || type == 0x649 || type == 0x745) {
            // These three types carry no kind byte; their target is taken as a character.
            targets.push_back({3, in.U16()});
        }
        // Checked before the targets, since an id read past the end means nothing and would give a
        // misleading complaint.
        if (!in.Ok()) return "cut short";
        for (const auto& [kind, id] : targets) {
            const bool monster = id >= GameWorld::kFirstMonsterId && id < GameWorld::kFirstMonsterId + GameWorld::kMonsterCount;
            // A character must be one of two ids. Every other kind, not just 2, has to fall in the
            // monster range, whose upper end is exclusive.
            if (kind == 3 ? id != player && id != GameWorld::kOtherPlayerId : !monster)
                return "aims at " + std::to_string(id) + ", whom the sample world does not show";
        }
        return "";
    };
    for (const ScriptCase& c : kScripts) {
        // The path starts at the source directory given by the build, so the test does not depend
        // on the directory it is run from.
        std::ifstream in(std::string(ORVEN_SOURCE_DIR) + "/scripts/game/" + c.file);
        ASSERT_TRUE(in) << c.file;
        std::string line;
        int sends = 0;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string cmd, rest;
            // Blank lines and lines starting with # are passed over. The first character can be
            // looked at because a successful read never leaves the word empty.
            if (!(words >> cmd) || cmd[0] == '#') continue;
            std::getline(words, rest);
            if (cmd == "send") {
                bool ok = false;
                const auto bytes = LoopbackServer::ParseHex(rest, &ok);
                EXPECT_TRUE(ok) << c.file << ": " << line;
                EXPECT_EQ(UncataloguedAnswer(bytes), "") << c.file << ": " << line;
                EXPECT_EQ(aimed(bytes), "") << c.file << ": " << line;
                ++sends;
            } else {
                // Only the command word of a wait or an expect is checked; what follows it is not.
                EXPECT_TRUE(cmd == "wait" || cmd == "expect") << c.file << ": " << line;
            }
        }
        EXPECT_EQ(sends, c.sends) << c.file;
    }
}

}  // namespace

namespace {

// Options asked for before an entry are held back and sent with it. The same responder is entered
// three times to show that its quick slots outlast an entry while the pending request does not.
TEST(GameResponder, TheQuickSlotListComesBackAtTheNextEntry) {
    ScratchDir dir;
    LoginResponder account(dir.HostPath(LoginResponder::kAccountFile), 1);
    ASSERT_TRUE(account.Load());
    GameResponder game(account);
    const LoginResponder::Entry& e = account.Entries()[1];   // no guild: no lists follow the options
    EXPECT_TRUE(game.Answer({0x40, 0x07}).empty()) << "the options wait for the entry";
    auto answers = game.Answer(EnterRequest(e.record.Name(), e.map));
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1], GameResponder::OptionsReply()) << "no quick slots yet";
    EXPECT_TRUE(game.Answer({0x42, 0x07, 9, 1, 2, 5}).empty());
    // Entry 3 is set and then cleared by zeros, so it must be missing from the list below, and so
    // must entry 40.
    EXPECT_TRUE(game.Answer({0x42, 0x07, 3, 1, 3, 1}).empty());
    EXPECT_TRUE(game.Answer({0x42, 0x07, 3, 0, 0, 0}).empty()) << "cleared again";
    EXPECT_TRUE(game.Answer({0x42, 0x07, 40, 1, 2, 5}).empty()) << "no such entry: ignored";
    game.Answer({0x40, 0x07});
    answers = game.Answer(EnterRequest(e.record.Name(), e.map));
    ASSERT_EQ(answers.size(), 2u);
    std::vector<uint8_t> expected = GameResponder::OptionsReply();
    // The closing byte becomes the count, and each quick slot adds four bytes in the order the
    // client sent them: 20 bytes grow to 24, ending in 9, 1, 2, 5.
    expected.back() = 1;
    expected.insert(expected.end(), {9, 1, 2, 5});
    EXPECT_EQ(answers[1], expected);
    EXPECT_EQ(game.Answer(EnterRequest(e.record.Name(), e.map)).size(), 1u) << "only when asked";
}

}  // namespace

namespace {

// The trade runs from the request to the final confirmation. The same request is sent before and
// after the entry, so the placement alone makes the difference; no world is populated here.
TEST(GameSocial, ThePlacedPlayersTradeWithTheOtherPlayerChangesItsOwnBag) {
    ScratchDir dir;
    LoginResponder account(dir.HostPath(LoginResponder::kAccountFile), 1);
    ASSERT_TRUE(account.Load());
    GameResponder game(account);
    const std::vector<uint8_t> ask{0x17, 0x07, uint8_t(GameWorld::kOtherPlayerId), uint8_t(GameWorld::kOtherPlayerId >> 8)};
    EXPECT_TRUE(game.Answer(ask).empty()) << "nobody trades before the placement";
    const LoginResponder::Entry& e = account.Entries()[0];
    game.Answer(EnterRequest(e.record.Name(), e.map));
    EXPECT_EQ(game.Answer(ask).size(), 5u) << "asked, accepted, two goods and ready";
    const auto done = game.Answer({0x1A, 0x07});
    // Both packets are indexed below, so their number is asserted first.
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(done[0][0] | done[0][1] << 8, 0x71F) << "the player's bag changes";
    EXPECT_EQ(done[1], (std::vector<uint8_t>{0x1B, 0x07, 3})) << "ended as done";
}

}  // namespace
