// Received chat: log lines, balloons, bans and lists, and what a short or lying body does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/System.h"
#include "tests/support/RowName.h"
#include "tests/windows/social/ChatFixture.h"

namespace {

// Builds packet bodies byte by byte, hands them to the chat window through Receive, and reads back
// what changed: the log, the notices, the fixed line, the speaker's balloon and the local player's
// ban. Name14 pads a name with zeros or cuts it to 14 bytes, so a name of 14 letters carries no
// terminator, and Cat joins the fields in wire order. Tables cover cut bodies, false counts and
// name lists. The single tests often send several packets in a row, where a later check depends on
// what an earlier packet left.
std::vector<uint8_t> Name14(const std::string& n) {
    std::vector<uint8_t> out(n.begin(), n.end());
    out.resize(14, 0);
    return out;
}

std::vector<uint8_t> Cat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A text field as the packets carry it: a length byte, then that many bytes with no terminator. It
// must stand above kBodies, which copies it while the globals are initialised from top to bottom.
const std::vector<uint8_t> kHi = {2, 'h', 'i'};

struct BodyCase {
    const char* name;
    uint16_t type;
    std::vector<uint8_t> body;
};

// A whole body of each type that has one; every shorter prefix must be dropped whole.
const BodyCase kBodies[] = {
    {"say", 0x3ED, Cat({{0, 7, 0}, kHi})},
    {"whisper", 0x3EE, Cat({Name14("pl02"), kHi, {0, 0}})},
    {"shout", 0x3EF, Cat({{0}, Name14("pl02"), kHi})},
    {"announce", 0x3F1, Cat({Name14("pl02"), kHi})},
    {"chat ban", 0x3F2, Cat({Name14("pl02"), {5, 0, 1}})},
    {"GM name answer", 0x3F3, Cat({Name14("pl02"), {1}})},
    {"notice", 0x3F4, kHi},
    {"world", 0x3F7, Cat({{0}, Name14("pl02"), kHi})},
    {"region", 0x3F8, Cat({{0}, Name14("pl02"), kHi})},
    {"GM value answer", 0x3FB, {1}},
    {"refusal list", 0x741, Cat({{1}, Name14("pl02")})},
    {"refusal answer", 0x744, Cat({{1, 1}, Name14("pl02")})},
    {"say with name", 0x748, Cat({{0, 0, 0}, kHi, Name14("pl02")})},
    {"guild", 0x775, Cat({{0}, Name14("pl02"), kHi})},
    {"party", 0x784, Cat({{0}, Name14("pl02"), kHi})},
};

class BodyTable : public ChatFixture, public testing::WithParamInterface<BodyCase> {
protected:
    // One changed output is enough to count as acting. A new row whose effect shows somewhere else
    // needs its own term here, or the final check on the whole body fails.
    bool AnythingShown() {
        return !chat().log.empty() || !Notice().empty() || scene.notices.fixedLine[0].text[0] != 0 ||
               LocalPlayer->record.chatBan != 0 || !LocalPlayer->balloonText.empty();
    }
};

// Cuts the body at each length from 0 to one byte short; the 19-byte whisper gives 19 cuts, 0 to
// 18. Nothing is reset between cuts, so anything a short body leaves behind stays visible. The
// whole body goes last to prove that the silence before it came from the length and not from a
// type that does nothing.
TEST_P(BodyTable, ShortBodyIsDroppedWhole) {
    const BodyCase& c = GetParam();
    for (size_t n = 0; n < c.body.size(); ++n) {
        std::vector<uint8_t> cut(c.body.begin(), c.body.begin() + long(n));
        // Set again for each cut, because even a dropped body has to clear the mark.
        chat().requestPending = 1;
        Receive(c.type, cut);
        EXPECT_EQ(chat().requestPending, 0u) << "any chat packet answers the pending request";
        EXPECT_FALSE(AnythingShown()) << n << " of " << c.body.size() << " bytes";
    }
    Receive(c.type, c.body);
    EXPECT_TRUE(AnythingShown()) << "the whole body acts";
}

// gtest needs unique parameter names made of letters, digits and underscores, so the row names go
// through RowName and must stay distinct.
INSTANTIATE_TEST_SUITE_P(Chat, BodyTable, testing::ValuesIn(kBodies),
                         [](const auto& info) { return RowName(info.param.name); });

struct LyingCase {
    const char* name;
    uint16_t type;
    std::vector<uint8_t> body;
};

// In each row the count promises more than follows: 50 text bytes where 2 are left, 200 where 4
// are left, 3 names (42 bytes) where 28 bytes are left, 255 where 1 is left.
const LyingCase kLying[] = {
    {"say text past the body", 0x3ED, {0, 7, 0, 50, 'h', 'i'}},
    {"whisper text past the body", 0x3EE, Cat({Name14("pl02"), {200, 'h', 'i', 0, 0}})},
    {"list count past the body", 0x741, Cat({{3}, Name14("pl02"), Name14("pl03")})},
    {"notice text past the body", 0x3F4, {255, 'x'}},
};

class LyingTable : public ChatFixture, public testing::WithParamInterface<LyingCase> {};

// The drop is whole here too: the list row carries two complete names, yet neither may reach the
// log.
TEST_P(LyingTable, CountPastTheBodyIsDropped) {
    const LyingCase& c = GetParam();
    Receive(c.type, c.body);
    EXPECT_TRUE(chat().log.empty());
    EXPECT_TRUE(Notice().empty());
    EXPECT_EQ(scene.notices.fixedLine[0].text[0], 0);
}

INSTANTIATE_TEST_SUITE_P(Chat, LyingTable, testing::ValuesIn(kLying),
                         [](const auto& info) { return RowName(info.param.name); });

class ChatPackets : public ChatFixture {};

TEST_F(ChatPackets, AGameMastersNoticeGoesOnTheFixedLineEvenWhenEmpty) {
    Receive(0x3F4, kHi);
    EXPECT_STREQ(scene.notices.fixedLine[0].text, "hi");
    // A length byte of 0 is a complete body with an empty text, unlike the zero-byte body that
    // BodyTable expects to be dropped.
    Receive(0x3F4, {0});
    EXPECT_STREQ(scene.notices.fixedLine[0].text, "") << "the empty notice replaces the line";
    EXPECT_STREQ(scene.notices.fixedLine[1].text, "hi") << "and moves the last one down";
}

// The say body is a flag byte, the speaker's id with its low byte first, then the text. Id 7 is
// the fixture's local player, so the name in the log comes from the world's characters and not
// from the packet.
TEST_F(ChatPackets, SayLogsTheSpeakerAndSetsItsBalloon) {
    platform::sys::SetTickCountHook([] { return 4242u; });
    Receive(0x3ED, Cat({{1, 7, 0}, kHi}));
    // The hook is global, so it is removed before the first ASSERT, which could leave the test
    // early.
    platform::sys::SetTickCountHook(nullptr);
    ASSERT_EQ(chat().log.size(), 1u);
    EXPECT_EQ(chat().log[0].kind, 16) << "a flagged say line";
    EXPECT_STREQ(chat().log[0].name, "me01");
    EXPECT_EQ(LocalPlayer->balloonText, "hi");
    EXPECT_EQ(LocalPlayer->balloonTick, 4242u);
}

// Only id 7 is in the fixture's world, so id 9 finds no character and the line is logged without a
// name.
TEST_F(ChatPackets, SayFromAnUnknownSpeakerHasNoNameAndTheBalloonIgnoresTheOption) {
    Receive(0x3ED, Cat({{0, 9, 0}, kHi}));
    ASSERT_EQ(chat().log.size(), 1u);
    EXPECT_STREQ(chat().log[0].name, "");
    GameOptions[7] = 0;
    Receive(0x3ED, Cat({{0, 7, 0}, kHi}));
    EXPECT_EQ(chat().log.size(), 1u) << "the say channel is off";
    EXPECT_EQ(LocalPlayer->balloonText, "hi") << "the balloon is set all the same";
}

// The byte after the text picks the case: 2 shows a notice and logs nothing, while 1 and 3 log a
// line. That is why three packets leave two log entries.
TEST_F(ChatPackets, WhisperDirections) {
    GameOptions[11] = 0;
    Receive(0x3EE, Cat({Name14("pl02"), kHi, {2, 0}}));
    EXPECT_EQ(Notice(), Line(0x38)) << "nobody of that name, even with whispers off";
    GameOptions[11] = 1;
    Receive(0x3EE, Cat({Name14("pl02"), kHi, {1, 0}}));
    Receive(0x3EE, Cat({Name14("pl02"), kHi, {3, 1}}));
    ASSERT_EQ(chat().log.size(), 2u);
    EXPECT_EQ(chat().log[0].kind, 2);
    EXPECT_EQ(chat().log[1].kind, 20);
}

TEST_F(ChatPackets, AnnouncementIsLoggedWithEveryOptionOff) {
    GameOptions.fill(0);
    Receive(0x3F1, Cat({Name14("pl02"), kHi}));
    ASSERT_EQ(chat().log.size(), 1u);
    EXPECT_EQ(chat().log[0].kind, 7);
}

// The 14 letters fill the field, so the reader has to stop at the field's width and add the
// terminator itself; the log's name needs room for 15 bytes.
TEST_F(ChatPackets, FullNameFieldWithoutTerminatorIsKept) {
    Receive(0x3EF, Cat({{0}, Name14("abcdefghijklmn"), kHi}));
    ASSERT_EQ(chat().log.size(), 1u);
    EXPECT_STREQ(chat().log[0].name, "abcdefghijklmn");
}

TEST_F(ChatPackets, LongTextIsCutOnACharacterBoundary) {
    std::vector<uint8_t> body = {0, 7, 0, 120};
    // B0 A1 is one two-byte character in CP949, so the text is 60 characters in 120 bytes. A cut
    // at an odd byte would leave half a character at the end.
    for (int i = 0; i < 60; ++i) body.insert(body.end(), {0xB0, 0xA1});
    Receive(0x3ED, body);
    ASSERT_EQ(chat().log.size(), 1u);
    EXPECT_EQ(std::string(chat().log[0].text).size(), 98u) << "49 whole characters";
}

struct ListCase {
    const char* name;
    int names;
    std::vector<int> rows;   // names in each logged row
};

// Zero names still produce one row, and names after the ninth are left out, so a list takes at
// most three log lines.
const ListCase kLists[] = {
    {"no names logs the empty line", 0, {0}},
    {"seven names make rows of 3 3 1", 7, {3, 3, 1}},
    {"twelve names keep nine", 12, {3, 3, 3}},
};

class ListTable : public ChatFixture, public testing::WithParamInterface<ListCase> {};

// The first row has kind 13 and the heading as its name; the rows after it have kind 14.
TEST_P(ListTable, LogsRowsOfThree) {
    const ListCase& c = GetParam();
    std::vector<uint8_t> body = {uint8_t(c.names)};
    for (int i = 0; i < c.names; ++i) {
        auto n = Name14("name" + std::to_string(i));
        body.insert(body.end(), n.begin(), n.end());
    }
    Receive(0x741, body);
    ASSERT_EQ(chat().log.size(), c.rows.size());
    EXPECT_EQ(chat().log[0].kind, 13);
    EXPECT_EQ(std::string(chat().log[0].name), Line(0x21D));
    if (c.names == 0) {
        EXPECT_EQ(std::string(chat().log[0].text), Line(0x21E));
    }
    for (size_t r = 0; r < c.rows.size() && c.names; ++r) {
        const std::string text = chat().log[r].text;
        // A tab follows a name unless it is the third in its row: three names give 2 tabs, a
        // single name gives 1.
        EXPECT_EQ(int(std::count(text.begin(), text.end(), '\t')), c.rows[r] == 3 ? 2 : c.rows[r]) << r;
        if (r) {
            EXPECT_EQ(chat().log[r].kind, 14);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Chat, ListTable, testing::ValuesIn(kLists),
                         [](const auto& info) { return RowName(info.param.name); });

// The ban body is a name, the minutes as two bytes with the low one first, and a byte for who
// banned: {5, 0, 1} is 5 minutes by 1. With FirstEntryFlag set, the first such packet shows two
// warning lines and clears the flag without storing a ban, so the same bytes act differently the
// second time.
TEST_F(ChatPackets, FirstBanOfTheRunOnlyWarns) {
    FirstEntryFlag = 1;
    const auto ban = Cat({Name14("me01"), {5, 0, 1}});
    Receive(0x3F2, ban);
    EXPECT_EQ(std::string(scene.notices.timedLine[0].text), Line(0x23F));
    EXPECT_EQ(std::string(scene.notices.timedLine[1].text), Line(0x23E));
    EXPECT_EQ(scene.notices.longDisplay, 1);
    EXPECT_EQ(LocalPlayer->record.chatBan, 0);
    EXPECT_EQ(FirstEntryFlag, 0);
    Receive(0x3F2, ban);
    EXPECT_EQ(LocalPlayer->record.chatBan, 5) << "the second one bans";
    char expected[256] = {};
    TextScript->FormatChatBanned(expected, sizeof expected, "me01", 5);
    // Without this, a script line that formats to nothing would let two empty strings compare
    // equal below.
    ASSERT_NE(expected[0], 0);
    EXPECT_EQ(Notice(), expected);
}

// FirstEntryFlag is 0 from SetUp, so no warning comes first. A ban on another name may show a
// notice but must leave the local player's own ban at 0.
TEST_F(ChatPackets, LaterBansByWho) {
    Receive(0x3F2, Cat({Name14("pl02"), {5, 0, 4}}));
    EXPECT_EQ(Notice(), Line(0x3C));
    EXPECT_EQ(LocalPlayer->record.chatBan, 0);
    // Clears the notice of the first ban, which would otherwise still be there for the next check.
    scene.notices.timedLine[0] = {};
    Receive(0x3F2, Cat({Name14("pl02"), {5, 0, 0}}));
    EXPECT_TRUE(Notice().empty()) << "who 0 shows nothing";
    // Puts an entry in the flood list, so that the lifted ban below has something to empty.
    chat().ParseChatLine("spam");
    Receive(0x3F2, Cat({Name14("me01"), {0, 0, 1}}));
    EXPECT_TRUE(chat().flood.nodes.empty()) << "a lifted ban empties the flood list";
}

}  // namespace
