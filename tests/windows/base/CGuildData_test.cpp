/*
 * Checks CGuildData from both sides: packet bodies built byte by byte are fed to its handlers, and
 * the member list, sort order, row and rank code tables are read back through its getters. The
 * helpers before the tests build members, serialise them into a list body and collect the names in
 * list order, so one comparison shows both content and order. The last test covers the rank, title
 * and school texts instead; these read the global TextScript, which the test fills for itself and
 * clears again at its end.
 */
#include "windows/base/CGuildData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/CTextScript.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "windows/base/GuildRankText.h"

namespace {

// A name that fills the field is copied without a NUL, so readers of the result must bound it by
// the field's size. Longer names are cut.
GuildMember Member(const std::string& name, uint8_t rank, uint8_t school, uint8_t level, uint16_t online = 0) {
    GuildMember m;
    std::memcpy(m.name, name.data(), std::min(name.size(), sizeof m.name));
    m.rank = rank, m.school = school, m.level = level, m.online = online;
    return m;
}

// One list entry as it travels: name, rank, school, level, a zero byte, then the 16-bit online
// value. With a 14-byte name that makes 20 bytes.
void Write(ByteWriter& out, const GuildMember& m) {
    out.Bytes(m.name, sizeof m.name);
    out.U8(m.rank), out.U8(m.school), out.U8(m.level), out.U8(0), out.U16(m.online);
}

// Both counts are single bytes, so a list passed in here must stay below 256 entries or its count
// wraps.
std::vector<uint8_t> Lists(const std::vector<GuildMember>& members, const std::vector<GuildMember>& applicants) {
    ByteWriter out;
    out.U8(uint8_t(members.size()));
    for (const GuildMember& m : members) Write(out, m);
    out.U8(uint8_t(applicants.size()));
    for (const GuildMember& m : applicants) Write(out, m);
    return out.Data();
}

// Walks until GetMember returns null, which marks the end of the list. The strnlen bound is needed
// because a 14-byte name has no NUL to stop at.
std::vector<std::string> Names(CGuildData& g) {
    std::vector<std::string> out;
    for (uint8_t i = 0; GuildMember* m = g.GetMember(i); ++i) out.emplace_back(m->name, strnlen(m->name, 14));
    return out;
}

void Feed(CGuildData& g, const std::vector<uint8_t>& body) {
    ByteReader in(body.data(), body.size());
    g.OnGuildLists(in);
}

// Lists are taken all or nothing: a body that ends early must leave both vectors empty, even where
// its first entries were complete.
TEST(GuildData, ListsAppendAndAShortListIsDroppedWhole) {
    CGuildData g;
    Feed(g, Lists({Member("Kim", 13, 1, 40), Member("Lee", 1, 2, 20)}, {Member("Park", 0, 3, 5)}));
    Feed(g, Lists({Member("Choi", 12, 1, 30)}, {}));
    EXPECT_EQ(Names(g), (std::vector<std::string>{"Kim", "Lee", "Choi"})) << "a second list appends";
    EXPECT_EQ(g.applicants.size(), 1u);
    EXPECT_EQ(g.FindMemberByRank(13)->level, 40);

    struct Case { const char* name; std::vector<uint8_t> body; };
    // Drops the last byte of C's online value. Both members before it are whole, so an empty
    // member list shows that nothing is kept until the applicants have been read too.
    std::vector<uint8_t> cut = Lists({Member("A", 1, 1, 1), Member("B", 1, 1, 1)}, {Member("C", 1, 1, 1)});
    cut.pop_back();
    std::vector<uint8_t> lying = Lists({Member("A", 1, 1, 1)}, {});
    // Claims 200 members where one entry and the applicant count follow.
    lying[0] = 200;
    const Case kCases[] = {
        {"applicant list one byte short", cut},
        {"member count beyond the body", lying},
        {"no applicant count", {0}},
        {"empty body", {}},
    };
    for (const Case& c : kCases) {
        CGuildData h;
        Feed(h, c.body);
        EXPECT_TRUE(h.members.empty() && h.applicants.empty()) << c.name;
    }
}

TEST(GuildData, NamesAreExactAndBoundedToTheirField) {
    CGuildData g;
    const std::string full = "ABCDEFGHIJKLMN";   // 14 bytes, no NUL in the record
    g.AddMember(std::make_unique<GuildMember>(Member(full, 1, 1, 10)));
    g.AddMember(std::make_unique<GuildMember>(Member("kim", 1, 1, 11)));
    // The level message is a 14-byte name followed by the level byte.
    ByteWriter level;
    level.FixedString(full, 14), level.U8(77);
    ByteReader in(level.Data().data(), level.Size());
    ASSERT_TRUE(g.OnMemberLevel(in));
    EXPECT_EQ(g.GetMember(0)->level, 77) << "a 14-byte name without its NUL is found";

    ByteWriter online;
    // Only the spelling differs from member 1, whose online value starts at 0 and must stay there.
    online.FixedString("KIM", 14), online.U16(5);
    ByteReader on(online.Data().data(), online.Size());
    g.OnMemberOnline(on);
    EXPECT_EQ(g.GetMember(1)->online, 0) << "letter case makes another member";
    EXPECT_EQ(g.FindMember(""), nullptr);
    EXPECT_EQ(g.FindMember(nullptr), nullptr);
    EXPECT_EQ(g.RemoveMember("KIM"), 0);

    // A value other than 0 counts as online; 3 here makes one member online.
    g.GetMember(1)->online = 3;
    EXPECT_EQ(g.CountOnline(), 1u);
    // The length is given because a view made from the bare literal would end at the first NUL and
    // carry three bytes instead of the full field.
    g.OnMemberOffline(std::string_view("kim\0\0\0\0\0\0\0\0\0\0\0", 14));
    EXPECT_EQ(g.CountOnline(), 0u) << "0x78c's whole body is the name";
    g.OnMemberOffline(full + "XYZ");
    EXPECT_EQ(g.GetMember(0)->online, 0);
    EXPECT_EQ(g.GetMember(2), nullptr) << "an index at the count";
    EXPECT_EQ(g.RemoveMember("kim"), 1);
    EXPECT_EQ(g.MemberCount(), 1u);
}

// Keys 0 to 3 are name, rank, school and level. Order 1 is not the same direction for all of them:
// name and school run lowest first, rank and level highest first, and order 2 turns the direction
// round.
TEST(GuildData, SortsByEachKeyAndOrder) {
    struct Case { const char* name; uint8_t key, order; int result; std::vector<std::string> names; };
    const Case kCases[] = {
        {"name A to Z, letters folded, Latin before Hangul", 0, 1, 1, {"ann", "Bob", "cy", "\xB1\xE8"}},
        {"name Z to A", 0, 2, 1, {"\xB1\xE8", "cy", "Bob", "ann"}},
        {"rank highest first", 1, 1, 1, {"cy", "ann", "\xB1\xE8", "Bob"}},
        {"school lowest first", 2, 1, 1, {"ann", "Bob", "\xB1\xE8", "cy"}},
        {"level 99 before level 5", 3, 1, 1, {"Bob", "\xB1\xE8", "cy", "ann"}},
        {"level lowest first", 3, 2, 1, {"ann", "cy", "\xB1\xE8", "Bob"}},
        {"key 4 sorts nothing", 4, 1, 0, {"\xB1\xE8", "cy", "ann", "Bob"}},
        {"order 0 sorts nothing", 0, 0, 1, {"\xB1\xE8", "cy", "ann", "Bob"}},
    };
    for (const Case& c : kCases) {
        CGuildData g;
        // The insertion order, Hangul, cy, ann, Bob, is already none of the sorted results, so the
        // two cases that sort nothing can be recognised by it.
        g.AddMember(std::make_unique<GuildMember>(Member("\xB1\xE8", 2, 2, 50)));
        g.AddMember(std::make_unique<GuildMember>(Member("cy", 13, 3, 20)));
        g.AddMember(std::make_unique<GuildMember>(Member("ann", 12, 1, 5)));
        g.AddMember(std::make_unique<GuildMember>(Member("Bob", 1, 1, 99)));
        // The result tells whether the key is known, not whether anything moved: key 4 gives 0,
        // while key 0 with order 0 gives 1 and leaves the list as it was.
        EXPECT_EQ(g.SortMembers(c.key, c.order), c.result) << c.name;
        EXPECT_EQ(Names(g), c.names) << c.name;
    }
    CGuildData empty;
    EXPECT_EQ(empty.SortMembers(0, 1), 1);
    EXPECT_EQ(empty.MembersDiffer(1), 0);
}

// Reads and writes treat a bad index differently. A read past the count falls back to entry 0, a
// write past it is dropped, and without a table reads give null.
TEST(GuildData, RowsAndRankCodesReadEntryZeroPastTheCount) {
    CGuildData g;
    EXPECT_EQ(g.GetRow(0), nullptr);
    EXPECT_EQ(g.GetRankCode(0), nullptr);
    g.AddMember(std::make_unique<GuildMember>(Member("a", 1, 1, 1)));
    g.AddMember(std::make_unique<GuildMember>(Member("b", 1, 1, 1)));
    g.AllocRows(3);
    EXPECT_EQ(g.RowCount(), 0u) << "more rows than members make no table";
    GuildCandidateRow row{7, "b"};
    g.SetRow(0, &row);
    EXPECT_EQ(g.GetRow(0), nullptr) << "nothing written without a table";
    g.AllocRows(2);
    g.SetRow(1, &row);
    // Index 2 is one past the two rows, so this write must change nothing.
    g.SetRow(2, &row);
    EXPECT_EQ(g.GetRow(1)->titleGrade, 7);
    EXPECT_EQ(g.GetRow(5), g.GetRow(0));
    g.AllocRankCodes(2);
    // The write to index 7 is dropped. Had it landed in entry 0, the read of index 9 below would
    // give 1 instead of 4.
    g.SetRankCode(0, 4), g.SetRankCode(1, 9), g.SetRankCode(7, 1);
    EXPECT_EQ(*g.GetRankCode(1), 9);
    EXPECT_EQ(*g.GetRankCode(9), 4);
    g.FreeRankCodes(), g.FreeRows();
    EXPECT_EQ(g.GetRankCode(0), nullptr);
    EXPECT_EQ(g.GetRow(0), nullptr);
}

TEST(GuildData, TextsComeFromTheirLinesAndLeaveOtherValuesAlone) {
    TextScript = std::make_unique<CTextScript>();
    for (int i = 0; i < 600; ++i) TextScript->AddLine(("line " + std::to_string(i)).c_str());
    struct Case { const char* name; void (*get)(uint8_t, char*, size_t); uint8_t value; const char* text; };
    // Adapts the unsigned size parameter to the size_t of the other two getters, so that all three
    // fit one function pointer type.
    auto rank = [](uint8_t v, char* o, size_t n) { GetGuildRankText(v, o, unsigned(n)); };
    const Case kCases[] = {
        {"rank 1", rank, 1, "line 32"},           {"rank 13", rank, 13, "line 44"},
        {"rank 14", rank, 14, "x"},               {"title 9", GetTitleText, 9, "line 29"},
        {"title 10", GetTitleText, 10, "line 562"}, {"title 15", GetTitleText, 15, "x"},
        {"school 3", GetSchoolText, 3, "line 47"}, {"school 0", GetSchoolText, 0, "x"},
    };
    for (const Case& c : kCases) {
        // The preset "x" survives only if the getter writes nothing, which is the rule for values
        // outside its range.
        char out[32] = "x";
        c.get(c.value, out, sizeof out);
        EXPECT_STREQ(out, c.text) << c.name;
    }
    // Five bytes hold "line" and its terminator, so the number is cut off.
    char small[5] = {};
    GetSchoolText(1, small, sizeof small);
    EXPECT_STREQ(small, "line") << "cut to the caller's buffer";
    TextScript.reset();
}

}  // namespace
