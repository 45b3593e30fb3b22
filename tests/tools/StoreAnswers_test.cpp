/*
 * Checks the loopback side's answers for the warehouse, the item upgrade and the NPC services. The
 * warehouse test is a round trip: the client's window puts its requests in the sent list, Serve
 * has StoreAnswers answer them against the server's own record, and the answers go back into the
 * window. The client's bag and the server's are separate copies, so the server's must be set from
 * the client's before the first request. The other tests call Answer directly with raw bytes.
 */
#include "tools/loopback/StoreAnswers.h"

#include <gtest/gtest.h>

#include <vector>

#include "data/CTableMgr.h"
#include "platform/ByteReader.h"
#include "support/MemoryTables.h"
#include "tools/sampledata/SampleTables.h"
#include "windows/WindowsFixture.h"
#include "world/CCharacter.h"
#include "world/ItemRules.h"

namespace {

constexpr uint16_t kSword = kSampleWoodenSword;   // sample equipment, one a slot

ItemSlot Item(uint16_t id, uint32_t count) {
    ItemSlot s;
    s.itemId = id;
    s.count = count;
    return s;
}

// The warehouse window against the loopback side's answers, handed over without a connection.
class StoreRoundTrip : public WindowsFixture {
protected:
    // The base fixture comes first, since the tables and the bag rules are set up on top of it;
    // TearDown undoes this in reverse.
    void SetUp() override {
        WindowsFixture::SetUp();
        ASSERT_TRUE(LoadTables(MakeSampleTables()));
        rules = BagRulesLink(&player, &scene.notices, nullptr);
    }
    void TearDown() override {
        TableMgr.FreeAll();
        WindowsFixture::TearDown();
    }
    // Slots count from 1, so Bag(3, ...) fills bag[2]. The scene's record and the player's are
    // separate copies, and both must hold the item.
    void Bag(uint8_t slot, const ItemSlot& item) {
        scene.record.bag[slot - 1u] = item;
        player.record.bag[slot - 1u] = item;
    }
    // Every request the client sent since the last call, answered and handed to the window.
    void Serve() {
        std::vector<std::vector<uint8_t>> requests;
        // The list is emptied before it is served. A request that the window sends while it
        // handles an answer then waits for the next Serve, and the loop does not walk a vector
        // that is growing.
        requests.swap(sent);
        for (const auto& request : requests)
            for (const auto& answer : store.Answer(request, server)) {
                ByteReader in(answer.data(), answer.size());
                const uint16_t type = in.U16();
                // The window gets the type as a number, and the body without those two bytes.
                menu.OnPacket(type, answer.data() + 2, uint32_t(answer.size() - 2));
            }
    }

    CCharacter player;
    CharacterRecord server;   // the placed character as the server keeps it
    StoreAnswers store;
    CWarehouseMenu& menu = menus.warehouseMenu;
};

TEST_F(StoreRoundTrip, DepositThenWithdrawMoney) {
    Bag(3, Item(kSword, 1));
    Bag(4, Item(ItemSlot::kMoneyId, 700));
    // The server's copy is taken after the bag is filled, so both sides start with the same sword
    // and 700 coins.
    server = scene.record;
    menu.mode = CWarehouseMenu::kDeposit;
    // The temporary vector lives until the whole statement ends, so its data() is still valid
    // during the call. The bytes are request 0x78F.
    ASSERT_TRUE(menu.SendRequestOnce(std::vector<uint8_t>{0x8F, 0x07}.data(), 2));
    Serve();
    ASSERT_EQ(menu.openId, CWarehouseMenu::kId);
    EXPECT_EQ(menu.StoreEntry(1)->count, 5000u) << "the sample store's money";
    EXPECT_EQ(menu.pageCount, StoreAnswers::kPages);

    // The sword (bag-list place 3) onto the empty place 3 of page 1.
    ASSERT_TRUE(menus.BeginDrag(CWarehouseMenu::kId, CWarehouseMenu::kFirstBagCell + 4));
    menu.ClickControl(CWarehouseMenu::kFirstStoreCell + 4);
    menu.ClickControl(CWarehouseMenu::kConfirm);
    Serve();
    EXPECT_EQ(scene.record.bag[2].itemId, 0) << "the answer emptied the bag slot";
    EXPECT_EQ(store.Store()[2].itemId, kSword);
    EXPECT_EQ(menu.StoreEntry(3)->itemId, kSword) << "the fresh list shows it stored";
    // Once the server has stored the item, the place must no longer count as staged, or it would
    // look like a move still to be confirmed.
    EXPECT_EQ(menu.storeMarks[2], CWarehouseMenu::kNotStaged);

    // Withdraw 1200 of the stored money into the bag's money.
    menus.currentMenu = 0;
    // The window is closed by hand, so the second 0x78F opens it anew, this time for a withdrawal.
    menu.openId = 0;
    menu.mode = CWarehouseMenu::kWithdraw;
    // Brings the player's copy of the bag level with the scene's, which the deposit's answer has
    // changed.
    player.record.bag = scene.record.bag;
    ASSERT_TRUE(menu.SendRequestOnce(std::vector<uint8_t>{0x8F, 0x07}.data(), 2));
    Serve();
    ASSERT_TRUE(menus.BeginDrag(CWarehouseMenu::kId, CWarehouseMenu::kFirstStoreCell));
    menu.ClickControl(CWarehouseMenu::kFirstBagCell);
    // Money dropped on the bag asks for an amount first; nothing is withdrawn until that is given.
    ASSERT_EQ(menus.promptPurpose, 9);
    const uint32_t amount = 1200;
    // Hands the amount over directly, in place of typing it at the prompt.
    menu.WithdrawTypedAmount(&amount);
    menu.ClickControl(CWarehouseMenu::kConfirm);
    Serve();
    // 700 + 1200 = 1900 in the bag, and 5000 - 1200 = 3800 left in the store.
    EXPECT_EQ(scene.record.bag[3].count, 1900u);
    EXPECT_EQ(store.Store()[0].count, 3800u);
    EXPECT_EQ(menu.StoreEntry(1)->count, 3800u);
}

TEST(StoreAnswers, UpgradeSpendsTheStoneAndAnswersTheItem) {
    StoreAnswers store;
    CharacterRecord record;
    record.bag[4] = Item(7, 1);
    record.bag[11] = Item(13, 2);
    // The test does not fix how an upgrade turns out, so it counts the successes and checks the
    // item against that count at the end.
    int successes = 0;
    for (int i = 0; i < 2; ++i) {
        // Counted from 1, slot 12 is bag[11] with the two stones and slot 5 is bag[4] with the
        // item.
        const auto answers = store.Answer({0xA7, 0x06, 0, 7, 12, 1, 5}, record);
        ASSERT_EQ(answers.size(), 2u);
        ByteReader in(answers[0].data(), answers[0].size());
        EXPECT_EQ(in.U16(), 0x6A8);
        successes += in.U8();
        EXPECT_EQ(ItemSlot::Read(in).itemId, 7);
        EXPECT_EQ(answers[1][0] | answers[1][1] << 8, 0x71F);
    }
    EXPECT_EQ(record.bag[11].itemId, 0) << "two stones spent";
    EXPECT_EQ(store.Answer({0xA7, 0x06, 0, 7, 12, 1, 5}, record).size(), 0u) << "no stone left";
    // Holds for either outcome: the option is on the item exactly when at least one of the two
    // tries succeeded.
    EXPECT_EQ(record.bag[4].optionType[0] == 7, successes > 0);
}

TEST(StoreAnswers, ServicesAgreeThenAnswerTheChoice) {
    StoreAnswers store;
    CharacterRecord record;
    // The four bytes after the zero, read low byte first, are 0x3D090, or 250000.
    EXPECT_EQ(store.Answer({0x92, 0x07}, record), (std::vector<std::vector<uint8_t>>{{0x92, 0x07, 0, 0x90, 0xD0, 0x03, 0}}));
    EXPECT_EQ(store.Answer({0x93, 0x07, 1}, record), (std::vector<std::vector<uint8_t>>{{0x93, 0x07, 1}}));
    EXPECT_EQ(store.Answer({0x94, 0x07, 2}, record), (std::vector<std::vector<uint8_t>>{{0x94, 0x07, 2}}));
    // The body claims five entries and holds none; the request still gets its two answers.
    EXPECT_TRUE(store.Answer({0x78, 0x07, 5}, record).size() == 2u) << "a lying count answers what it read";
}

}  // namespace
