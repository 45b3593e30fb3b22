/*
 * Checks the lookups and sums made from the item and option tables, and the byte layout of an item
 * slot. The fixture serialises hand-made records and parses them back, so the tests also pass
 * through the real table format. An ItemSlot names an item id and its option type and level pairs;
 * the getters find the item record, look the options up in a grid and combine the two. Output
 * variables start with marker values such as 1234, which show whether a refused call left them
 * alone.
 */
#include "data/CItemTable.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "tools/formats/TableRecordWriter.h"

namespace {

// Only the first two requirements are set; the others are zero, which the test of a zero
// requirement relies on. The remaining numbers are the bases for later sums: durability 100,
// prices 1000 and 200.
ItemRecord Item(uint16_t id, uint8_t kind, uint16_t requirement = 10) {
    ItemRecord r;
    r.id = id;
    r.kind = kind;
    r.requirements = {requirement, requirement, 0, 0, 0, 0};
    r.maxDurability = 100;
    r.prices = {1000, 200};
    r.attributes[2] = 77;   // its own attribute 3
    // The three effect values answer to the getters for fields 49, 50 and 51, so only field 51 has
    // a value other than zero.
    r.effectValues = {0, 0, 9};
    return r;
}

// Like the items, an option adds only to the first two requirements. Its price additions are the
// same for all options: 30 to price 0 and 3 to price 1.
ItemOptionRecord Option(uint8_t type, uint8_t level, uint16_t value, uint16_t requirementAdd = 0,
                        const char* name = "") {
    ItemOptionRecord r;
    r.optionType = type;
    r.level = level;
    r.value = value;
    r.requirementAdds = {requirementAdd, requirementAdd, 0, 0, 0, 0};
    r.priceAdds = {30, 3};
    r.name = name;
    return r;
}

// Pairs go into the slot in the given order, starting at its first option. A slot holds four
// options, so a longer list would write past the arrays.
ItemSlot Slot(uint16_t id, std::vector<std::pair<uint8_t, uint8_t>> options = {}) {
    ItemSlot s;
    s.itemId = id;
    for (size_t i = 0; i < options.size(); ++i) {
        s.optionType[i] = options[i].first;
        s.optionLevel[i] = options[i].second;
    }
    return s;
}

class ItemRules : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<ItemRecord> items = {
            Item(1, 8), Item(2, 9), Item(3, 5, 50), Item(4, 5, 51), Item(20001, 5), Item(20000, 5),
            Item(20002, 14), Item(40000, 5), Item(6, 14), Item(1, 2, 99),   // a second id 1 is never found
        };
        std::vector<ItemOptionRecord> options = {
            Option(1, 1, 9, 4, "Fierce"), Option(1, 2, 9, 7), Option(3, 2, 5, 0, "Sharp"),
            Option(7, 3, 25), Option(18, 1, 10), Option(18, 2, 100), Option(18, 3, 150),
            // Kept out of the grid: were they placed by a flat index they would overwrite these.
            Option(2, 1, 11), Option(1, 20, 12),
            Option(1, 21, 666), Option(2, 0, 666), Option(0, 1, 666), Option(19, 1, 666),
        };
        // A name that fills its ten bytes without a terminator, the value's bytes right behind it.
        options.push_back(Option(4, 1, 0x4141, 0, "ABCDEFGHIJKLMN"));
        // Going through the serialised bytes means a fault in parsing shows up here as well as one
        // in the rules.
        table.Parse(SerializeTable(items), SerializeTable(options));
    }
    CItemTable table;
};

// With a flat index of (type - 1) * 20 + level - 1, type 1 level 21 and type 2 level 1 both give
// 20, and type 2 level 0 and type 1 level 20 both give 19. The stray records carry 666, so a
// misplaced one would be noticed.
TEST_F(ItemRules, OptionGridSkipsTypesAndLevelsOutsideIt) {
    struct GridCase { const char* name; ItemSlot slot; uint8_t type; int value; };
    const GridCase cases[] = {
        {"level 21 of type 1 does not land on type 2 level 1", Slot(3, {{2, 1}}), 2, 11},
        {"level 0 of type 2 does not land on type 1 level 20", Slot(3, {{1, 20}}), 1, 12},
        {"level 0xFF is an empty option slot", Slot(3, {{1, 0xFF}}), 1, -1},
        {"level 0 is an empty option slot", Slot(3, {{1, 0}}), 1, -1},
        {"type 19 is never looked up", Slot(3, {{19, 1}}), 19, -1},
        {"type 0 is never looked up", Slot(3, {{0, 1}}), 0, -1},
        {"a type the slot does not carry", Slot(3, {{1, 1}}), 3, -1},
    };
    for (const GridCase& c : cases) {
        const ItemOptionRecord* r = table.FindOption(&c.slot, c.type);
        // Record values are unsigned 16-bit numbers, so -1 can stand for "no record" without
        // meeting a real value.
        EXPECT_EQ(r ? int(r->value) : -1, c.value) << c.name;
    }
    EXPECT_EQ(table.FindOption(nullptr, 1), nullptr);
}

// With option 1 at level 1 adding 4, kind 8 gives 10 + 3 * 4 = 22 and kind 9 gives 10 + 5 * 4 =
// 30. Ten percent off 50 is 45, and off 51 is 45.9, rounded up to 46. Levels 1 and 2 of one type
// give 10 + 4 + 4 = 18, not 10 + 4 + 7.
TEST_F(ItemRules, Requirements) {
    struct RequirementCase { const char* name; ItemSlot slot; int k; bool answer; uint16_t value; };
    const RequirementCase cases[] = {
        {"kind 8 triples requirement 1's option addition", Slot(1, {{1, 1}}), 1, true, 22},
        {"kind 9 multiplies it by five", Slot(2, {{1, 1}}), 1, true, 30},
        {"requirement 2 adds the option once", Slot(1, {{1, 1}}), 2, true, 14},
        {"kind 9 adds once to requirement 2", Slot(2, {{1, 1}}), 2, true, 14},
        {"attribute 18 lowers by its percentage", Slot(3, {{18, 1}}), 1, true, 45},
        {"the lowered value is rounded up", Slot(4, {{18, 1}}), 1, true, 46},
        {"attribute 18 of 100 leaves nothing", Slot(3, {{18, 2}}), 1, false, 0},
        {"attribute 18 above 100 leaves nothing", Slot(3, {{18, 3}}), 1, false, 0},
        {"a second slot of a type counts the first slot's record", Slot(1, {{1, 1}, {1, 2}}), 2, true, 18},
        {"an option at level 0xFF adds nothing", Slot(1, {{1, 0xFF}}), 2, true, 10},
        {"a zero requirement answers false", Slot(3), 3, false, 0},
        {"an unknown item answers false", Slot(5, {{1, 1}}), 1, false, 1234},
    };
    for (const RequirementCase& c : cases) {
        // The marker separates two kinds of false: an unknown item leaves the output at 1234,
        // while a requirement that comes to zero writes 0.
        uint16_t v = 1234;
        EXPECT_EQ(table.GetRequirement(&c.slot, c.k, &v), c.answer) << c.name;
        EXPECT_EQ(v, c.value) << c.name;
    }
    uint16_t v = 0;
    ItemSlot kind8 = Slot(1, {{1, 1}});
    // The shorthand for requirement 1 must agree with GetRequirement called with k = 1.
    ASSERT_TRUE(table.GetRequirement1(&kind8, &v));
    EXPECT_EQ(v, 22);
}

// A fixed item ignores its options and answers 77 from its own record. Id 20001 is fixed and 20000
// is not, kind 14 never counts as fixed here, and 40000 would be negative as a signed 16-bit
// number and so falls below the limit.
TEST_F(ItemRules, AttributesOfFixedAndOptionedItems) {
    struct AttrCase { const char* name; ItemSlot slot; bool answer; uint16_t value; };
    const AttrCase cases[] = {
        {"id 20001 of kind 5 answers its own value", Slot(20001, {{3, 2}}), true, 77},
        {"id 20000 answers the option", Slot(20000, {{3, 2}}), true, 5},
        {"a fixed id of kind 14 answers the option", Slot(20002, {{3, 2}}), true, 5},
        {"an id past 32767 is not fixed", Slot(40000, {{3, 2}}), true, 5},
        {"no option of the type", Slot(20000), false, 4321},
        {"the option at level 0xFF", Slot(20000, {{3, 0xFF}}), false, 4321},
    };
    for (const AttrCase& c : cases) {
        uint16_t v = 4321;
        EXPECT_EQ(table.GetAttr03(&c.slot, &v), c.answer) << c.name;
        EXPECT_EQ(v, c.value) << c.name;
    }
    uint16_t base = 0;
    ItemSlot optioned = Slot(20000, {{3, 2}});
    // The base getter answers the item's own 77 even where GetAttr03 would answer the option's 5.
    EXPECT_TRUE(table.GetBaseAttr03(&optioned, &base));
    EXPECT_EQ(base, 77);
}

TEST_F(ItemRules, DurabilityPricesFieldsAndBytes) {
    uint16_t d = 0;
    ItemSlot tough = Slot(3, {{7, 3}});
    EXPECT_TRUE(table.GetMaxDurability(&tough, &d));
    // The item's 100 and the 25 of option type 7 at level 3.
    EXPECT_EQ(d, 125);

    // Additions come on top of the base: 1000 + 30 = 1030, 1000 + 30 + 30 = 1060, and 200 + 3 =
    // 203. There are two prices, so index 2 is refused and the marker 7 stays.
    struct PriceCase { const char* name; ItemSlot slot; uint8_t p; bool answer; uint32_t value; };
    const PriceCase prices[] = {
        {"price 0 with one option", Slot(3, {{1, 1}}), 0, true, 1030},
        {"two options of one type add the first twice", Slot(3, {{1, 1}, {1, 2}}), 0, true, 1060},
        {"price 1", Slot(3, {{1, 1}}), 1, true, 203},
        {"no price 2", Slot(3), 2, false, 7},
        {"an unknown item", Slot(5), 0, false, 7},
    };
    for (const PriceCase& c : prices) {
        uint32_t v = 7;
        EXPECT_EQ(table.GetPrice(&c.slot, c.p, &v), c.answer) << c.name;
        EXPECT_EQ(v, c.value) << c.name;
    }

    // The same variable is passed to all four calls, so the order of the checks matters: the 5
    // survives the refused call, then becomes 0, then 9.
    uint16_t f = 5;
    ItemSlot usable = Slot(6), plain = Slot(3);
    EXPECT_FALSE(table.GetField51(&usable, &f)) << "kind 14 answers no effect value";
    EXPECT_EQ(f, 5);
    EXPECT_TRUE(table.GetField50(&plain, &f)) << "field 50 answers true for 0";
    EXPECT_EQ(f, 0);
    // Unlike field 50, field 49 answers false when its value is zero.
    EXPECT_FALSE(table.GetField49(&plain, &f));
    EXPECT_TRUE(table.GetField51(&plain, &f));
    EXPECT_EQ(f, 9);
}

// Names are joined in slot order, here types 1, 4 and 3, not in order of type. The middle one
// fills its ten bytes, and its value bytes are two more letters 'A', so reading too far would show
// in the result.
TEST_F(ItemRules, ComposeName) {
    ItemSlot s = Slot(3, {{1, 1}, {4, 1}, {3, 2}});
    char name[64] = "";
    EXPECT_TRUE(table.ComposeName(&s, name, sizeof name));
    EXPECT_STREQ(name, "FierceABCDEFGHIJSharp") << "each option name is at most ten bytes";

    // Nine bytes hold eight characters and the terminator, so only "AB" of the second name fits
    // after "Fierce".
    char small[9] = "";
    EXPECT_TRUE(table.ComposeName(&s, small, sizeof small));
    EXPECT_STREQ(small, "FierceAB") << "cut to the buffer";

    // A buffer that already holds text is refused and left as it was, so callers must pass an
    // empty string.
    char taken[16] = "Sword";
    EXPECT_FALSE(table.ComposeName(&s, taken, sizeof taken));
    EXPECT_STREQ(taken, "Sword");

    char none[8] = "";
    ItemSlot bare = Slot(3);
    EXPECT_FALSE(table.ComposeName(&bare, none, sizeof none));
}

// Covers an id with two records, a gap between ids, zero, and ids just past and far past the
// highest one.
TEST_F(ItemRules, FindItemTakesTheFirstRecordOfAnId) {
    ASSERT_NE(table.FindItem(1), nullptr);
    EXPECT_EQ(table.FindItem(1)->kind, 8);
    EXPECT_EQ(table.FindItem(0), nullptr);
    EXPECT_EQ(table.FindItem(5), nullptr);
    EXPECT_EQ(CItemTable().FindItem(1), nullptr) << "an empty table";
    ASSERT_NE(table.FindItem(40000), nullptr) << "the highest id";
    EXPECT_EQ(table.FindItem(40001), nullptr);
    EXPECT_EQ(table.FindItem(65535), nullptr);
}

// Parsing replaces the table instead of adding to it. The new data has a lower highest id, so
// 40000 would betray a lookup left over from the first parse.
TEST_F(ItemRules, AReadAgainTableForgetsTheIdsItNoLongerHas) {
    table.Parse(SerializeTable(std::vector<ItemRecord>{Item(2, 9)}), SerializeTable(std::vector<ItemOptionRecord>{}));
    ASSERT_NE(table.FindItem(2), nullptr);
    EXPECT_EQ(table.FindItem(1), nullptr);
    EXPECT_EQ(table.FindItem(40000), nullptr);
    table.Parse({}, {});
    EXPECT_EQ(table.FindItem(2), nullptr) << "no records at all";
}

// Level 0xFF is 255 when unsigned and so passes the limit of 20; as a signed byte it would be -1
// and fail. FindOption, by contrast, treats the same level as an empty slot.
TEST(ItemHasOption3Level20, ComparesTheLevelUnsigned) {
    struct GlowCase { const char* name; ItemSlot slot; bool glows; };
    const GlowCase cases[] = {
        {"type 3 at level 19", Slot(1, {{3, 19}}), false},
        {"type 3 at level 20 in the third slot", Slot(1, {{3, 19}, {1, 1}, {3, 20}}), true},
        {"type 3 at level 0xFF", Slot(1, {{3, 0xFF}}), true},
        {"type 2 at level 20", Slot(1, {{2, 20}}), false},
    };
    for (const GlowCase& c : cases) EXPECT_EQ(ItemHasOption3Level20(c.slot), c.glows) << c.name;
}

TEST(ItemSlot, SerialisesItsTwentyFourBytesInOrder) {
    ItemSlot s;
    s.itemId = 0x0102;
    s.durability = 0x0304;
    s.count = 0x08070605;
    s.optionType = {9, 10, 11, 12};
    s.optionLevel = {13, 14, 15, 16};
    s.upgradeCount = {17, 18, 19, 20, 21};
    ByteWriter w;
    s.Write(w);
    // Numbers are stored low byte first, so 0x0102 becomes 2, 1. The fields fill 21 bytes and
    // three zero bytes complete the 24.
    const std::vector<uint8_t> want = {2, 1, 4, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 0, 0, 0};
    EXPECT_EQ(w.Data(), want);
    ByteReader in(w.Data().data(), w.Size());
    EXPECT_EQ(ItemSlot::Read(in), s);
    // One byte short: the read gives a default slot instead of a half-filled one, and the reader
    // remembers the failure.
    ByteReader shortIn(w.Data().data(), 23);
    EXPECT_EQ(ItemSlot::Read(shortIn), ItemSlot{});
    EXPECT_FALSE(shortIn.Ok());
}

}  // namespace
