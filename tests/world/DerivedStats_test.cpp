// The maxima and stats a record derives, over the sample tables: option type t at level n is worth 3 n.
#include "world/DerivedStats.h"

#include <gtest/gtest.h>

#include "support/MemoryTables.h"
#include "tools/sampledata/SampleTables.h"
#include "world/CharacterRecord.h"

namespace {

class Derived : public ::testing::Test {
protected:
    // The tables live in the global TableMgr, so TearDown empties them before another test loads
    // its own.
    void SetUp() override { ASSERT_TRUE(LoadTables(MakeSampleTables())); }
    void TearDown() override { TableMgr.FreeAll(); }
};

struct DerivedCase {
    const char* name;
    uint8_t school;
    std::array<int16_t, 5> stats;
    int16_t energyMax;     // before
    uint8_t option;        // a worn item's option type, 0 none
    int32_t hpMax;
    int16_t staminaMax, energyMaxAfter;
    int16_t stat3After;
};

TEST_F(Derived, StatsBySchool) {
    // Here v is stat 3 with worn options added, and w is stat 5. School 1 with v = 13: life 18 +
    // 32 (32.5 truncated) = 50, stamina 9 + 19 (19.5 truncated) = 28. School 2 with w = 10: energy
    // 7 + 30 = 37.
    const DerivedCase cases[] = {
        {"school 2 uses 3 v for life and 2.5 v for stamina; energy maximum 0 stays 0", 2, {10, 15, 10, 10, 10}, 0, 0,
         48, 34, 0, 10},
        {"school 1 truncates 2.5 v and 1.5 v", 1, {10, 10, 13, 10, 10}, 0, 0, 50, 28, 0, 13},
        {"school 3 truncates 3.5 v and doubles v for stamina", 3, {10, 12, 15, 10, 8}, 0, 0, 70, 39, 0, 15},
        {"a positive energy maximum is derived from stat 5 (school 2: 7 + 3 w)", 2, {10, 15, 10, 10, 10}, 5, 0, 48,
         34, 37, 10},
        {"an unknown school counts as school 1", 9, {10, 10, 13, 10, 10}, 0, 0, 50, 28, 0, 13},
        // Option type 10 at level 1 is worth 3: stat 3 and v both gain it.
        {"a worn option of type 10 raises stat 3 and v", 1, {10, 10, 10, 10, 10}, 0, 10, 18 + 32, 9 + 19, 0, 13},
        {"a worn option of type 13 adds to the life maximum only", 1, {10, 10, 10, 10, 10}, 0, 13, 18 + 3 + 25,
         9 + 15, 0, 10},
    };
    for (const DerivedCase& c : cases) {
        // A fresh record for each case, since the computation writes the option's gain into stats
        // itself.
        CharacterRecord r;
        r.school = c.school;
        r.stats = c.stats;
        r.energyMax = c.energyMax;
        if (c.option) {
            r.equipment[2].itemId = 1;
            r.equipment[2].optionType[0] = c.option;
            r.equipment[2].optionLevel[0] = 1;
        }
        ComputeDerivedStats(&r);
        EXPECT_EQ(r.hpMax, c.hpMax) << c.name;
        EXPECT_EQ(r.staminaMax, c.staminaMax) << c.name;
        EXPECT_EQ(r.energyMax, c.energyMaxAfter) << c.name;
        EXPECT_EQ(r.stats[2], c.stat3After) << c.name;
    }
    ComputeDerivedStats(nullptr);   // nothing to do, nothing read
}

// The sum must be 0 on entry; otherwise the call returns false and leaves it alone. Selector 0
// adds up type 13, worth 3 * 2 = 6 at level 2.
TEST_F(Derived, SumEquipmentOptionsRefusesASumAlreadyStarted) {
    CharacterRecord r;
    r.equipment[0].itemId = 1;
    r.equipment[0].optionType[0] = 13;
    r.equipment[0].optionLevel[0] = 2;
    uint32_t sum = 0;
    EXPECT_TRUE(SumEquipmentOptions(0, &r, &sum));
    EXPECT_EQ(sum, 6u);
    EXPECT_FALSE(SumEquipmentOptions(0, &r, &sum));
    EXPECT_EQ(sum, 6u);
    // Without this reset the next two calls would be refused for the sum already started, and
    // would prove nothing about their selectors.
    sum = 0;
    EXPECT_FALSE(SumEquipmentOptions(8, &r, &sum)) << "no option type for which 8";
    EXPECT_FALSE(SumEquipmentOptions(1, &r, &sum)) << "type 14 is not worn";
}

}  // namespace
