/*
 * Drives a CEditLine with inserted text and editing keys under CP949, where a Hangul syllable
 * takes two bytes. The limit and the caret both count bytes, so the tests check that cuts, steps
 * and deletions fall between characters.
 */
#include "input/CEditLine.h"

#include <gtest/gtest.h>

#include "platform/CodePage.h"
#include "platform/Input.h"

namespace {

const std::string kHan = platform::codepage::FromUtf8("한", platform::codepage::kCp949);   // two bytes in CP949

TEST(EditLine, LimitIsCountedInBytesAndNeverSplitsACharacter) {
    platform::codepage::SetGameCodePage(platform::codepage::kCp949);
    ASSERT_EQ(kHan.size(), 2u);
    struct Case { const char* name; size_t limit; std::string typed; std::string want; };
    // In the Hangul case a and one syllable fill 3 of 4 bytes; the second would need 5, so one
    // byte stays unused.
    const Case cases[] = {
        {"ascii up to the limit", 3, "abcd", "abc"},
        {"hangul that would cross the limit is refused whole", 4, "a" + kHan + kHan, "a" + kHan},
        {"limit of zero is the control's maximum", 0, std::string(300, 'x'), std::string(255, 'x')},
        {"a stray lead byte counts as one byte", 4, "ab\x81", "ab\x81"},
    };
    for (const auto& c : cases) {
        CEditLine line;
        line.SetLimit(c.limit);
        line.Insert(c.typed);
        EXPECT_EQ(line.Text(), c.want) << c.name;
        EXPECT_EQ(line.Caret(), c.want.size()) << c.name;
    }
}

TEST(EditLine, EditingKeysStepOverWholeCharacters) {
    platform::codepage::SetGameCodePage(platform::codepage::kCp949);
    CEditLine line;
    line.SetLimit(12);
    line.SetText("a" + kHan + "b");
    EXPECT_EQ(line.Caret(), 4u);
    line.OnKey(platform::input::VK_LEFT);   // over 'b'
    line.OnKey(platform::input::VK_LEFT);   // over the syllable
    EXPECT_EQ(line.Caret(), 1u);
    line.Insert("Z");
    EXPECT_EQ(line.Text(), "aZ" + kHan + "b");
    line.OnKey(platform::input::VK_DELETE);   // takes the whole syllable
    EXPECT_EQ(line.Text(), "aZb");
    // The delete left the caret after Z, so End must move it behind b before two backspaces can
    // leave a.
    line.OnKey(platform::input::VK_END);
    line.OnKey(platform::input::VK_BACK);
    line.OnKey(platform::input::VK_BACK);
    EXPECT_EQ(line.Text(), "a");
    EXPECT_FALSE(line.OnKey('A'));
    // SetText obeys the limit of 12 as well.
    line.SetText("toolong-for-the-limit");
    EXPECT_EQ(line.Text(), "toolong-for-");
}

}  // namespace
