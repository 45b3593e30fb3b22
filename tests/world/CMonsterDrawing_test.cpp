/*
 * Draws a monster's life bar into a real back buffer and counts pixels by colour. The fixture
 * paints a label sheet whose back and fill areas have one distinct colour each, so a count tells
 * how much of either part reached the screen. Each test builds a monster from a packet, sets its
 * label anchor and timer by hand, then calls DrawLabel.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "gfx/GraphicsFixture.h"
#include "world/CMonster.h"
#include "world/WorldObjects.h"

namespace {

// The back buffer, the label sheet with the bar's back and fill in colours of their own, and a
// monster whose label anchor a test puts where it wants.
class MonsterLabel : public WorldGround<GraphicsFixture> {
protected:
    void SetUp() override {
        WorldGround<GraphicsFixture>::SetUp();
        sheet = CreateTexture(640, 256);
        Fill(sheet.get(), 0);
        FillRect(sheet.get(), {573, 211, 612, 215}, kBack);
        FillRect(sheet.get(), {572, 90, 611, 93}, kFill);
        scene.barImage = sheet.get();
        Fill(BackBuffer, 0);
    }
    static void FillRect(Surface* s, Rect r, uint16_t v) {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) Put(s, x, y, v);
    }
    // The area is clamped to the 640 by 480 buffer, so a bar placed partly outside can be counted
    // without reading past the surface.
    int Count(Rect r, uint16_t v) const {
        int n = 0;
        for (int y = std::max(0, r.top); y < std::min(480, r.bottom); ++y)
            for (int x = std::max(0, r.left); x < std::min(640, r.right); ++x) n += Px(BackBuffer, x, y) == v;
        return n;
    }
    // The maximum life comes from the table and the current life from the packet, so the table is
    // changed and loaded before the monster is made.
    std::unique_ptr<CMonster> Make(int32_t maxHp, int32_t hp) {
        SampleTables tables = MakeSampleTables();
        tables.mob[0].maxHp = maxHp;
        tables.mob[0].name.clear();   // the bar alone: no name drawn over it
        Load(tables);
        const std::vector<uint8_t> packet = MonsterAppearPacket(1, 1, 4, 4, hp, 1);
        ByteReader in = AfterId(packet);
        return CMonster::CreateFromPacket(in);
    }

    static constexpr uint16_t kBack = 0x2104, kFill = 0xF800;
    Texture sheet;
};

struct BarCase {
    const char* name;
    int32_t maxHp, hp;
    int32_t x, y;      // the label anchor
    int back, fill;    // pixels of each drawn
};
// Half life gives 39 * 50 / 100 = 19.5, cut to 19. The bar starts 22 pixels left of the anchor, so
// x 21 puts its edge at -1 and x 22 at 0. A bar that crosses the border is left out whole, not
// clipped.
const BarCase kBars[] = {
    {"half life: the back and 19 of 39 fill pixels a row", 100, 50, 300, 200, 39 * 4, 19 * 3},
    {"full life fills 39", 100, 100, 300, 200, 39 * 4, 39 * 3},
    {"a maximum of 0 draws the back only", 0, 50, 300, 200, 39 * 4, 0},
    {"a bar reaching past the left edge is not drawn", 100, 50, 21, 200, 0, 0},
    {"a bar reaching past the bottom is not drawn", 100, 50, 300, 477, 0, 0},
    {"a bar just inside the top-left corner is drawn", 100, 100, 22, 0, 39 * 4, 39 * 3},
};

class MonsterBarPixels : public MonsterLabel, public ::testing::WithParamInterface<BarCase> {};

TEST_P(MonsterBarPixels, BackAndFillWhereTheLabelIs) {
    const BarCase& c = GetParam();
    auto m = Make(c.maxHp, c.hp);
    ASSERT_TRUE(m);
    m->labelX = c.x;
    m->labelY = c.y;
    m->labelTimer = 1.0f;
    m->DrawLabel();
    // The fill covers part of the back, so only both colours together give the back's area: at
    // half life 99 + 57 = 156 = 39 * 4.
    EXPECT_EQ(Count({0, 0, 640, 480}, kBack) + Count({0, 0, 640, 480}, kFill), c.back);
    EXPECT_EQ(Count({c.x - 22, c.y + 1, c.x - 22 + 39, c.y + 4}, kFill), c.fill);
}

INSTANTIATE_TEST_SUITE_P(Table, MonsterBarPixels, ::testing::ValuesIn(kBars));

// Each monster lacks one condition: the first has life but no label time, the second has time but
// no life. The buffer is not cleared between them.
TEST_F(MonsterLabel, NothingWithoutLabelTimeOrLife) {
    auto m = Make(100, 50);
    m->labelX = 300;
    m->labelY = 200;
    m->labelTimer = 0.0f;
    m->DrawLabel();
    EXPECT_EQ(Count({0, 0, 640, 480}, kBack), 0);
    auto dead = Make(100, 0);
    dead->labelX = 300;
    dead->labelY = 200;
    dead->labelTimer = 5.0f;
    dead->DrawLabel();
    EXPECT_EQ(Count({0, 0, 640, 480}, kBack), 0);
}

}  // namespace
