// The warehouse and a paid service in the running client against the loopback game side.
#include <gtest/gtest.h>

#include <string>

#include "net/PacketTypes.h"
#include "scenes/CGameScene.h"
#include "scenes/GameState.h"
#include "support/GameHarness.h"
#include "world/CMyCharacter.h"

namespace {

bool SendBare(CUIWindow& window, uint16_t type) {
    const uint8_t request[2] = {uint8_t(type), uint8_t(type >> 8)};
    return window.SendRequestOnce(request, sizeof request);
}

TEST(StoreEndToEnd, ASwordComesOutOfTheStoreAndGoesBackIn) {
    GameHarness h;
    ASSERT_TRUE(h.EnterWorld(0));
    CMenuManager& menus = GameScene->menus;
    CWarehouseMenu& store = menus.warehouseMenu;
    store.mode = CWarehouseMenu::kWithdraw;
    ASSERT_TRUE(SendBare(store, packet::kWarehouseItems));
    ASSERT_TRUE(h.Await("the stored list opens it", [&] { return store.openId == CWarehouseMenu::kId; }));
    EXPECT_EQ(store.pageCount, 2);
    const uint16_t sword = store.StoreEntry(2)->itemId;
    ASSERT_NE(sword, 0) << "the sample store holds a sword at place 2";

    // Out: the sword onto any bag cell; the answer puts it in the bag, the fresh list no longer has it.
    ASSERT_TRUE(menus.BeginDrag(CWarehouseMenu::kId, CWarehouseMenu::kFirstStoreCell + 2));
    store.ClickControl(CWarehouseMenu::kFirstBagCell + 6);
    store.ClickControl(CWarehouseMenu::kConfirm);
    auto swordsInBag = [&] {
        int n = 0;
        for (const ItemSlot& s : LocalPlayer->record.bag) n += s.itemId == sword;
        return n;
    };
    const int before = swordsInBag();   // the sample bag may hold one of its own
    const auto bagBefore = LocalPlayer->record.bag;
    // The fresh list comes after the bag's answer; a late one would open the window again after the close.
    ASSERT_TRUE(h.Await("the sword in the bag and the fresh store list", [&] { return swordsInBag() == before + 1 && store.receivedStore[1].itemId == 0; }));
    EXPECT_EQ(store.StoreEntry(2)->itemId, 0);
    ASSERT_EQ(h.GameFrames(packet::kWarehouseWithdraw).size(), 1u);
    int slot = 0;   // the slot the withdrawn sword went to
    for (size_t s = 0; s < bagBefore.size(); ++s)
        if (LocalPlayer->record.bag[s].itemId == sword && bagBefore[s].itemId != sword) slot = int(s + 1);
    ASSERT_NE(slot, 0);

    // Back in: closed and asked again in deposit mode, the sword onto the empty place 3.
    menus.CloseMenu(CWarehouseMenu::kId);
    EXPECT_TRUE(h.Await("the warehouse's close request at the game side", [&] { return h.GameFrames(packet::kWarehouseClose).size() == 1; }));
    store.mode = CWarehouseMenu::kDeposit;
    ASSERT_TRUE(SendBare(store, packet::kWarehouseItems));
    ASSERT_TRUE(h.Await("the stored list to open the warehouse", [&] { return store.openId == CWarehouseMenu::kId; }));
    int k = 0;
    while (k < 32 && store.bagMap[size_t(k)] != slot) ++k;
    ASSERT_LT(k, 16);
    ASSERT_TRUE(menus.BeginDrag(CWarehouseMenu::kId, uint8_t(CWarehouseMenu::kFirstBagCell + 2 * k)));
    store.ClickControl(CWarehouseMenu::kFirstStoreCell + 4);
    store.ClickControl(CWarehouseMenu::kConfirm);
    ASSERT_TRUE(h.Await("the sword out of the bag", [&] { return LocalPlayer->record.bag[size_t(slot - 1)].itemId == 0; }));
    EXPECT_TRUE(h.Await("the fresh list shows it stored", [&] { return store.storeMarks[2] == CWarehouseMenu::kNotStaged && store.StoreEntry(3)->itemId == sword; }));
    EXPECT_EQ(store.openId, CWarehouseMenu::kId);
}

TEST(StoreEndToEnd, APaidServiceAsksTheValueThenTakesTheChoice) {
    GameHarness h;
    ASSERT_TRUE(h.EnterWorld(0));
    CNpcServiceDialog& service = GameScene->menus.npcServiceDialog;
    service.service = CNpcServiceDialog::kServiceB;
    ASSERT_TRUE(SendBare(service, packet::kServiceBRequest));
    ASSERT_TRUE(h.Await("the service dialog", [&] { return service.openId == CNpcServiceDialog::kId; }));
    EXPECT_EQ(service.ValueText(), "250000");
    service.ClickControl(CNpcServiceDialog::kFirstChoice);
    ASSERT_TRUE(h.Await("the answer closes it", [&] { return service.openId == 0; }));
    EXPECT_EQ(h.GameFrames(packet::kServiceBChoice).size(), 1u);
}

}  // namespace
