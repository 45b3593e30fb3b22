/*
 * Checks which glow image a weapon takes from its item options, weapon type and school. The
 * fixture gives a blade mesh a single glow and fills the shared image table with separate 1x1
 * surfaces, so a test can tell by pointer which image was set. Its teardown empties that table
 * again, since the table outlives the fixture. A table-driven test at the end checks the choice
 * alone, without a mesh.
 */
#include <gtest/gtest.h>

#include "data/ItemSlot.h"
#include "gfx/CBillboard.h"
#include "gfx/CNxdMesh.h"
#include "platform/Surface.h"
#include "tools/formats/GlwWriter.h"
#include "tools/sampledata/SampleModels.h"
#include "world/WeaponGlow.h"

namespace {

class SelectGlow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(weapon.Parse(WriteNxd(MakeBladeNxd())));
        ASSERT_TRUE(weapon.ParseGlow(WriteGlw({{"Tip", 4, 4, 0, 0, 0}})));
        for (int i = 0; i < kWeaponGlowCount; ++i) WeaponGlowTextures[size_t(i)] = Surface::Create(1, 1, PixelFormat::RGB565);
    }
    void TearDown() override {
        for (auto& t : WeaponGlowTextures) t.reset();
    }
    static ItemSlot Item(std::array<uint8_t, 4> types, std::array<uint8_t, 4> levels) {
        ItemSlot s;
        s.itemId = 1;
        s.optionType = types;
        s.optionLevel = levels;
        return s;
    }
    // Reads entry 0 without a check, which relies on SetUp having parsed one glow into the mesh.
    Surface* Glow() const { return weapon.Glows()[0].billboard->FrameTexture(0); }

    CNxdMesh weapon;
};

TEST_F(SelectGlow, TheThirdOptionAtLevelTwentyLightsTheSchoolsImage) {
    struct Row { const char* name; ItemSlot item; int type, school; int glow; };
    const Row kRows[] = {
        {"a fist weapon of school 1 takes the first kwon image", Item({3, 0, 3, 0}, {19, 0, 20, 0}), 2, 1, 3},
        {"a sword of school 3 takes the third plain image", Item({0, 3, 0, 0}, {0, 25, 0, 0}), 1, 3, 2},
        {"level 19 does not glow", Item({3, 3, 3, 3}, {19, 19, 19, 19}), 1, 1, -1},
        {"school 0 does not glow", Item({3, 0, 0, 0}, {20, 0, 0, 0}), 1, 0, -1},
    };
    for (const Row& r : kRows) {
        // The flag starts on and the texture empty, so a row expecting -1 passes only if the call
        // turns the flag off, and no row can pass on the image of the row before.
        weapon.SetGlowFlag(true);
        weapon.SetGlowTexture(nullptr);
        SelectWeaponGlow(&weapon, r.item, r.type, r.school);
        EXPECT_EQ(weapon.GlowFlag(), r.glow >= 0) << r.name;
        if (r.glow >= 0) {
            EXPECT_EQ(Glow(), WeaponGlowTextures[size_t(r.glow)].get()) << r.name;
        }
    }
}

TEST_F(SelectGlow, AGlowImageThatDidNotLoadLeavesTheWeaponUnlit) {
    // Entry 0 is the image for weapon type 1 and school 1, the pair passed below.
    WeaponGlowTextures[0].reset();
    weapon.SetGlowFlag(true);
    SelectWeaponGlow(&weapon, Item({3, 0, 0, 0}, {20, 0, 0, 0}), 1, 1);
    EXPECT_FALSE(weapon.GlowFlag());
    EXPECT_EQ(Glow(), nullptr);
    // A null weapon has nothing to check afterwards; the call only has to return.
    SelectWeaponGlow(nullptr, Item({3, 0, 0, 0}, {20, 0, 0, 0}), 1, 1);
}

}  // namespace

TEST(WeaponGlow, ChoosesTheImageFromOptionsTypeAndSchool) {
    struct Case { const char* name; uint8_t type[4]; uint8_t level[4]; int weaponType; int school; int want; };
    const Case cases[] = {
        {"third option qualifies", {3, 1, 3, 0}, {19, 20, 20, 0}, 2, 1, 3},
        {"level 19 does not glow", {3, 0, 0, 0}, {19, 0, 0, 0}, 1, 1, -1},
        {"other attribute does not glow", {4, 0, 0, 0}, {20, 0, 0, 0}, 1, 1, -1},
        {"sword of school 3", {0, 0, 0, 3}, {0, 0, 0, 20}, 1, 3, 2},
        {"fist of school 3", {3, 0, 0, 0}, {20, 0, 0, 0}, 2, 3, 5},
        {"school 0 has no image", {3, 0, 0, 0}, {20, 0, 0, 0}, 1, 0, -1},
        {"school 4 has no image", {3, 0, 0, 0}, {20, 0, 0, 0}, 2, 4, -1},
    };
    // The wanted index is (weapon type - 1) x 3 + school - 1, so type 2 with school 3 gives 5; -1
    // means no glow.
    for (const auto& c : cases) EXPECT_EQ(ChooseWeaponGlow(c.type, c.level, c.weaponType, c.school), c.want) << c.name;
}
