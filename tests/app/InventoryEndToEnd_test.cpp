// The sample bag in the running client: items put on and moved through the loopback server, which
// keeps them in the account file.
#include <gtest/gtest.h>

#include <utility>

#include "scenes/CGameScene.h"
#include "support/GameHarness.h"
#include "tools/sampledata/SampleTables.h"
#include "world/CMyCharacter.h"

namespace {

// A point of an inventory control that a player sees: the HUD windows that take the mouse before the
// inventory are drawn over its lower edge and end a drag released on them.
std::pair<int32_t, int32_t> PointOver(uint8_t control) {
    CMenuManager& menus = GameScene->menus;
    const Rect& r = menus.inventoryMenu.controls[control].rect;
    CUIWindow* above[] = {&menus.activeMoogongPanel, &menus.gaugePanel, &menus.chatWindow, &menus.moogongMenu};
    const int32_t x = (r.left + r.right) / 2;
    for (int32_t y = r.top + 1; y < r.bottom - 1; ++y) {
        InputPoint p{x, y};
        bool covered = false;
        for (CUIWindow* w : above) covered = covered || w->HitTest(&p) != 0;
        if (!covered) return {x, y};
    }
    ADD_FAILURE() << "inventory control " << int(control) << " lies wholly under a HUD window";
    return {x, r.top};
}

// A left release over the part of an inventory control a player sees.
void ReleaseOver(uint8_t control) {
    const auto [x, y] = PointOver(control);
    GameScene->menus.OnMouse(x, y, kMouseLeftUp);
}

TEST(InventoryEndToEnd, ItemsGoOnAndMoveThroughTheServer) {
    GameHarness h;
    ASSERT_TRUE(h.EnterWorld(0));
    CMenuManager& menus = GameScene->menus;
    menus.OpenMenu(CInventoryMenu::kId);
    ASSERT_EQ(menus.inventoryMenu.openId, CInventoryMenu::kId);
    const ItemSlot piece = LocalPlayer->record.bag[2];
    ASSERT_NE(piece.itemId, 0) << "the sample character carries a piece of kind 6 in bag slot 3";

    menus.BeginDrag(CInventoryMenu::kId, 12);   // bag slot 3
    ReleaseOver(1);                             // the kind-6 place, equipment slot 6
    ASSERT_TRUE(h.Await("the piece on equipment slot 6", [&] { return LocalPlayer->record.equipment[5].itemId == piece.itemId; }));
    EXPECT_EQ(LocalPlayer->record.bag[2].itemId, 0);
    EXPECT_EQ(h.GameFrames(0x4b5).size(), 1u);

    const ItemSlot potion = LocalPlayer->record.bag[4];
    menus.BeginDrag(CInventoryMenu::kId, 14);   // bag slot 5
    ReleaseOver(25);                            // bag slot 16
    ASSERT_TRUE(h.Await("the potion in bag slot 16", [&] { return LocalPlayer->record.bag[15] == potion; }));
    EXPECT_EQ(LocalPlayer->record.bag[4].itemId, 0);
    EXPECT_EQ(menus.inventoryMenu.requestPending, 0u);
    EXPECT_EQ(h.account->Entries()[0].record.equipment[5].itemId, piece.itemId) << "the account keeps it";
}

// The prices worked out from the shop's rule: a kind that wears down is worth its price value (half
// the shop's asking price) less, for each point of wear, that value over its maximum durability in
// whole units; the others their price value. No shop's rate applies outside a shop.
TEST(InventoryEndToEnd, TheInformationBoxOverASlotShowsTheItemsSellPrice) {
    GameHarness h;
    ASSERT_TRUE(h.EnterWorld(0));
    CMenuManager& menus = GameScene->menus;
    menus.OpenMenu(CInventoryMenu::kId);
    auto hover = [&](uint8_t control) {
        const auto [x, y] = PointOver(control);
        h.PointAt(x, y);
        h.Frame();
    };
    struct Shown { const char* name; uint8_t control; const ItemSlot* slot; uint32_t price; };
    ASSERT_EQ(LocalPlayer->record.bag[1].itemId, kSampleWoodenSword) << "the sample bag's worn wooden sword in slot 2";
    ASSERT_EQ(LocalPlayer->record.bag[4].itemId, kSamplePotion) << "and its potions in slot 5";
    const Shown bag[] = {
        {"a wooden sword worn to 40 of 100: 200 less 60 x 2", 11, &LocalPlayer->record.bag[1], 80},
        {"a stack of potions: 45 each, whatever the count", 14, &LocalPlayer->record.bag[4], 45},
    };
    for (const Shown& c : bag) {
        hover(c.control);
        ASSERT_EQ(menus.infoBoxMenu.item, c.slot) << c.name;
        EXPECT_EQ(menus.infoBoxMenu.price, c.price) << c.name;
    }

    // Worn, the head scarf of bag slot 3 (worn to 12 of 100) shows the same price over its
    // equipment slot: 150 less 88 x 1.
    const ItemSlot& piece = LocalPlayer->record.bag[2];
    ASSERT_EQ(piece.itemId, SampleEquipmentId(6));
    ASSERT_EQ(piece.durability, 12);
    const auto [fromX, fromY] = PointOver(12);
    hover(12);
    EXPECT_EQ(menus.infoBoxMenu.price, 62u) << "in the bag";
    const auto [toX, toY] = PointOver(1);   // equipment slot 6 takes the piece's kind
    h.DragAt(fromX, fromY, toX, toY);
    ASSERT_TRUE(h.Await("the piece on equipment slot 6", [&] { return LocalPlayer->record.equipment[5].itemId == SampleEquipmentId(6); }));
    hover(1);
    ASSERT_EQ(menus.infoBoxMenu.item, &LocalPlayer->record.equipment[5]);
    EXPECT_EQ(menus.infoBoxMenu.price, 62u) << "worn";
}

}  // namespace
