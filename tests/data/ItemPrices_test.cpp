/*
 * Checks the buy, repair and sale prices and the storage fee against small tables of cases, one
 * worked result a row. Each case holds an item slot and the result expected for it. The price
 * cases read their records from one shared item table, which is written to bytes and parsed back
 * on first use, so the expected figures also depend on the table writer and parser agreeing. The
 * parameterized tests pass each row to one price function, and the last column is the figure it
 * must return exactly.
 */
#include "data/ItemPrices.h"

#include <gtest/gtest.h>

#include <vector>

#include "data/CItemTable.h"
#include "support/RowName.h"
#include "tools/formats/TableRecordWriter.h"

namespace {

// Items of this file: id, kind, maximum durability, price values 0 and 1.
enum : uint16_t { kGoods = 1, kArmour, kSword, kJunk, kPlain, kOddValue, kRobe, kEndless };

ItemRecord Item(uint16_t id, uint8_t kind, uint16_t maxDurability, uint32_t price0, uint32_t price1) {
    ItemRecord r;
    r.id = id;
    r.kind = kind;
    r.maxDurability = maxDurability;
    r.prices = {price0, price1};
    return r;
}

// Option type 7 at level 1 raises the maximum durability by 10; type 3 at level 1 adds 40 and 6 to
// the price values.
ItemOptionRecord Option(uint8_t type, uint16_t value, uint32_t add0, uint32_t add1) {
    ItemOptionRecord r;
    r.optionType = type;
    r.level = 1;
    r.value = value;
    r.priceAdds = {add0, add1};
    return r;
}

// A slot holding one piece, with no option unless a type is given. Options go in at level 1
// because both option records of the table are of that level. Durability defaults to 0, which a
// maximum of 0 makes harmless for goods but which means worn out for armour.
ItemSlot Slot(uint16_t id, uint16_t durability = 0, uint8_t option = 0) {
    ItemSlot s;
    s.itemId = id;
    s.durability = durability;
    s.count = 1;
    if (option) {
        s.optionType[0] = option;
        s.optionLevel[0] = 1;
    }
    return s;
}

// Built once, on the first call, and shared by the tests after that, so it must stay const. The
// items stand in the order of the enum, which makes a record's position its id less one; a new
// item belongs at the end of both lists.
const CItemTable& Table() {
    static const CItemTable table = [] {
        CItemTable t;
        const std::vector<ItemRecord> items = {
            Item(kGoods, 10, 0, 10, 100),  Item(kArmour, 2, 10, 1002, 0), Item(kSword, 7, 30, 900, 300),
            Item(kJunk, 11, 0, 0, 0),      Item(kPlain, 5, 0, 0, 0),      Item(kOddValue, 2, 100, 250, 0),
            Item(kRobe, 2, 100, 1000, 0),  Item(kEndless, 10, 0, 0, 0xFFFFFFFFu),
        };
        t.Parse(SerializeTable(items), SerializeTable(std::vector<ItemOptionRecord>{Option(7, 10, 0, 0), Option(3, 0, 40, 6)}));
        return t;
    }();
    return table;
}

struct BuyCase { const char* name; ItemSlot slot; uint8_t rate; uint32_t count; uint32_t price; };
// The rate is applied to one piece and cut to a whole number before the count comes in. At rate 95
// a value of 100 gives 94, and 3 pieces cost 282; multiplying first would give 284 or 285.
const BuyCase kBuyCases[] = {
    {"a rate of 90 is 0.89999998: 89, not 90", Slot(kGoods), 90, 1, 89},
    {"a rate of 100 is the price itself", Slot(kGoods), 100, 1, 100},
    {"a rate above 100 raises the price", Slot(kGoods), 110, 1, 110},
    {"the count multiplies the rated price, not the value", Slot(kGoods), 95, 3, 282},
    {"an option adds to price value 1", Slot(kGoods, 0, 3), 100, 1, 106},
    {"a price past 32 bits stays at the largest", Slot(kEndless), 100, 2, 0xFFFFFFFFu},
};

class BuyPrices : public ::testing::TestWithParam<BuyCase> {};

TEST_P(BuyPrices, AreTheRatedValueTimesTheCount) {
    const BuyCase& c = GetParam();
    EXPECT_EQ(BuyPrice(&c.slot, c.rate, c.count, &Table()), c.price);
}

INSTANTIATE_TEST_SUITE_P(ItemPrices, BuyPrices, ::testing::ValuesIn(kBuyCases),
                         [](const auto& info) { return RowName(info.param.name); });

struct RepairCase { const char* name; ItemSlot slot; uint32_t price; };
// The armour is worth 1002 with a maximum of 10. At durability 0 the price is 901.8 cut to 901. At
// 5, half the value is 501, 60 per cent of it is 300, and 3 more make 303. With the option the
// maximum is 20, so 15 of 20 are missing: 751.5, of which 60 per cent is 450, plus 3.
const RepairCase kRepairCases[] = {
    {"worn out: 90 per cent of the value", Slot(kArmour, 0), 901},
    {"half worn: 60 per cent of the missing half, plus 3", Slot(kArmour, 5), 303},
    {"an option of durability raises the maximum the share is taken of", Slot(kArmour, 5, 7), 453},
    {"a durability above the maximum misses nothing", Slot(kArmour, 60), 3},
    {"a maximum of 0 divides by 1, not by 0", Slot(kGoods, 1), 3},
};

class RepairPrices : public ::testing::TestWithParam<RepairCase> {};

TEST_P(RepairPrices, CountTheMissingDurability) {
    EXPECT_EQ(RepairPrice(&GetParam().slot, &Table()), GetParam().price);
}

INSTANTIATE_TEST_SUITE_P(ItemPrices, RepairPrices, ::testing::ValuesIn(kRepairCases),
                         [](const auto& info) { return RowName(info.param.name); });

struct SellCase { const char* name; ItemSlot slot; uint32_t price; };
// The loss a point is a whole-number division. The sword loses 900 / 30 = 30 for each of 10
// missing points, leaving 600. The odd value loses 250 / 100 = 2 for each of 60 points, leaving
// 130, where an exact 2.5 would leave 100.
const SellCase kSellCases[] = {
    {"a kind that wears down loses its value over the maximum a point", Slot(kSword, 20), 600},
    {"the value over the maximum is a whole number", Slot(kOddValue, 40), 130},
    {"an option adds to price value 0", Slot(kSword, 30, 3), 940},
    {"worn to nothing is still worth 1", Slot(kRobe, 0), 1},
    {"kind 11 of value 0 is worth nothing", Slot(kJunk), 0},
    {"any other kind of value 0 is worth 1", Slot(kPlain), 1},
    {"an empty slot is worth nothing", Slot(0), 0},
};

class SellUnitPrices : public ::testing::TestWithParam<SellCase> {};

TEST_P(SellUnitPrices, LoseTheWearOfTheKindsThatWearDown) {
    EXPECT_EQ(SellUnitPrice(&GetParam().slot, &Table()), GetParam().price);
}

INSTANTIATE_TEST_SUITE_P(ItemPrices, SellUnitPrices, ::testing::ValuesIn(kSellCases),
                         [](const auto& info) { return RowName(info.param.name); });

// A null table makes the value 0, and each function then falls back to its own floor: 0 to buy, 3
// to repair, 1 to sell. A null slot sells for 0 even with a table.
TEST(ItemPrices, WithoutATableNothingHasAValue) {
    const ItemSlot sword = Slot(kSword, 20);
    EXPECT_EQ(BuyPrice(&sword, 100, 1, nullptr), 0u);
    EXPECT_EQ(RepairPrice(&sword, nullptr), 3u) << "the missing share of a value of 0, plus 3";
    EXPECT_EQ(SellUnitPrice(&sword, nullptr), 1u);
    EXPECT_EQ(SellUnitPrice(nullptr, &Table()), 0u);
}

struct FeeCase { const char* name; ItemSlot slot; uint32_t count; uint32_t fee; };
// The last row multiplies the largest 32-bit count by 30, which must be held at the largest value
// instead of wrapping round.
const FeeCase kFeeCases[] = {
    {"30 an item", Slot(kGoods), 4, 120},
    {"money moves free", Slot(ItemSlot::kMoneyId), 4, 0},
    {"a fee past 32 bits stays at the largest", Slot(kGoods), 0xFFFFFFFFu, 0xFFFFFFFFu},
};

class StoreFees : public ::testing::TestWithParam<FeeCase> {};

TEST_P(StoreFees, AreThirtyAnItemButForMoney) {
    EXPECT_EQ(StoreFee(GetParam().slot, GetParam().count), GetParam().fee);
}

INSTANTIATE_TEST_SUITE_P(ItemPrices, StoreFees, ::testing::ValuesIn(kFeeCases),
                         [](const auto& info) { return RowName(info.param.name); });

}  // namespace
