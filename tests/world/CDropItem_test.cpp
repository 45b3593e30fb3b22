/*
 * Checks items lying on the ground, from the appear packet to removal. The fixture turns a packet
 * into an item, hands it to the scene's item list and keeps only a raw pointer, so the tests act
 * on items the list owns. Effects such as glows are read from the call log the scene keeps. The
 * cases cover the random offset inside a tile, refusal of a short body, the pairing of each glow
 * with its item, label text and colour, and lookups by tile.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/System.h"
#include "world/WorldObjects.h"

namespace {

class GroundItems : public WorldObjects {
protected:
    void TearDown() override {
        // A test's hook may capture a local of its own body by reference, which is gone by now, so
        // the hook is cleared before the base tears down.
        platform::sys::SetRandHook({});
        WorldObjects::TearDown();
    }
    // The list takes ownership, so the returned pointer holds only until the item is removed. The
    // reader starts after the id, hence groundId is set by hand.
    CDropItem* Drop(uint16_t groundId, uint16_t x, uint16_t z, const ItemSlot& item) {
        const std::vector<uint8_t> packet = GroundItemAppearPacket(groundId, x, z, item);
        ByteReader in = AfterId(packet);
        auto drop = CDropItem::CreateFromPacket(in);
        if (!drop) return nullptr;
        drop->groundId = groundId;
        CDropItem* raw = drop.get();
        scene.items.Add(std::move(drop));
        return raw;
    }
    static ItemSlot Item(uint16_t id, uint32_t count = 1) {
        ItemSlot s;
        s.itemId = id;
        s.count = count;
        return s;
    }
    // Option entry 1 with type 3 and level 20 is enough to start a glow; the same item from Item()
    // starts none.
    static ItemSlot Glowing(uint16_t id) {
        ItemSlot s = Item(id);
        s.optionType[1] = 3;
        s.optionLevel[1] = 20;
        return s;
    }
};

TEST_F(GroundItems, OffsetsAreTwoDrawsWithinTheTile) {
    int draws = 0;
    // The first draw gives 0 and later ones 299. The expected offsets are 150 less the draw: 150 -
    // 0 = 150 on x and 150 - 299 = -149 on z.
    platform::sys::SetRandHook([&] { return draws++ == 0 ? 0 : 299; });
    CDropItem* d = Drop(1, 3, 4, Item(1));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->offset.x, 150.0f);
    EXPECT_EQ(d->offset.z, -149.0f);
    EXPECT_EQ(d->worldPos.x, 3 * 400.0f + 150.0f);   // no half-tile shift
    EXPECT_EQ(d->worldPos.z, 4 * 400.0f - 149.0f);
}

TEST_F(GroundItems, ShortBodyIsRefused) {
    std::vector<uint8_t> packet = GroundItemAppearPacket(1, 3, 4, Item(1));
    packet.pop_back();
    ByteReader in = AfterId(packet);
    EXPECT_FALSE(CDropItem::CreateFromPacket(in));
}

TEST_F(GroundItems, EachItemStopsItsOwnGlow) {
    // Two glowing items of one item id: removing the second stops the second's glow, not the first's.
    Drop(1, 3, 3, Glowing(2));
    Drop(2, 5, 5, Glowing(2));
    Drop(3, 6, 6, Item(2));
    // Three drops but two calls: the plain item logs nothing.
    ASSERT_EQ(scene.calls.size(), 2u);
    EXPECT_EQ(scene.calls[0], "glow 1 of 2 at 3,3");
    EXPECT_EQ(scene.calls[1], "glow 2 of 2 at 5,5");
    EXPECT_TRUE(scene.items.RemoveById(2));
    EXPECT_TRUE(scene.items.RemoveById(3));   // no glow, nothing stopped
    ASSERT_EQ(scene.calls.size(), 3u);
    EXPECT_EQ(scene.calls[2], "stop glow 2");
    // A second removal of the same id finds nothing, and only ground item 1 is left.
    EXPECT_FALSE(scene.items.RemoveById(2));
    EXPECT_EQ(scene.items.Count(), 1u);
}

// Where shown is false, text and colour are the values the test starts with, so a refused label
// must not leave anything in them.
struct LabelCase {
    const char* name;
    ItemSlot item;
    bool shown;
    std::string text;
    platform::text::Colour colour;
};
ItemSlot Slot(uint16_t id, uint32_t count, uint8_t type = 0, uint8_t level = 0) {
    ItemSlot s;
    s.itemId = id;
    s.count = count;
    s.optionType[0] = type;
    s.optionLevel[0] = level;
    return s;
}
// The money colour packs 240, 200 and 128 from the low byte up, 0x80C8F0. A count of 3000000000 is
// above the signed 32-bit maximum and would print as -1294967296 if read as signed.
const LabelCase kLabels[] = {
    {"money without options shows its count", Slot(ItemSlot::kMoneyId, 1500), true, "1500", 240 | 200 << 8 | 128u << 16},
    {"money is counted unsigned", Slot(ItemSlot::kMoneyId, 3000000000u), true, "3000000000", 240 | 200 << 8 | 128u << 16},
    {"an item without record has no label", Slot(9999, 1), false, "", 0},
    {"an empty slot has no label", Slot(0, 0), false, "", 0},
};

class GroundItemLabel : public GroundItems, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(GroundItemLabel, TextAndColour) {
    CDropItem* d = Drop(1, 2, 2, GetParam().item);
    ASSERT_TRUE(d);
    std::string label;
    platform::text::Colour colour = 0;
    EXPECT_EQ(d->LabelText(&label, &colour), GetParam().shown);
    EXPECT_EQ(label, GetParam().text);
    EXPECT_EQ(colour, GetParam().colour);
}

INSTANTIATE_TEST_SUITE_P(Table, GroundItemLabel, ::testing::ValuesIn(kLabels));

TEST_F(GroundItems, NamedItemIsWhiteAndNoneDrawsWithoutRecord) {
    CDropItem* d = Drop(1, 2, 2, Item(1));
    std::string label;
    platform::text::Colour colour = 0;
    ASSERT_TRUE(d->LabelText(&label, &colour));
    // Item ids count from 1 and table rows from 0, so item 1 is row 0.
    EXPECT_EQ(label, TableMgr.FindItem(0)->name);
    EXPECT_EQ(colour, 0xFFFFFFu);
}

TEST_F(GroundItems, TileFindsKeepListOrder) {
    std::vector<CDropItem*> onTile;
    // 25 items on one tile exceed the limit of 20, so the result shows both the cut and that the
    // earliest added are kept.
    for (uint16_t id = 1; id <= 25; ++id) onTile.push_back(Drop(id, 7, 7, Item(1)));
    Drop(30, 8, 7, Item(1));
    CDropItem* out[CDropItemList::kPickUpMax] = {};
    ASSERT_EQ(scene.items.CollectAt({7, 0, 7}, out, CDropItemList::kPickUpMax), 20u);
    for (size_t i = 0; i < 20; ++i) EXPECT_EQ(out[i], onTile[i]);
    EXPECT_EQ(scene.items.CollectAt({7, 0, 7}, out, 1), 1u);
    EXPECT_EQ(out[0], onTile[0]);
    EXPECT_EQ(scene.items.FindAt({7, 0, 7}), onTile[0]);
    // Item 30 is the only one on tile (8, 7), so the highlight must reach it and leave the
    // neighbouring tile alone.
    scene.items.HighlightAt({8, 0, 7});
    EXPECT_EQ(onTile[0]->highlight, 0);
    EXPECT_EQ(scene.items.FindById(30)->highlight, 1);
}

}  // namespace
