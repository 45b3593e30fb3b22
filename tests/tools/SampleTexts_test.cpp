// The sample text scripts: a short text in the script's language at every line the client shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "data/CTextScript.h"
#include "platform/CodePage.h"
#include "support/ScratchDir.h"
#include "tools/sampledata/ChatWords.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SampleTexts.h"

namespace {

// The lines the game code asks for, by the window that shows them (chat words apart).
std::vector<int> AskedLines() {
    struct Range { int first, last; };
    const Range kAsked[] = {
        {0, 17}, {19, 29},                                       // local player: movement, skills, player killing; titles
        {32, 47},                                                // guild ranks, schools and maps 1..3
        {48, 48},                                                // the discard amount prompt
        {49, 51}, {53, 56}, {60, 75}, {78, 79},                  // chat window tooltips and notices
        {80, 80}, {83, 83}, {92, 93}, {99, 101}, {103, 103},     // guild windows
        {104, 110},                                              // warehouse
        {111, 118},                                              // NPC services
        {119, 152},                                              // inventory and item use
        {153, 164}, {166, 168},                                  // trade
        {184, 203},                                              // status window, character rows
        {204, 222},                                              // quick-slot bar, active martial-skill panel
        {223, 231},                                              // menu bar
        {232, 254},                                              // NPC shop
        {255, 262}, {535, 538}, {569, 573},                      // system window
        {263, 269}, {273, 280}, {285, 285}, {287, 288},          // party window
        {292, 292},                                              // martial-skill window
        {358, 364}, {366, 366}, {369, 378}, {382, 382},          // game scene, status line, screenshots, boxes
        {384, 389}, {392, 407}, {410, 411},                      // character select and create
        {501, 502}, {543, 543}, {548, 578},
    };
    // The result may hold a line twice, since the ranges overlap: 569 to 573 stand under the
    // system window and again within 548 to 578. The tests either repeat a check on such a line or
    // put the numbers in a set first.
    std::vector<int> lines;
    for (const Range& r : kAsked)
        for (int n = r.first; n <= r.last; ++n) lines.push_back(n);
    return lines;
}

// Looks for one syllable in AC00..D7A3 and stops at the first, so digits, Latin letters and format
// marks around it do not matter.
bool HasHangul(const std::string& utf8) {
    for (size_t i = 0; i + 2 < utf8.size(); ++i) {
        // Goes through uint8_t first: where char is signed, a byte such as 0xEA would otherwise
        // widen to a negative value and spoil the shifts.
        const auto b = [&](size_t k) { return uint32_t(uint8_t(utf8[i + k])); };
        // Only the lead byte of a three-byte sequence goes on; a continuation byte or an ASCII
        // character is stepped over.
        if ((b(0) & 0xF0) != 0xE0) continue;
        const uint32_t c = (b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F);
        if (c >= 0xAC00 && c <= 0xD7A3) return true;
    }
    return false;
}

// One script language. The placeholder word is UTF-8 here and has to be converted before it is
// looked for in the script's own bytes.
struct Language {
    const char* name;
    platform::codepage::CodePage cp;
    const char* placeholderWord;
    const char* path;
};
const Language kLanguages[] = {
    {"Korean", platform::codepage::kCp949, "문장", CTextScript::kKoreanPath},
    {"Chinese", platform::codepage::kGbk, "文本", CTextScript::kChinesePath},
};

class SampleTexts : public ::testing::TestWithParam<Language> {};

// Goes from the asked lines to the script: a line that is blank, still filler, or in the wrong
// language fails with its number.
TEST_P(SampleTexts, EveryAskedLineHasARealTextOfTheLanguage) {
    const Language& lang = GetParam();
    const std::vector<std::string> script = SampleTextScript(lang.cp);
    const std::string placeholder = platform::codepage::FromUtf8(lang.placeholderWord, lang.cp);
    for (int n : AskedLines()) {
        // An ASSERT, since the next statement indexes the script without a bounds check of its
        // own.
        ASSERT_LT(size_t(n), script.size());
        const std::string& text = script[size_t(n)];
        EXPECT_FALSE(text.empty()) << "line " << n;
        EXPECT_EQ(text.find(placeholder), std::string::npos) << "line " << n;
        EXPECT_NE(text, std::to_string(n)) << "line " << n;
        std::string utf8;
        EXPECT_TRUE(platform::codepage::ToUtf8(text, lang.cp, utf8)) << "line " << n;
        // Converting back must give the very same bytes; this catches a text that decodes but is
        // not in the form the encoder writes.
        EXPECT_EQ(platform::codepage::FromUtf8(utf8, lang.cp), text) << "line " << n << " does not round-trip";
        EXPECT_EQ(utf8.find('?'), std::string::npos) << "line " << n;
        // The equality works both ways: the Korean script must have Hangul on the line, and the
        // Chinese one must have none.
        EXPECT_EQ(HasHangul(utf8), lang.cp == platform::codepage::kCp949) << "line " << n << ": " << utf8;
    }
}

// The opposite direction to the test above: it starts from the texts and finds those that sit on a
// line outside AskedLines or share a line with another text.
TEST_P(SampleTexts, EveryTextConvertsAndSitsOnAnAskedLine) {
    const Language& lang = GetParam();
    const std::vector<int> asked = AskedLines();
    const std::set<int> askedSet(asked.begin(), asked.end());
    std::set<int> seen;
    for (const auto& [line, text] : SampleTextLines(lang.cp)) {
        EXPECT_TRUE(askedSet.count(line)) << "line " << line << " is asked by nothing";
        // insert() reports false in second when the line was already there, which is how a
        // repeated entry shows.
        EXPECT_TRUE(seen.insert(line).second) << "line " << line << " twice";
        EXPECT_EQ(text.find('?'), std::string::npos) << "line " << line << " lost a character";
        // Tooltips hold 80 bytes; every other line is shorter than its buffer too.
        EXPECT_LE(text.size(), 80u) << "line " << line;
    }
    // These captions are measured in the finished script, by line number, against a tighter limit
    // than the 80 bytes above.
    for (int line = 242; line <= 249; ++line)   // shop captions hold 19 bytes
        EXPECT_LE(SampleTextScript(lang.cp)[size_t(line)].size(), 19u) << "caption line " << line;
}

// Chat words and sample texts go into the same script, so their line numbers must not meet: a text
// on a word's line would replace a word that the player types as a command.
TEST_P(SampleTexts, ChatWordsStayAsTheyAre) {
    const Language& lang = GetParam();
    const std::vector<std::string> script = SampleTextScript(lang.cp);
    std::set<int> wordLines;
    for (const auto& [line, word] : ChatWordLines(lang.cp)) {
        EXPECT_EQ(script[size_t(line)], word) << "line " << line;
        wordLines.insert(line);
    }
    // Checks the two sources against each other directly, so a clash shows even if the chat word
    // won the line in the finished script.
    for (const auto& entry : SampleTextLines(lang.cp))
        EXPECT_FALSE(wordLines.count(entry.first)) << "line " << entry.first << " is a chat word";
}

// Takes the script through the disk: the folder is written, the client's own loader reads it, and
// the lines must equal those made in memory.
TEST_P(SampleTexts, TheSampleFolderHoldsTheScript) {
    const Language& lang = GetParam();
    ScratchDir dir;
    ASSERT_TRUE(WriteSampleData(dir.Path()));
    CTextScript script;
    ASSERT_EQ(script.LoadFile(lang.path), 1);
    const std::vector<std::string> expected = SampleTextScript(lang.cp);
    // The counts are compared first. A line lost or added in the file would shift the later
    // numbers, and the loop below would then report many wrong lines instead of the one cause.
    ASSERT_EQ(script.LineCount(), expected.size());
    for (int n : AskedLines()) EXPECT_EQ(script.GetLine(n), expected[size_t(n)]) << "line " << n;
}

INSTANTIATE_TEST_SUITE_P(Languages, SampleTexts, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
