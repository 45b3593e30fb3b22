// The chat line's parser against a script with the real words: what each line sends or refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/FrameTime.h"
#include "tests/support/MemoryTables.h"
#include "tests/support/RowName.h"
#include "tests/windows/social/ChatFixture.h"
#include "tools/formats/CurseListWriter.h"

namespace {

// Types lines into the chat parser and compares the packets sent, as hex, and the notice shown
// with what each line should give. ParseTable sets up the player first, because the parser's
// answer depends on rank, ban, energy, party and guild; OptionTable checks the words that switch
// game options. The single tests follow state that lasts from line to line: the whisper targets,
// the flood list and the pending request. Type clears the request mark after each line, so tests
// of that mark call ParseChatLine directly. The constant here means no option or no notice, as
// neither is ever numbered below 0 in the tables.
constexpr int kNone = -1;

// The defaults describe a player with no ban and enough energy for each channel, so a row names
// only what differs. Designated initialisers must follow the order of these fields.
struct Player {
    bool gm = false;
    int16_t ban = 0;
    int16_t energy = 100;
    int party = 0;          // 0 none, 1 a member, 2 the leader
    bool combat = false;
    int optionOff = kNone;
    bool guild = false;
};

struct ParseCase {
    const char* name;
    Player who;
    const char* line;                     // UTF-8, typed under CP949
    // In sending order. An empty list means the line must send nothing.
    std::vector<std::string> sent;        // payloads as hex
    int notice;                           // text-script line shown, kNone for none
};

// The same name in its two wire forms: most commands put a length byte of 04 before these four
// bytes, while refusing and expelling send the 14-byte field below, padded with ten zeros.
const std::string kPl02 = "70 6C 30 32";
const std::string kPl02Field = kPl02 + " 00 00 00 00 00 00 00 00 00 00";

// A payload opens with its type, low byte first, so EE 03 is 0x3EE. Numbers are two bytes in the
// same order: in the GM ban, 0A 00 is 10 minutes and the 02 after it becomes 00 when no minutes
// are given. The energy limits are inclusive, so a shout passes at 5 and is refused at 4. An
// emote's text keeps the space after the word, which makes " text" 5 bytes long.
const ParseCase kParseCases[] = {
    {"whisper sends name and text", {}, "/w pl02 hello", {"EE 03 04 " + kPl02 + " 05 68 65 6C 6C 6F"}, kNone},
    {"Korean whisper word", {}, "/전음 pl02 hi", {"EE 03 04 " + kPl02 + " 02 68 69"}, kNone},
    {"whisper without text only records", {}, "/w pl02", {}, kNone},
    {"whisper while banned", {.ban = 3}, "/w pl02 hi", {}, 0x41},
    {"whisper channel off", {.optionOff = 11}, "/w pl02 hi", {}, kNone},
    {"shout below 5", {.energy = 4}, "/s hi", {}, 0x42},
    {"shout at 5", {.energy = 5}, "/s hi", {"EF 03 02 68 69"}, kNone},
    {"shout without text", {}, "/s ", {}, kNone},
    {"world below 30", {.energy = 29}, "/a hi", {}, 0x43},
    {"world at 30", {.energy = 30}, "/a hi", {"F7 03 02 68 69"}, kNone},
    {"region below 10", {.energy = 9}, "/r hi", {}, 0x44},
    {"region at 10", {.energy = 10}, "/r hi", {"F8 03 02 68 69"}, kNone},
    {"region energy is tested before the ban", {.ban = 2, .energy = 9}, "/r hi", {}, 0x44},
    {"banned player still announces", {.ban = 5}, "/t news", {"F1 03 04 6E 65 77 73"}, kNone},
    {"GM notice", {.gm = true}, "/n hi", {"F4 03 02 68 69"}, kNone},
    {"GM notice from a player", {}, "/n hi", {}, kNone},
    {"GM ban", {.gm = true}, "/ban pl02 10", {"F2 03 04 " + kPl02 + " 0A 00 02"}, kNone},
    {"GM ban without minutes lifts", {.gm = true}, "/ban pl02", {"F2 03 04 " + kPl02 + " 00 00 00"}, kNone},
    {"GM ban of a short name", {.gm = true}, "/ban pl 10", {}, 0x4A},
    {"GM ban of a 14-byte name", {.gm = true}, "/ban abcdefghijklmn 10", {}, 0x4A},
    {"GM ban beyond u16", {.gm = true}, "/ban pl02 70000", {}, 0x4A},
    {"ban from a player", {}, "/ban pl02 10", {}, kNone},
    {"GM name command", {.gm = true}, "/call pl02", {"F3 03 04 " + kPl02}, kNone},
    {"GM name command of a short name", {.gm = true}, "/call pl", {}, 0x4A},
    {"GM value command", {.gm = true}, "/set 3 4", {"FA 03 03 00 04 00"}, kNone},
    {"GM value command with extra word", {.gm = true}, "/set x 0 4", {"FA 03 00 00 04 00"}, kNone},
    {"GM value a of 0 without extra word", {.gm = true}, "/set 0 4", {}, 0x4A},
    {"GM value beyond u16", {.gm = true}, "/set 1 70000", {}, 0x4A},
    {"GM value with wrong spaces", {.gm = true}, "/set 1", {}, 0x4A},
    {"GM value to a player", {.gm = true}, "/give pl02 1 2", {"FB 03 04 " + kPl02 + " 01 00 02 00"}, kNone},
    {"refuse whispers", {}, "/ig pl02", {"44 07 01 " + kPl02Field}, kNone},
    {"accept whispers again", {}, "/unig pl02", {"44 07 00 " + kPl02Field}, kNone},
    {"refusing oneself does nothing", {}, "/ig me01", {}, kNone},
    {"refusing a short name", {}, "/ig ab", {}, 0x4A},
    {"refusal list", {}, "/iglist", {"41 07"}, kNone},
    {"refusal list is an exact word", {}, "/iglist x", {}, 0x46},
    {"report sends the whole line", {}, "/report x", {"F9 03 09 2F 72 65 70 6F 72 74 20 78"}, kNone},
    {"invite as a member who does not lead", {.party = 1}, "/inv pl02", {}, 0x45},
    {"leave the party", {.party = 1}, "/leave", {"83 07"}, kNone},
    {"leave without a party", {}, "/leave", {}, kNone},
    {"disband as leader", {.party = 2}, "/disband", {"88 07"}, kNone},
    {"disband as member", {.party = 1}, "/disband", {}, kNone},
    {"expel as leader", {.party = 2}, "/kick pl02", {"89 07 " + kPl02Field}, kNone},
    {"party talk", {.party = 1}, "/p hi", {"84 07 02 68 69"}, kNone},
    {"party talk without a party", {}, "/p hi", {}, kNone},
    {"guild talk", {.guild = true}, "/g hi", {"75 07 02 68 69"}, kNone},
    {"guild talk without a guild", {}, "/g hi", {}, kNone},
    {"hash line", {}, "#lvl 5", {"E8 03 6C 76 6C 20 35"}, kNone},
    {"hash line of a banned player", {.ban = 1}, "#lvl", {}, 0x41},
    {"hash line of a banned GM", {.gm = true, .ban = 1}, "#lvl", {"E8 03 6C 76 6C"}, kNone},
    {"talk of a banned GM", {.gm = true, .ban = 1}, "hi", {}, 0x41},
    {"talk", {}, "hi there", {"ED 03 08 68 69 20 74 68 65 72 65"}, kNone},
    {"talk with the say channel off", {.optionOff = 7}, "hi", {}, kNone},
    {"emote with text says it and plays", {}, "/bow text", {"ED 03 05 20 74 65 78 74", "55 04 02 01"}, kNone},
    {"Korean emote word", {}, "/절", {"55 04 02 01"}, kNone},
    {"emote 25", {}, "/go", {"55 04 19 01"}, kNone},
    {"emote with text while banned still plays", {.ban = 1}, "/bow text", {"55 04 02 01"}, 0x41},
    {"emote in combat mode", {.combat = true}, "/bow", {}, 0x47},
    {"unknown emote", {}, "/zzz", {}, 0x46},
    {"a word merely starting a line runs its command", {}, "/w pl02 hi there", {"EE 03 04 " + kPl02 + " 08 68 69 20 74 68 65 72 65"}, kNone},
};

class ParseTable : public ChatFixture, public testing::WithParamInterface<ParseCase> {};

TEST_P(ParseTable, SendsOrRefuses) {
    const ParseCase& c = GetParam();
    // The player's state has to be complete before Type runs, since the line is parsed and
    // answered within that call.
    LocalPlayer->record.gmFlag = c.who.gm ? 1 : 0;
    LocalPlayer->record.chatBan = c.who.ban;
    LocalPlayer->record.energy = c.who.energy;
    LocalPlayer->combatMode = c.who.combat ? 1 : 0;
    if (c.who.optionOff != kNone) GameOptions[size_t(c.who.optionOff)] = 0;
    // A party of the ids in order, the leader first.
    auto party = [&](std::initializer_list<uint16_t> ids) {
        for (uint16_t id : ids) {
            PartyMember m;
            m.id = id;
            menus.partyMenu.AddMember(&m);
        }
    };
    // The local player's id is 7, so {9, 7} makes it a member under 9 and {7, 9} makes it the
    // leader.
    if (c.who.party == 1) party({9, 7});
    if (c.who.party == 2) party({7, 9});
    if (c.who.guild) {
        menus.guildData->members.push_back(std::make_unique<GuildMember>());
        LocalPlayer->record.SetGuildName("clan");
        LocalPlayer->record.guildRank = 2;
    }
    Type(c.line);
    // The whole list is compared, so an extra packet or a changed order fails as well; an emote
    // with text must send the talk before the emote.
    EXPECT_EQ(SentHex(), c.sent);
    EXPECT_EQ(Notice(), c.notice == kNone ? std::string() : Line(c.notice));
}

INSTANTIATE_TEST_SUITE_P(Chat, ParseTable, testing::ValuesIn(kParseCases),
                         [](const auto& info) { return RowName(info.param.name); });

struct OptionCase {
    const char* name;
    const char* line;
    int option;
    uint8_t value;
};

// The fixture starts with each option at 1, so 0 shows that the word worked and 1 that it was
// ignored. "/sayoffxx" matches by its beginning, while "/whisperoff" must be the entire line, so
// adding " now" leaves option 11 at 1.
const OptionCase kOptionCases[] = {
    {"prefix word switches say off", "/sayoffxx", 7, 0},
    {"Korean word switches the guild channel off", "/문파끔", 13, 0},
    {"exact word switches whispers off", "/whisperoff", 11, 0},
    {"exact word with more does nothing", "/whisperoff now", 11, 1},
    {"party invitations refused", "/noparty", 16, 0},
    {"trade refused", "/notrade", 15, 0},
};

class OptionTable : public ChatFixture, public testing::WithParamInterface<OptionCase> {};

TEST_P(OptionTable, SetsTheOption) {
    const OptionCase& c = GetParam();
    Type(c.line);
    EXPECT_EQ(GameOptions[size_t(c.option)], c.value);
}

INSTANTIATE_TEST_SUITE_P(Chat, OptionTable, testing::ValuesIn(kOptionCases),
                         [](const auto& info) { return RowName(info.param.name); });

class ChatParse : public ChatFixture {};

// The newest target is at index 0 and the others move up one. The 16-letter name is cut to 13
// bytes, which with its terminator makes 14.
TEST_F(ChatParse, WhisperTargetsMoveOlder) {
    Type("/w pl02 a");
    Type("/w pl03 b");
    Type("/w abcdefghijklmnop c");
    EXPECT_STREQ(chat().whisperTargets[0].data(), "abcdefghijklm") << "cut to 13 bytes";
    EXPECT_STREQ(chat().whisperTargets[1].data(), "pl03");
    EXPECT_STREQ(chat().whisperTargets[2].data(), "pl02");
}

// The first two equal lines go out; the third is replaced by a ban request for the player's own
// name, with 01 00 for one minute and without the last byte that a GM's ban carries.
TEST_F(ChatParse, FloodTurnsTheThirdLineIntoASelfBan) {
    Type("spam");
    Type("spam");
    Type("spam");
    EXPECT_EQ(SentHex(), (std::vector<std::string>{"ED 03 04 73 70 61 6D", "ED 03 04 73 70 61 6D",
                                                   "F2 03 04 6D 65 30 31 01 00"}));
    sent.clear();
    // This line still goes out, which shows that asking for the ban does not ban the player
    // locally; in these tests the ban is stored when the 0x3F2 packet arrives.
    Type("spam ");
    EXPECT_EQ(SentHex(), std::vector<std::string>{"ED 03 05 73 70 61 6D 20"}) << "an extra space is another line";
}

// The first line sets the request mark, so the second is dropped unsent but still counted. Once
// the mark is cleared, the next "spam" is the third and turns into the ban request, which leaves
// two packets for three lines.
TEST_F(ChatParse, LineDroppedByTheOnceRuleStillCountsAndSixtySecondsForgetIt) {
    chat().ParseChatLine("spam");   // not answered: the next one is dropped, but remembered
    chat().ParseChatLine("spam");
    chat().requestPending = 0;
    chat().ParseChatLine("spam");
    EXPECT_EQ(SentHex(), (std::vector<std::string>{"ED 03 04 73 70 61 6D", "F2 03 04 6D 65 30 31 01 00"}));
    sent.clear();
    const float frame = FrameSeconds;
    // One frame of 61 seconds takes the entries past their sixty seconds in a single call.
    // FrameSeconds is global, so it is put back straight after.
    FrameSeconds = 61.0f;
    chat().AgeFloodEntries();
    FrameSeconds = frame;
    // The mark is not cleared by hand before this line, so the test also relies on the ban request
    // leaving it unset.
    chat().ParseChatLine("spam");
    EXPECT_EQ(SentHex(), std::vector<std::string>{"ED 03 04 73 70 61 6D"});
}

TEST_F(ChatParse, GameMasterIsNotFloodControlled) {
    LocalPlayer->record.gmFlag = 1;
    for (int i = 0; i < 3; ++i) Type("spam");
    EXPECT_EQ(sent.size(), 3u);
    EXPECT_EQ(SentHex().back(), "ED 03 04 73 70 61 6D");
}

// Each pair is a forbidden word and its replacement. "a b c" matches "abc" despite the spaces and
// goes out as "xyz", 3 bytes. "nope" has an empty replacement and empties the entire line, "say "
// included, so the packet carries a length of 0.
TEST_F(ChatParse, TalkPassesTheForbiddenWordFilter) {
    SampleTables tables = MakeSampleTables();
    tables.curse = CurseListContent({{"abc", "xyz"}, {"nope", ""}});
    ASSERT_TRUE(LoadTables(tables));
    Type("a b c");
    Type("say nope");
    // The tables are global, so they are freed here to keep the filter out of later tests.
    TableMgr.FreeAll();
    EXPECT_EQ(SentHex(), (std::vector<std::string>{"ED 03 03 78 79 7A", "ED 03 00"}))
        << "an emptied line still goes out";
}

// "/fpsx" toggles too, as the command matches by its beginning, so two lines give two toggles.
TEST_F(ChatParse, FrameRateCommandTogglesTheScene) {
    struct Scene : FakeScene {
        void ToggleFrameRate() override { ++toggles; }
        int toggles = 0;
    } fps;
    menus.scene = &fps;
    Type("/fps");
    Type("/fpsx");
    // The window must not keep a pointer to fps, which is destroyed when this test returns, before
    // TearDown runs.
    menus.scene = &scene;
    EXPECT_EQ(fps.toggles, 2);
}

}  // namespace
