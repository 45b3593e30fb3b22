// The forbidden-word filter over curse lists written by the list writer.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "tests/support/RowName.h"
#include "tools/formats/CurseListWriter.h"
#include "windows/social/ForbiddenWords.h"

namespace {

// One row of the table: the code page and curse list in force, the text handed in, and the text
// that must be left in the buffer.
struct FilterCase {
    const char* name;
    platform::codepage::CodePage cp;
    std::vector<CurseRow> list;
    std::string text;
    // The buffer size told to the filter, terminator included. With 6, at most five bytes of text
    // fit; the fifth would be half a character, so the cut row ends with four.
    size_t size;
    std::string expected;
};

// Append new rows at the end: the test finds the list without a final newline by its index, 5.
const FilterCase kFilterCases[] = {
    {"separators between the letters are ignored", platform::codepage::kCp949, {{"abc", "xyz"}}, "a.b c", 100, "xyz"},
    {"a found word takes every separator of the line", platform::codepage::kCp949, {{"abc", "xyz"}}, "hi you abc", 100,
     "hiyouxyz"},
    {"a clean line keeps its spaces", platform::codepage::kCp949, {{"abc", "xyz"}}, "hi you", 100, "hi you"},
    {"an empty replacement empties the line", platform::codepage::kCp949, {{"abc", ""}}, "say abc now", 100, ""},
    {"a replacement that does not fit removes the word", platform::codepage::kCp949, {{"ab", "0123456789"}}, "abcd", 10, "cd"},
    {"a list without a final newline is read to its end", platform::codepage::kCp949, {{"zz", "q"}, {"abc", "xyz"}}, "abc", 100,
     "xyz"},
    {"a word is not found in the second half of a character", platform::codepage::kCp949, {{"Ab", "xyz"}},
     "\x41\x62\x20\x81\x41\x62", 100, "\x78\x79\x7A\x81\x41\x62"},
    {"a GBK character ending in an underscore keeps it", platform::codepage::kGbk, {{"abc", "xyz"}}, "\x81\x5F\x20\x61\x62\x63",
     100, "\x81\x5F\x78\x79\x7A"},
    {"a replacement holding its word is skipped and the filter ends", platform::codepage::kCp949, {{"ab", "abc"}}, "ab", 100,
     "ab"},
    {"a line too long for the list is skipped", platform::codepage::kCp949, {{std::string(130, 'w'), "x"}, {"abc", "y"}}, "abc",
     100, "y"},
    {"a size beyond the work buffer leaves the text", platform::codepage::kCp949, {{"abc", "xyz"}}, "a b c", 40000, "a b c"},
    {"rows are applied in list order", platform::codepage::kCp949, {{"ab", "cd"}, {"cd", "ef"}}, "ab", 100, "ef"},
    {"a cut result ends on a character boundary", platform::codepage::kCp949, {{"q", "r"}}, "\xB0\xA1\xB0\xA1\xB0\xA1q", 6,
     "\xB0\xA1\xB0\xA1"},
};

class FilterTable : public testing::TestWithParam<FilterCase> {
protected:
    // The code page is a process-wide setting, so a GBK row must not leave it behind for the next
    // test.
    void TearDown() override { platform::codepage::SetGameCodePage(platform::codepage::kCp949); }
};

TEST_P(FilterTable, RewritesAsTheListSays) {
    const FilterCase& c = GetParam();
    platform::codepage::SetGameCodePage(c.cp);
    // This compares pointers, not text. It works because copying a row into the parameter keeps
    // the same name pointer. Row 5 alone gets a list without its last newline.
    const std::string list = CurseListContent(c.list, c.name != kFilterCases[5].name);
    // Room for whichever is larger, the stated size or the whole text with its terminator. The cut
    // row has 7 bytes of text but a size of 6, while another row claims 40000. The zero fill
    // terminates the text.
    std::vector<char> buffer(std::max(c.size, c.text.size() + 1), '\0');
    std::memcpy(buffer.data(), c.text.data(), c.text.size());
    // The filter works in place and returns the pointer it was given.
    EXPECT_EQ(FilterForbiddenWords(list.c_str(), buffer.data(), c.size), buffer.data());
    EXPECT_EQ(std::string(buffer.data()), c.expected);
}

// Test names may hold letters, digits and underscores but no spaces, so RowName derives one from
// the row's sentence.
INSTANTIATE_TEST_SUITE_P(Filter, FilterTable, testing::ValuesIn(kFilterCases),
                         [](const auto& info) { return RowName(info.param.name); });

TEST(ForbiddenWords, FinalLoneLeadByteIsNotSteppedPast) {
    // The text ends in a lead byte without its trail: heap-sized exactly, so a step past it is seen.
    const std::string list = CurseListContent({{"\x81", "x"}, {"b\x81", "y"}});
    auto text = std::make_unique<char[]>(3);
    std::memcpy(text.get(), "b\x81", 3);
    // The text is found although its last byte is a lead byte with no trail. The filter then
    // applies the first row, giving "bx", after which the second row no longer matches.
    EXPECT_EQ(ContainsForbiddenWord(list.c_str(), text.get()), 1);
    FilterForbiddenWords(list.c_str(), text.get(), 3);
    EXPECT_STREQ(text.get(), "bx");
}

TEST(ForbiddenWords, ContainsAnswersForNullEmptyAndMissingList) {
    const std::string list = CurseListContent({{"abc", "x"}});
    EXPECT_EQ(ContainsForbiddenWord(list.c_str(), nullptr), 0);
    // Once the separators are ignored nothing is left to search, so the answer is no.
    EXPECT_EQ(ContainsForbiddenWord(list.c_str(), " . "), 0);
    EXPECT_EQ(ContainsForbiddenWord(nullptr, "abc"), 0);
    EXPECT_EQ(FilterForbiddenWords(list.c_str(), nullptr, 100), nullptr);
    EXPECT_EQ(ContainsForbiddenWord("\t\tabc\t\tx\n", "xabcx"), 1) << "leading and doubled tabs are skipped";
}

}  // namespace
