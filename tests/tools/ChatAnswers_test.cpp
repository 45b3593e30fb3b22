// The loopback server's chat answers, request by request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/ItemSlot.h"
#include "platform/ByteWriter.h"
#include "support/ScratchDir.h"
#include "tests/support/RowName.h"
#include "tools/loopback/ChatAnswers.h"
#include "tools/loopback/GameResponder.h"
#include "tools/loopback/GameWorld.h"
#include "tools/loopback/GuildAnswers.h"
#include "tools/loopback/LoginResponder.h"
#include "tools/samplebase/SampleCodePage.h"

namespace {

// Joins byte lists into one payload, so a row can mix literal bytes with text. The literals open
// with the message type, low byte first: 0xED, 0x03 is type 0x03ED.
std::vector<uint8_t> Bytes(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
std::vector<uint8_t> S(const std::string& s) { return {s.begin(), s.end()}; }
// Three syllables, six bytes.
const std::string kWanderer = InSampleCodePage(GameWorld::kOtherPlayerName);
// A name as a fixed 14-byte field: "me01" becomes its four bytes and ten zeros. A longer name
// would be cut at 14.
std::vector<uint8_t> Name14(const std::string& s) {
    auto v = S(s);
    v.resize(14, 0);
    return v;
}

// An empty answers list means the request is taken and nothing is sent back; the test keeps that
// apart from no value at all, the result for a request that is not chat.
struct AnswerCase {
    const char* name;
    std::vector<uint8_t> request;
    std::vector<std::vector<uint8_t>> answers;
};

// Say and whisper text follows a length byte, so the lengths must change with the text: the other
// player's reply carries 13, two bytes for each of its four syllables plus five single-byte
// characters. A whisper request gives the name with its own length, the answer gives it as a
// 14-byte field. The row that announces nine bytes and brings none expects no answer.
const AnswerCase kCases[] = {
    {"say is echoed with the player's id", Bytes({{0xED, 0x03, 2}, S("hi")}), {Bytes({{0xED, 0x03, 0, 100, 0, 2}, S("hi")})}},
    {"whisper to nobody is direction 2", Bytes({{0xEE, 0x03, 4}, S("pl02"), {2}, S("hi")}),
     {Bytes({{0xEE, 0x03}, Name14("pl02"), {2}, S("hi"), {2, 0}})}},
    {"whisper to the other player is answered",
     Bytes({{0xEE, 0x03, 6}, S(kWanderer), {2}, S("hi")}),
     {Bytes({{0xEE, 0x03}, Name14(kWanderer), {2}, S("hi"), {1, 0}}),
      Bytes({{0xEE, 0x03}, Name14(kWanderer), {13}, S(InSampleCodePage("잘 들리오: hi")), {0, 0}})}},
    {"guild talk comes back on its channel", Bytes({{0x75, 0x07, 1}, S("x")}),
     {Bytes({{0x75, 0x07, 0}, Name14("me01"), {1}, S("x")})}},
    {"own ban is who 1", Bytes({{0xF2, 0x03, 4}, S("me01"), {1, 0}}), {Bytes({{0xF2, 0x03}, Name14("me01"), {1, 0, 1}})}},
    {"short chat request still gets nothing wrong", {0xED, 0x03, 9}, {}},
    {"refusal list starts empty", {0x41, 0x07}, {{0x41, 0x07, 0}}},
    {"a refusal change that neither adds nor removes is dropped", Bytes({{0x44, 0x07, 2}, Name14("pest01")}), {}},
    {"a '#' line with nobody to act on is taken silently", Bytes({{0xE8, 0x03}, S("apply")}), {}},
};

class AnswerTable : public testing::TestWithParam<AnswerCase> {};

// Each row gets a fresh ChatAnswers, so no refusal list carries over from another row. The
// speaker's id 100 is what the say row expects back as 100, 0.
TEST_P(AnswerTable, Answers) {
    ChatAnswers chat;
    auto got = chat.Answer(GetParam().request, "me01", 100);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, GetParam().answers);
}

// googletest allows only letters, digits and underscores in these names, so two rows must still
// differ once RowName has replaced the rest.
INSTANTIATE_TEST_SUITE_P(Chat, AnswerTable, testing::ValuesIn(kCases),
                         [](const auto& info) { return RowName(info.param.name); });

// Adds one name twice and reads the list back: the second add answers 1, and the list still counts
// one name. The last request shows the other outcome, no value, for a type this class leaves to
// others.
TEST(ChatAnswers, RefusalListKeepsWhatWasAdded) {
    ChatAnswers chat;
    chat.Answer(Bytes({{0x44, 0x07, 1}, Name14("pest01")}), "me01", 100);
    auto again = chat.Answer(Bytes({{0x44, 0x07, 1}, Name14("pest01")}), "me01", 100);
    EXPECT_EQ(again->at(0)[2], 1) << "already listed";
    auto list = chat.Answer({0x41, 0x07}, "me01", 100);
    EXPECT_EQ(list->at(0), Bytes({{0x41, 0x07, 1}, Name14("pest01")}));
    EXPECT_FALSE(chat.Answer({0x52, 0x07}, "me01", 100).has_value()) << "not chat";
}

// A '#' line's first word picks the row; the rest of the line is its argument.
struct HashCase {
    const char* name;
    std::string line;
    std::vector<std::vector<uint8_t>> answers;
};

// The NUL row gives its string an explicit length of 8: "warn 4" is six characters, then come the
// NUL and a 9 that must not reach the kind. A bare "warn" expects kind 3. Lines that match no word
// still expect a taken request with no answer.
const HashCase kHashLines[] = {
    {"apply brings the other player's application", "apply",
     {Bytes({{0x71, 0x07}, Name14(kWanderer), {0, 1, 30, 0, 1, 0}})}},
    {"warn without a kind warns of dissolving", "warn", {{0x8E, 0x07, 3, 48, 0}}},
    {"warn with a kind", "warn 4", {{0x8E, 0x07, 4, 48, 0}}},
    {"the text ends at a NUL", std::string("warn 4\0" "9", 8), {{0x8E, 0x07, 4, 48, 0}}},
    {"a word is matched whole, not as a prefix", "applying", {}},
    {"a word the table does not hold", "nosuchword", {}},
    {"an empty line", "", {}},
};

class HashLines : public testing::TestWithParam<HashCase> {};

TEST_P(HashLines, GoToTheirWordsRow) {
    GuildAnswers guilds;
    CharacterRecord me = LoginResponder::MakeRecord(1, 1, "me01", 12);
    guilds.Answer(Bytes({{0x70, 0x07}, Name14("Riverfolk")}), me);   // founds a guild to act on
    ChatAnswers chat;
    // The targets are passed by address, so me and guilds are declared before chat and outlive it.
    chat.SetHashLineTargets({&me, &guilds});
    auto got = chat.Answer(Bytes({{0xE8, 0x03}, S(GetParam().line)}), "me01", 100);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, GetParam().answers);
}

INSTANTIATE_TEST_SUITE_P(Chat, HashLines, testing::ValuesIn(kHashLines),
                         [](const auto& info) { return RowName(info.param.name); });

}  // namespace

namespace {

// The '#' lines through the game side as it is wired: the other player's deeds, the player's
// answers to them and what each shows. Every row starts from a placed player (id 100, "me01" is not
// assumed: the account's first name) in a populated world.
constexpr uint16_t kMe = GameResponder::kPlayerIdBase, kOther = GameWorld::kOtherPlayerId;
using Payloads = std::vector<std::vector<uint8_t>>;

// Low byte first, as the payloads carry numbers: 1005 gives 0xED, 0x03.
std::vector<uint8_t> U16(uint16_t v) { return {uint8_t(v), uint8_t(v >> 8)}; }
std::vector<uint8_t> U32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }
std::vector<uint8_t> Hash(const std::string& text) { return Bytes({{0xE8, 0x03}, S(text)}); }

// Stand-ins in the table for what depends on the placed character or the world.
const std::vector<uint8_t> kMyRowMark{0xFF, 0x01}, kAppearMark{0xFF, 0x02};

// One party row of 28 bytes: id, 14-byte name, level with three zero bytes, life and its full
// value of 100. The defaults are the other player's level and life before any deed changes them.
std::vector<uint8_t> OtherRow(uint8_t level = 30, uint32_t life = 80) {
    return Bytes({U16(kOther), Name14(kWanderer), {level, 0, 0, 0}, U32(life), U32(100)});
}
std::vector<uint8_t> Invitation() { return Bytes({{0x80, 0x07}, Name14(kWanderer)}); }
// A party of two, the other player's row first. The mark must stay the last two bytes, because the
// test looks for it only at the end and puts the player's own row there.
std::vector<uint8_t> Joined(uint8_t level = 30, uint32_t life = 80) {
    return Bytes({{0x85, 0x07, 2}, OtherRow(level, life), kMyRowMark});
}
// The item's bytes come from ItemSlot::Write, so the expected payload follows that layout instead
// of repeating it.
std::vector<uint8_t> PartnerItem(uint8_t slot, uint16_t id, uint32_t count) {
    ItemSlot item;
    item.itemId = id;
    item.count = count;
    ByteWriter w;
    w.U16(0x71D), w.U8(1), w.U8(slot);
    item.Write(w);
    return w.Data();
}

// Replies to a party invitation: the byte after the type is 0 for yes, 1 for no and 2 for timed
// out. A trade reply names the asker first, and its no is 2.
const std::vector<uint8_t> kYes{0x82, 0x07, 0}, kNo{0x82, 0x07, 1}, kTimedOut{0x82, 0x07, 2};
const std::vector<uint8_t> kTradeYes = Bytes({{0x18, 0x07}, U16(kOther), {0}}),
                           kTradeNo = Bytes({{0x18, 0x07}, U16(kOther), {2}});
const std::vector<uint8_t> kPlayerLeaves{0x83, 0x07};
const std::vector<uint8_t> kOtherLeft = Bytes({{0x83, 0x07, 0}, U16(kOther)}), kGone = Bytes({{0xEC, 0x03}, U16(kOther)});

struct DeedCase {
    const char* name;
    Payloads before;        // requests answered first
    std::vector<uint8_t> request;
    Payloads answers;       // exact, with the marks filled in
};

// The before requests build up state in one GameResponder, so their order matters, and their own
// answers are not compared. Each hurt takes 20 off the starting 80: the first shows 60, and after
// four (60, 40, 20, 0) the fifth still shows 0. Going off closes an open invitation but not the
// party: online brings the other player back into it, unless the player has left meanwhile.
const DeedCase kDeedCases[] = {
    {"invite asks the player into its party", {}, Hash("invite"), {Invitation()}},
    {"the rest of the line does not matter", {}, Hash("invite now"), {Invitation()}},
    {"yes forms the party with the other player leading", {Hash("invite")}, kYes, {Joined()}},
    {"no forms nothing", {Hash("invite")}, kNo, {}},
    {"the timed-out answer forms nothing", {Hash("invite")}, kTimedOut, {}},
    {"a yes without an invitation forms nothing", {}, kYes, {}},
    {"one invitation takes one answer", {Hash("invite"), kYes, kPlayerLeaves}, kYes, {}},
    {"no second invitation while in the party", {Hash("invite"), kYes}, Hash("invite"), {}},
    {"leave takes its row out", {Hash("invite"), kYes}, Hash("leave"), {kOtherLeft}},
    {"leave outside a party shows nothing", {}, Hash("leave"), {}},
    {"level shows on its party row", {Hash("invite"), kYes}, Hash("level"), {Bytes({{0x86, 0x07}, U16(kOther), {31}})}},
    {"a level outside a party is kept for the rows", {Hash("level"), Hash("invite")}, kYes, {Joined(31)}},
    {"hurt lowers its party bar", {Hash("invite"), kYes}, Hash("hurt"),
     {Bytes({{0x87, 0x07}, U16(kOther), U32(60), U32(100)})}},
    {"hurt never takes the bar below empty", {Hash("invite"), kYes, Hash("hurt"), Hash("hurt"), Hash("hurt"), Hash("hurt")},
     Hash("hurt"), {Bytes({{0x87, 0x07}, U16(kOther), U32(0), U32(100)})}},
    {"off in a party: its row goes, then the character", {Hash("invite"), kYes}, Hash("off"), {kOtherLeft, kGone}},
    {"off outside a party: only the character goes", {}, Hash("off"), {kGone}},
    {"off twice shows nothing more", {Hash("off")}, Hash("off"), {}},
    {"online after off in a party: seen again, then back in it",
     {Hash("invite"), kYes, Hash("off")}, Hash("online"), {kAppearMark, Bytes({{0x85, 0x07, 0}, OtherRow()})}},
    {"online after the player left the party meanwhile: only seen",
     {Hash("invite"), kYes, Hash("off"), kPlayerLeaves}, Hash("online"), {kAppearMark}},
    {"online while online shows nothing", {}, Hash("online"), {}},
    {"away it does not invite", {Hash("off")}, Hash("invite"), {}},
    {"away it does not ask for a trade", {Hash("off")}, Hash("trade"), {}},
    {"away it cannot be invited", {Hash("off")}, Bytes({{0x80, 0x07}, Name14(kWanderer)}), {}},
    {"a whisper to it while away finds nobody", {Hash("off")}, Bytes({{0xEE, 0x03, 6}, S(kWanderer), {2}, S("hi")}),
     {Bytes({{0xEE, 0x03}, Name14(kWanderer), {2}, S("hi"), {2, 0}})}},
    {"an invitation left open when it goes away takes no answer", {Hash("invite"), Hash("off"), Hash("online")}, kYes, {}},
    {"trade asks the player", {}, Hash("trade"), {Bytes({{0x17, 0x07}, U16(kOther)})}},
    {"yes opens the trade with its goods up and ready", {Hash("trade")}, kTradeYes,
     {Bytes({{0x18, 0x07}, U16(kOther), {0}}), PartnerItem(1, SocialAnswers::kHerb, SocialAnswers::kHerbCount),
      PartnerItem(5, ItemSlot::kMoneyId, SocialAnswers::kMoney), {0x19, 0x07, 1}}},
    {"no opens nothing", {Hash("trade")}, kTradeNo, {}},
    {"an answer to nobody's request opens nothing", {}, kTradeYes, {}},
    {"no second request while one waits", {Hash("trade")}, Hash("trade"), {}},
    {"off during the trade ends it", {Hash("trade"), kTradeYes}, Hash("off"), {{0x1B, 0x07, 2}, kGone}},
    {"a word nobody knows is only taken", {}, Hash("dance"), {}},
    {"a word is matched whole", {}, Hash("invitex"), {}},
    {"a bare '#' is only taken", {}, Hash(""), {}},
    {"after an expel the player's party of one can still be left",
     {Bytes({{0x80, 0x07}, Name14(kWanderer)}), Bytes({{0x89, 0x07}, Name14(kWanderer)})}, kPlayerLeaves,
     {Bytes({{0x83, 0x07, 0}, U16(kMe)})}},
};

// googletest finds this through the namespace of DeedCase and prints the row's sentence instead of
// the struct's raw bytes.
void PrintTo(const DeedCase& c, std::ostream* os) { *os << c.name; }

class WandererDeeds : public testing::TestWithParam<DeedCase> {};

// Places the player with an enter request, plays the row's before requests, fills in the marks and
// compares the payloads in order; an empty list requires that nothing is shown.
TEST_P(WandererDeeds, TheOtherPlayerActsAndShowsIt) {
    ScratchDir dir;
    LoginResponder account(dir.HostPath(LoginResponder::kAccountFile), 1);
    ASSERT_TRUE(account.Load());
    GameResponder game(account);
    // A fixed clock, with the same 5000 given to Populate below, so the outcome does not depend on
    // when the test runs.
    game.SetClock([] { return 5000u; });
    const LoginResponder::Entry& e = account.Entries()[0];
    ByteWriter enter;
    enter.U16(0x3E9), enter.U16(1005), enter.FixedString(e.record.Name(), 14), enter.U16(uint16_t(e.map)), enter.U32(7);
    game.Answer(enter.Data());
    ASSERT_TRUE(game.Placed());
    std::vector<uint8_t> appear;
    // The other player's appearance, type 0x03EB, is taken from the world itself, so the table
    // need not spell out its bytes.
    for (const auto& p : game.World().Populate(e.map, 5000))
        if (p[0] == 0xEB && p[1] == 0x03) appear = p;
    ASSERT_FALSE(appear.empty());

    const DeedCase& c = GetParam();
    for (const auto& r : c.before) game.Answer(r);
    Payloads expected;
    for (std::vector<uint8_t> p : c.answers) {
        if (p == kAppearMark) p = appear;
        // The size is checked first because end() - 2 needs two bytes. Joined shrinks from 33
        // bytes to 31 without its mark, then grows by the player's 28-byte row to 59.
        if (p.size() >= kMyRowMark.size() && std::equal(kMyRowMark.begin(), kMyRowMark.end(), p.end() - 2)) {
            p.erase(p.end() - 2, p.end());
            p = Bytes({p, U16(kMe), Name14(e.record.Name()), {e.record.level, 0, 0, 0}, U32(80), U32(100)});   // its own level
        }
        expected.push_back(p);
    }
    EXPECT_EQ(game.Answer(c.request), expected);
}

INSTANTIATE_TEST_SUITE_P(Lines, WandererDeeds, testing::ValuesIn(kDeedCases),
                         [](const auto& info) { return RowName(info.param.name); });

}  // namespace
