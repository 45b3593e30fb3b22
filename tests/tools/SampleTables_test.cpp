// The words of the sample tables: Korean, in the sample's code page, each within its field's bytes
// (the record writer cuts a longer text, and a cut in a two-byte character leaves garbage).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "tools/sampledata/SampleTables.h"

namespace {

// Whether the UTF-8 text holds a Hangul syllable.
bool HasHangul(const std::string& utf8) {
    // The bound is written as a sum because size() is unsigned: with size() - 2 a text of one byte
    // would wrap to a huge limit and be read past its end.
    for (size_t i = 0; i + 2 < utf8.size(); ++i) {
        // Joins the 4, 6 and 6 payload bits of a three-byte sequence: EA B0 80 gives A000 + C00 +
        // 0 = AC00, the first Hangul syllable.
        const uint32_t c = (uint32_t(uint8_t(utf8[i]) & 0x0F) << 12) | (uint32_t(uint8_t(utf8[i + 1]) & 0x3F) << 6) |
                           (uint8_t(utf8[i + 2]) & 0x3F);
        // The value is worked out at every byte offset, so the lead byte must be tested too, or
        // bytes from the middle of two characters could pass as a syllable.
        if ((uint8_t(utf8[i]) & 0xF0) == 0xE0 && c >= 0xAC00 && c <= 0xD7A3) return true;
    }
    return false;
}

// One column of text in one table. The width counts code-page bytes, two to a syllable, so a
// 21-byte item name holds ten syllables and one byte more.
struct FieldCase {
    const char* name;
    size_t bytes;   // the field's width
    std::function<std::vector<std::string>(const SampleTables&)> texts;
};

// Blank fields are left out, so a record without a text does not count as one that is not Korean.
template <class Record>
std::vector<std::string> Each(const std::vector<Record>& records, std::string Record::*field) {
    std::vector<std::string> out;
    for (const Record& r : records)
        if (!(r.*field).empty()) out.push_back(r.*field);
    return out;
}

TEST(SampleTableWords, EveryNameAndTextIsKoreanAndFitsItsField) {
    const FieldCase cases[] = {
        {"item names", 21, [](const SampleTables& t) { return Each(t.items, &ItemRecord::name); }},
        {"monster names", 26, [](const SampleTables& t) { return Each(t.mob, &MobRecord::name); }},
        {"martial-skill names", 20, [](const SampleTables& t) { return Each(t.moogongSkills, &MoogongSkillRecord::name); }},
        {"item option names", 10, [](const SampleTables& t) { return Each(t.itemOptions, &ItemOptionRecord::name); }},
        {"dialog button labels", 20, [](const SampleTables& t) { return Each(t.dialogButtons, &DialogButtonRecord::label); }},
        {"dialog pages", 300, [](const SampleTables& t) { return Each(t.dialogTexts, &DialogTextRecord::text); }},
    };
    for (int scale : {1, 400}) {
        const SampleTables tables = MakeSampleTables(scale);
        for (const FieldCase& c : cases) {
            const std::vector<std::string> texts = c.texts(tables);
            // A table whose texts are all blank would pass the loop below without a single check.
            ASSERT_FALSE(texts.empty()) << c.name;
            for (const std::string& bytes : texts) {
                std::string utf8;
                EXPECT_TRUE(platform::codepage::ToUtf8(bytes, platform::codepage::kCp949, utf8)) << c.name << ": not CP949";
                // A text that fills its field exactly passes: 20 bytes are allowed in a 20-byte
                // label.
                EXPECT_LE(bytes.size(), c.bytes) << c.name << " at scale " << scale << ": " << utf8;
                EXPECT_TRUE(HasHangul(utf8)) << c.name << ": " << utf8 << " is not Korean";
            }
        }
    }
}

}  // namespace
