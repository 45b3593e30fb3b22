// The sample NPC in the running client against the loopback server: its pages, a purchase and a sale.
#include <gtest/gtest.h>

#include "platform/CodePage.h"
#include "scenes/CGameScene.h"
#include "support/GameHarness.h"
#include "support/LookedAtScreens.h"
#include "tools/loopback/GameWorld.h"
#include "tools/sampledata/SampleTables.h"
#include "world/CMyCharacter.h"
#include "world/CObjectManager.h"
#include "world/ItemRules.h"

namespace {

constexpr uint16_t kPotion = kSamplePotion, kSword = kSampleWoodenSword;

TEST(NpcEndToEnd, PagesLeadToTheShopWhoseTradesTheServerAnswers) {
    GameHarness h;
    ASSERT_TRUE(h.EnterWorld(0));
    ASSERT_TRUE(h.Await("the npc to appear", [] { return GameScene->objects.FindNpc(GameWorld::kNpcId) != nullptr; }));
    CNpcMenu& npc = GameScene->menus.npcMenu;
    auto page = [&](uint16_t id) {
        return h.Await("the npc's page", [&] { return npc.dialogId == id && GameScene->menus.currentMenu == CNpcMenu::kId; });
    };
    LocalPlayer->TalkToNpc(GameWorld::kNpcId);
    ASSERT_TRUE(page(1)) << "a talk opens the greeting";
    h.Frame();
    SaveForLooking(h.Screen(), 640, 480, "npc-greeting");
    EXPECT_EQ(platform::codepage::ToUtf8(npc.npcName, platform::codepage::kCp949), GameWorld::kNpcName);
    ASSERT_TRUE(npc.SendTalk(1));
    ASSERT_TRUE(page(2)) << "Trade";
    ASSERT_TRUE(npc.SendTalk(1));
    ASSERT_TRUE(page(0xFFFE)) << "Buy";
    ASSERT_TRUE(h.Await("the shop's list to buy from", [&] { return npc.ShopMode() == CNpcMenu::kBuy && npc.list1[0].itemId == kPotion; }));
    EXPECT_EQ(npc.priceRate, 95);
    EXPECT_EQ(npc.money, 20000u);

    // A right click fills the potion stack of the bag: 40 more at 85 each, the shop's 90 at its rate of
    // 95 per cent, cut to whole units.
    npc.OnControlRightClick(CNpcMenu::kFirstCell1);
    EXPECT_EQ(npc.list2[0].count, 40u);
    EXPECT_EQ(npc.total, 3400u);
    ASSERT_TRUE(npc.SendBuy());
    ASSERT_TRUE(h.Await("the purchase at the game side", [&] { return !h.GameFrames(0x711).empty(); }));
    EXPECT_EQ(h.GameFrames(0x711)[0], (std::vector<uint8_t>{0x11, 0x07, 0xB8, 0x0B, 1, 1, 40, 0, 0, 0}));

    // Back to the trade page and sell the wooden sword of bag slot 2, worn to 40 of 100: its price value
    // 200 less 60 points of wear at 200 / 100 = 2 each, at the rate of 100.
    GameScene->menus.CloseMenu(CNpcMenu::kId);
    LocalPlayer->TalkToNpc(GameWorld::kNpcId);
    ASSERT_TRUE(page(1));
    ASSERT_TRUE(npc.SendTalk(1));
    ASSERT_TRUE(page(2));
    ASSERT_TRUE(npc.SendTalk(2));
    ASSERT_TRUE(page(0xFFFD)) << "Sell";
    ASSERT_TRUE(h.Await("the bag's sword in the list to sell", [&] { return npc.list2[0].itemId == kSword; }));
    npc.DropRow(1, 2, 1, CNpcMenu::kFirstCell1);
    ASSERT_EQ(npc.list1[0].itemId, kSword);
    EXPECT_EQ(npc.total, 80u);
    ASSERT_TRUE(npc.SendSell());
    ASSERT_TRUE(h.Await("the sale took the sword", [] { return LocalPlayer->record.bag[1].itemId == 0; }));
    EXPECT_EQ(GetPlayerMoney(), 20000u - 3400 + 80) << "the purchase paid, the sale's money received";
}

}  // namespace
