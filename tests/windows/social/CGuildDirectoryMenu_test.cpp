/*
 * Feeds hand-built packet bodies into the guild directory menu and checks the list it keeps, the
 * way it opens, and its scrolling, sorting and cell text. The first chunk's total sizes the list,
 * later chunks go in at fillCursor, and the menu becomes the current one when the cursor reaches
 * the total. Clicks are aimed at control rectangles and act on the filled list, so a test feeds
 * before it presses. Closing empties the list, which is why a loop over several lists closes the
 * menu before it feeds the next one.
 */
#include "windows/social/CGuildDirectoryMenu.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/ByteWriter.h"
#include "windows/WindowsFixture.h"

namespace {

// The fields follow from i, so a misplaced entry shows up: Guild(14) is "guild14" with titleGrade
// 14 % 14 + 1 = 1, current 114 and flag 0. The % 100 holds names to two digits.
GuildDirectoryEntry Guild(int i) {
    GuildDirectoryEntry e;
    std::snprintf(e.guildName, sizeof e.guildName, "guild%02d", i % 100);
    std::snprintf(e.masterName, sizeof e.masterName, "master%02d", i % 100);
    e.titleGrade = uint8_t(i % 14 + 1);
    e.number = uint8_t(i);
    e.current = uint16_t(100 + i);
    e.limit = 200;
    e.flag = uint8_t(i & 1);
    return e;
}

// 0x77E's body: total, n, then n entries as they lie in memory.
std::vector<uint8_t> Chunk(uint16_t total, const std::vector<GuildDirectoryEntry>& list) {
    ByteWriter w;
    w.U16(total);
    w.U16(uint16_t(list.size()));
    for (const GuildDirectoryEntry& e : list) w.Bytes(&e, sizeof e);
    return w.Data();
}

std::vector<GuildDirectoryEntry> Guilds(int from, int count) {
    std::vector<GuildDirectoryEntry> v;
    for (int i = from; i < from + count; ++i) v.push_back(Guild(i));
    return v;
}

class Directory : public WindowsFixture {
protected:
    void Feed(const std::vector<uint8_t>& body) { menu.OnPacket(0x77E, body.data(), uint32_t(body.size())); }
    // Press and release land on the same spot, one pixel inside the control's corner, and go
    // straight to the menu rather than through the menu manager.
    void Press(uint8_t control) {
        const Rect& r = menu.controls[control].rect;
        menu.OnMouse(r.left + 1, r.top + 1, kMouseLeftDown);
        menu.OnMouse(r.left + 1, r.top + 1, kMouseLeftUp);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> v;
        for (const GuildDirectoryEntry& e : menu.entries) v.push_back(e.guildName);
        return v;
    }
    CGuildDirectoryMenu& menu = menus.guildDirectoryMenu;
};

// Chunk copies entries as raw memory, so a change of size or padding would shift every entry after
// the first one in a body.
static_assert(sizeof(GuildDirectoryEntry) == 36);

TEST_F(Directory, ChunksFillTheListInArrivalOrderAndTheLastOneOpensIt) {
    Feed(Chunk(30, Guilds(0, 12)));
    Feed(Chunk(30, Guilds(12, 12)));
    // 24 of the 30 announced entries have come, so the menu must still be closed.
    EXPECT_NE(menus.currentMenu, CGuildDirectoryMenu::kId);
    Feed(Chunk(30, Guilds(24, 6)));
    EXPECT_EQ(menus.currentMenu, CGuildDirectoryMenu::kId);
    ASSERT_EQ(menu.entries.size(), 30u);
    for (int i = 0; i < 30; ++i) EXPECT_EQ(std::memcmp(&menu.entries[size_t(i)], &Guilds(i, 1)[0], 36), 0) << i;
}

// What does not belong to the held list, or would run past it, is dropped whole.
TEST_F(Directory, ForeignShortOrOverlongChunksAreDroppedWhole) {
    Feed(Chunk(30, Guilds(0, 12)));
    Feed(Chunk(31, Guilds(12, 12)));                 // another total
    EXPECT_EQ(menu.fillCursor, 12);
    Feed(Chunk(30, Guilds(12, 19)));                 // 12 + 19 is past 30
    EXPECT_EQ(menu.fillCursor, 12);
    // A whole body is 4 header bytes and 12 * 36 entry bytes, 436 in all; the cut leaves 435.
    std::vector<uint8_t> cut = Chunk(30, Guilds(12, 12));
    cut.resize(cut.size() - 1);                      // one byte short of twelve entries
    Feed(cut);
    EXPECT_EQ(menu.fillCursor, 12);
    // Slot 12 exists because the list was sized for 30, and it must still be blank: the eleven
    // whole entries of the cut chunk are not kept either.
    EXPECT_EQ(menu.entries[12].guildName[0], '\0');
    // 12 + 18 is exactly 30, so the list completes in spite of the refused chunks before it.
    Feed(Chunk(30, Guilds(12, 18)));
    EXPECT_EQ(menus.currentMenu, CGuildDirectoryMenu::kId);
    EXPECT_EQ(Names().back(), "guild29");
}

TEST_F(Directory, OneChunkOpensAtOnceAndClosingStartsTheNextListFromTheTop) {
    Feed(Chunk(5, Guilds(0, 5)));
    EXPECT_EQ(menus.currentMenu, CGuildDirectoryMenu::kId);
    menus.CloseMenu(CGuildDirectoryMenu::kId);
    EXPECT_TRUE(menu.entries.empty());
    // A total of 3 would be foreign to the held list of 5; it is taken because closing left no
    // list.
    Feed(Chunk(3, Guilds(40, 3)));
    EXPECT_EQ(Names(), (std::vector<std::string>{"guild40", "guild41", "guild42"}));
}

TEST_F(Directory, NamesWithoutTheirEndAreCutAtTheField) {
    GuildDirectoryEntry e = Guild(1);
    // With no zero byte in the field, reading it as a string would run on into the next one. The
    // 13 letters expected below leave room for a terminator.
    std::memset(e.guildName, 'A', sizeof e.guildName);
    std::memset(e.masterName, 'B', sizeof e.masterName);
    Feed(Chunk(1, {e}));
    ASSERT_EQ(menu.entries.size(), 1u);
    EXPECT_EQ(std::string(menu.entries[0].guildName), std::string(13, 'A'));
    char text[64];
    menu.CellText(menu.entries[0], 1, text, sizeof text);
    EXPECT_EQ(std::string(text), std::string(13, 'B'));
}

TEST_F(Directory, ScrollingStopsTenRowsFromTheEndAndAShortListNeverScrolls) {
    struct ScrollCase { int total; int downs; int scroll; };
    // The last scroll position is total - 10, and not below 0: 25 guilds stop at 15 after 20
    // presses, 11 stop at 1 after 3.
    for (const ScrollCase c : {ScrollCase{3, 2, 0}, {10, 1, 0}, {11, 3, 1}, {25, 20, 15}}) {
        Feed(Chunk(uint16_t(c.total), Guilds(0, c.total)));
        ASSERT_EQ(menus.currentMenu, CGuildDirectoryMenu::kId) << c.total;
        for (int i = 0; i < c.downs; ++i) Press(CGuildDirectoryMenu::kScrollDown);
        EXPECT_EQ(menu.scroll, c.scroll) << c.total;
        for (int i = 0; i < c.downs; ++i) Press(CGuildDirectoryMenu::kScrollUp);
        EXPECT_EQ(menu.scroll, 0) << c.total;
        menus.CloseMenu(CGuildDirectoryMenu::kId);
    }
}

TEST_F(Directory, ColumnsSortBothWaysAndEachClickTurnsTheOrder) {
    std::vector<GuildDirectoryEntry> list = Guilds(0, 3);
    std::strcpy(list[0].guildName, "b");
    std::strcpy(list[1].guildName, "\xB0\xA1");   // a Hangul name's bytes are above every letter
    std::strcpy(list[2].guildName, "a");
    list[0].current = 5, list[1].current = 9, list[2].current = 1;
    Feed(Chunk(3, list));
    Press(0);   // ascending by name
    // The bytes must compare as unsigned; as a signed char 0xB0 is negative and would come before
    // "a".
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "\xB0\xA1"}));
    // sortOrder holds the order the column's next click will use, so it reads 2 once the ascending
    // sort is done.
    EXPECT_EQ(menu.sortOrder[0], 2);
    Press(0);   // now descending
    EXPECT_EQ(Names(), (std::vector<std::string>{"\xB0\xA1", "b", "a"}));
    // Column 4 has its own order and starts descending, whatever column 0 did: 9, 5, 1 gives the
    // Hangul name, "b", "a".
    Press(4);   // current value, highest first
    EXPECT_EQ(Names(), (std::vector<std::string>{"\xB0\xA1", "b", "a"}));
    Press(4);
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "\xB0\xA1"}));
    EXPECT_EQ(menu.Sort(6), 0);
}

TEST_F(Directory, CellsShowTheirFieldsAndLowTitlesAreRed) {
    GuildDirectoryEntry e = Guild(2);
    e.number = 7, e.current = 12, e.limit = 30, e.flag = 0;
    char text[64];
    menu.CellText(e, 3, text, sizeof text);
    EXPECT_STREQ(text, "7");
    menu.CellText(e, 4, text, sizeof text);
    // The space after the limit is part of the cell's text.
    EXPECT_STREQ(text, "12 / 30 ");
    menu.CellText(e, 5, text, sizeof text);
    EXPECT_STREQ(text, "line 101");
    e.flag = 1;
    menu.CellText(e, 5, text, sizeof text);
    EXPECT_STREQ(text, "");
    // Grade 3 is the last one in the low colour and 4 the first in the normal one. Column 1 of the
    // same entry keeps the normal colour.
    e.titleGrade = 3;
    EXPECT_EQ(CGuildDirectoryMenu::CellColour(e, 2), CGuildDirectoryMenu::kLowGradeColour);
    EXPECT_EQ(CGuildDirectoryMenu::CellColour(e, 1), CGuildDirectoryMenu::kTextColour);
    e.titleGrade = 4;
    EXPECT_EQ(CGuildDirectoryMenu::CellColour(e, 2), CGuildDirectoryMenu::kTextColour);
}

}  // namespace
