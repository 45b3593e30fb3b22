// The icon banks' tiles fit whatever name the tables give a thing: the words stay whole inside the
// box a window leaves them, in whatever face and lines it takes.
#include "tools/sampledata/SampleIcons.h"

#include <gtest/gtest.h>

namespace {

struct Box {
    int left, top, right, bottom;
};

// White pixels (the name's ink) inside the box and anywhere else on the tile.
struct Ink {
    int inside = 0, outside = 0;
};

Ink InkOf(const SampleCanvas& c, const Box& b) {
    Ink ink;
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x)
            if (c.At(x, y) == 0xFFFFFF) ++(x >= b.left && x < b.right && y >= b.top && y < b.bottom ? ink.inside : ink.outside);
    return ink;
}

TEST(SampleIcons, AnyNameStaysWholeInsideItsBox) {
    // Names of the kinds a table may hold, each row named for the layout that would cut it.
    const char* const names[] = {
        "검",                          // one syllable
        "철검",                        // two: the usual face on one line
        "강화석",                      // three: a word wider than a small tile's line
        "천잠보갑",                    // four: on two lines
        "대력금강장",                  // five: more than two lines of the smaller face hold
        "낡은 무명옷",                 // two words wider than the tile: the last names the thing
        "대력금강 반야신장 2",         // words and a grade number
        "목검 12",                     // a word and its grade
        "Iron Sword",                  // Latin letters
        "Longswordofthenorth",         // one long Latin word
        "가나다라마바사아자차카타파하",  // far more than any tile holds
    };
    struct Size {
        int size;
        Box words;   // two pixels in; above the counts' rows on a small tile
    };
    const Size sizes[] = {{kSampleIconSize, {2, 2, kSampleIconSize - 2, kSampleIconCountRow}},
                          {kSampleFullIconSize, {2, 2, kSampleFullIconSize - 2, kSampleFullIconSize - 2}}};
    for (const Size& s : sizes)
        for (const char* name : names) {
            SCOPED_TRACE(std::string(name) + " on a tile of " + std::to_string(s.size));
            const SampleCanvas icon = SampleIcon(s.size, name, 0x305A8A);
            ASSERT_EQ(icon.Width(), s.size);
            ASSERT_EQ(icon.Height(), s.size);
            EXPECT_TRUE(icon.WordsFit(name)) << "a word cut by the tile";
            const Ink ink = InkOf(icon, s.words);
            EXPECT_GT(ink.inside, 15) << "the name on the tile";
            EXPECT_EQ(ink.outside, 0) << "ink outside the words' box";
        }
}

TEST(SampleIcons, ASmallTileLeavesTheSlotsLitEdgeToShow) {
    const SampleCanvas icon = SampleIcon(kSampleIconSize, "철검", 0x305A8A);
    int ring = 0, tile = 0;
    for (int y = 0; y < icon.Height(); ++y)
        for (int x = 0; x < icon.Width(); ++x) {
            const bool outer = x == 0 || y == 0 || x == icon.Width() - 1 || y == icon.Height() - 1;
            (outer ? ring : tile) += icon.At(x, y) != 0;
        }
    EXPECT_EQ(ring, 0) << "the outer ring is the key colour";
    EXPECT_EQ(tile, 27 * 27) << "the 27 pixels inside it are the tile";
}

}  // namespace
