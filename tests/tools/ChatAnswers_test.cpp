// The loopback server's chat answers, request by request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/RowName.h"
#include "tools/lib/ChatAnswers.h"
#include "tools/lib/GameWorld.h"
#include "tools/lib/GuildAnswers.h"
#include "tools/lib/LoginResponder.h"

namespace {

std::vector<uint8_t> Bytes(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
std::vector<uint8_t> S(const std::string& s) { return {s.begin(), s.end()}; }
std::vector<uint8_t> Name14(const std::string& s) {
    auto v = S(s);
    v.resize(14, 0);
    return v;
}

struct AnswerCase {
    const char* name;
    std::vector<uint8_t> request;
    std::vector<std::vector<uint8_t>> answers;
};

const AnswerCase kCases[] = {
    {"say is echoed with the player's id", Bytes({{0xED, 0x03, 2}, S("hi")}), {Bytes({{0xED, 0x03, 0, 100, 0, 2}, S("hi")})}},
    {"whisper to nobody is direction 2", Bytes({{0xEE, 0x03, 4}, S("pl02"), {2}, S("hi")}),
     {Bytes({{0xEE, 0x03}, Name14("pl02"), {2}, S("hi"), {2, 0}})}},
    {"whisper to the other player is answered",
     Bytes({{0xEE, 0x03, 8}, S("Wanderer"), {2}, S("hi")}),
     {Bytes({{0xEE, 0x03}, Name14("Wanderer"), {2}, S("hi"), {1, 0}}),
      Bytes({{0xEE, 0x03}, Name14("Wanderer"), {14}, S("I hear you: hi"), {0, 0}})}},
    {"guild talk comes back on its channel", Bytes({{0x75, 0x07, 1}, S("x")}),
     {Bytes({{0x75, 0x07, 0}, Name14("me01"), {1}, S("x")})}},
    {"own ban is who 1", Bytes({{0xF2, 0x03, 4}, S("me01"), {1, 0}}), {Bytes({{0xF2, 0x03}, Name14("me01"), {1, 0, 1}})}},
    {"short chat request still gets nothing wrong", {0xED, 0x03, 9}, {}},
    {"refusal list starts empty", {0x41, 0x07}, {{0x41, 0x07, 0}}},
    {"a '#' line with nobody to act on is taken silently", Bytes({{0xE8, 0x03}, S("apply")}), {}},
};

class AnswerTable : public testing::TestWithParam<AnswerCase> {};

TEST_P(AnswerTable, Answers) {
    ChatAnswers chat;
    auto got = chat.Answer(GetParam().request, "me01", 100);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, GetParam().answers);
}

INSTANTIATE_TEST_SUITE_P(Chat, AnswerTable, testing::ValuesIn(kCases),
                         [](const auto& info) { return RowName(info.param.name); });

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

const HashCase kHashLines[] = {
    {"apply brings the other player's application", "apply",
     {Bytes({{0x71, 0x07}, Name14("Wanderer"), {0, 1, 30, 0, 1, 0}})}},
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
    chat.SetHashLineTargets({&me, &guilds});
    auto got = chat.Answer(Bytes({{0xE8, 0x03}, S(GetParam().line)}), "me01", 100);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, GetParam().answers);
}

INSTANTIATE_TEST_SUITE_P(Chat, HashLines, testing::ValuesIn(kHashLines),
                         [](const auto& info) { return RowName(info.param.name); });

}  // namespace
