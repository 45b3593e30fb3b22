/*
 * Drives the warehouse window through the entry points it has in play: a stored-items packet opens
 * it, drags and clicks stage moves between its bag list and its store list, and confirm turns the
 * staged moves into one request. The fixture loads tables with one unstackable and one stackable
 * item and keeps two copies of the player's bag in step. Tests fill the bag first and then feed
 * the packet, so the opening window finds the items. Results are read from the two lists, the
 * staging marks, the notice line and the bytes sent.
 */
#include "windows/items/CWarehouseMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/CTableMgr.h"
#include "input/CImeInput.h"
#include "net/PacketTypes.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "support/MemoryTables.h"
#include "tools/sampledata/SampleTables.h"
#include "windows/WindowsFixture.h"
#include "world/CCharacter.h"
#include "world/ItemRules.h"

namespace {

constexpr uint16_t kSword = 7201, kPotion = 7202;
constexpr uint16_t kMoney = ItemSlot::kMoneyId;

ItemSlot Slot(uint16_t id, uint32_t count = 1) {
    ItemSlot s;
    s.itemId = id;
    s.count = count;
    s.durability = 40;
    return s;
}

// The stored-items answer: pages, then (position, item) entries.
std::vector<uint8_t> Stored(uint8_t pages, const std::vector<std::pair<uint16_t, ItemSlot>>& entries,
                            int countOverride = -1) {
    // Layout is a one-byte page count, a two-byte entry count, then a two-byte position and an
    // ItemSlot per entry. countOverride lets the stated count disagree with the entries that
    // follow; -1 states the true number.
    ByteWriter out;
    out.U8(pages);
    out.U16(uint16_t(countOverride >= 0 ? countOverride : int(entries.size())));
    for (const auto& [position, slot] : entries) {
        out.U16(position);
        slot.Write(out);
    }
    return out.Data();
}

// Holds the window under test and the player whose bag the shared rules read. Bag list places and
// store positions count from 1, while the helpers' cell index k counts from 0, so BagCell(5) is
// list place 6 when the list is not scrolled.
class Warehouse : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        SampleTables t = MakeSampleTables();
        ItemRecord sword;
        sword.id = kSword; sword.kind = 7; sword.stackLimit = 1; sword.name = "Sword";
        ItemRecord potion;
        potion.id = kPotion; potion.kind = 14; potion.stackLimit = 20; potion.name = "Potion";
        t.items.push_back(sword);
        t.items.push_back(potion);
        // The two test items must be in the tables before this load, since the sword's limit of 1
        // and the potion's limit of 20 decide which of them the bag list shows.
        ASSERT_TRUE(LoadTables(t));
        rules = BagRulesLink(&player, &scene.notices, nullptr);
    }
    void TearDown() override {
        TableMgr.FreeAll();
        WindowsFixture::TearDown();
    }
    // The player's bag as the window and the shared bag rules both see it.
    void Bag(uint8_t slot, const ItemSlot& item) {
        scene.record.bag[slot - 1u] = item;
        player.record.bag[slot - 1u] = item;
    }
    void Arrive(uint8_t mode, const std::vector<uint8_t>& body) {
        // The body carries no mode, so whether the window deposits or withdraws has to be set
        // before the packet is handled.
        menu.mode = mode;
        menu.OnPacket(packet::kWarehouseItems, body.data(), uint32_t(body.size()));
    }
    // A drag from one cell released on another, as the window's own handlers see it.
    void Drop(uint8_t from, uint8_t to) {
        // A failed ASSERT leaves only this helper, not the calling test, so the checks after a
        // refused drag would still run.
        ASSERT_TRUE(menus.BeginDrag(CWarehouseMenu::kId, from));
        menu.ClickControl(to);
    }
    // Neighbouring cells are two control numbers apart, in the bag list as in the store list.
    static uint8_t BagCell(int k) { return uint8_t(CWarehouseMenu::kFirstBagCell + 2 * k); }
    static uint8_t StoreCell(int k) { return uint8_t(CWarehouseMenu::kFirstStoreCell + 2 * k); }
    void Type(uint32_t amount, bool deposit) {
        if (deposit) menu.DepositTypedAmount(&amount);
        else menu.WithdrawTypedAmount(&amount);
    }

    CCharacter player;
    CWarehouseMenu& menu = menus.warehouseMenu;
};

// Positions run through all pages, 50 places to a page: 51 is (51 - 1) / 50 + 1 = page 2 and (51 -
// 1) % 50 + 1 = place 1, while 50 is still the last place of page 1.
TEST_F(Warehouse, PositionsFallOnTheirPagesAndPlaces) {
    struct PlaceCase { uint16_t position; uint8_t page, place; };
    const PlaceCase cases[] = {{1, 1, 1}, {50, 1, 50}, {51, 2, 1}, {100, 2, 50}, {101, 3, 1}, {150, 3, 50}};
    for (const PlaceCase& c : cases) {
        EXPECT_EQ(CWarehouseMenu::PageOf(c.position), c.page) << c.position;
        EXPECT_EQ(CWarehouseMenu::PlaceOf(c.position), c.place) << c.position;
    }
    Arrive(CWarehouseMenu::kDeposit, Stored(2, {}));
    menu.ShowPage(2);
    // A store cell's value is the absolute position, not the place on the page: the first cell of
    // page 2 gives 50 + 1 = 51 and the last gives 100.
    EXPECT_EQ(menu.GetSlotValue(StoreCell(0)), 51);
    EXPECT_EQ(menu.GetSlotValue(StoreCell(49)), 100);
    menu.ShowPage(3);
    EXPECT_EQ(menu.currentPage, 2) << "a page past the count is ignored";
}

TEST_F(Warehouse, HostileStoredListsStaySafe) {
    struct HostileCase { const char* name; std::vector<uint8_t> body; bool opens; uint8_t pages; uint16_t filled; };
    // Capacity is pages times 50. One page ends at position 50, so 51 is skipped alone but 51
    // entries reject the whole load; 11 pages become 10, which makes 500 the last position. A
    // stated count larger than the body, or a body shorter than the three header bytes, does not
    // even open the window.
    const HostileCase cases[] = {
        {"page count 0 is one page", Stored(0, {{1, Slot(kSword)}}), true, 1, 1},
        {"page count 11 is ten pages", Stored(11, {{500, Slot(kSword)}}), true, 10, 500},
        {"n past the body: dropped whole", Stored(1, {{1, Slot(kSword)}}, 2), false, 1, 0},
        {"position 0 is skipped", Stored(1, {{0, Slot(kSword)}, {2, Slot(kSword)}}), true, 1, 2},
        {"capacity + 1 is skipped", Stored(1, {{51, Slot(kSword)}, {50, Slot(kSword)}}), true, 1, 50},
        {"more entries than places load nothing", Stored(1, std::vector<std::pair<uint16_t, ItemSlot>>(51, {1, Slot(kSword)})),
         true, 1, 0},
        {"a body of two bytes", {1, 0}, false, 1, 0},
    };
    for (const HostileCase& c : cases) {
        // Each case has to start from a closed window with empty lists. The case with too large a
        // count expects one page right after a case that left ten, so the old page count must not
        // survive either.
        menus.currentMenu = 0;
        menu.openId = 0;
        menu.FreeLists();
        Arrive(CWarehouseMenu::kWithdraw, c.body);
        EXPECT_EQ(menu.openId == CWarehouseMenu::kId, c.opens) << c.name;
        EXPECT_EQ(menu.pageCount, c.pages) << c.name;
        size_t held = 0;
        uint16_t where = 0;
        // Keeps the last filled position and counts the filled ones, so an entry that landed in a
        // wrong place shows up even when the expected one is there too.
        for (uint16_t p = 1; p <= menu.storeList.size(); ++p)
            if (menu.StoreEntry(p)->itemId) { ++held; where = p; }
        EXPECT_EQ(where, c.filled) << c.name;
        EXPECT_LE(held, 1u) << c.name;
    }
}

TEST_F(Warehouse, AFreshListWhileOpenKeepsTheWindowOpen) {
    Arrive(CWarehouseMenu::kDeposit, Stored(1, {}));
    ASSERT_EQ(menus.currentMenu, CWarehouseMenu::kId);
    // Whatever the first opening sent is dropped here, so the check at the end sees only what the
    // second list causes.
    sent.clear();
    Arrive(CWarehouseMenu::kDeposit, Stored(1, {{3, Slot(kSword)}}));
    EXPECT_EQ(menu.openId, CWarehouseMenu::kId);
    EXPECT_EQ(menu.StoreEntry(3)->itemId, kSword);
    EXPECT_TRUE(sent.empty()) << "no close request";
}

TEST_F(Warehouse, StagedDepositGoesOutInOneRequest) {
    // The empty slots 1 to 5 keep their places in the bag list, which is why the sword in slot 6
    // is also list entry 6 and sits in BagCell(5).
    Bag(6, Slot(kSword));
    Arrive(CWarehouseMenu::kDeposit, Stored(2, {}));
    menu.ClickControl(CWarehouseMenu::kFirstPageButton + 1);   // page 2
    ASSERT_EQ(menu.GetSlotValue(StoreCell(2)), 53);
    Drop(BagCell(5), StoreCell(2));
    EXPECT_EQ(menu.StoreEntry(53)->itemId, kSword);
    EXPECT_EQ(menu.BagEntry(6)->itemId, 0);
    EXPECT_FALSE(menus.dragActive);
    sent.clear();
    menu.ClickControl(CWarehouseMenu::kConfirm);
    ASSERT_EQ(sent.size(), 1u);
    // The type 0x0778 goes low byte first, then one entry: bag slot 6, a four-byte count of 1, and
    // the target as page 2, place 3, which is position 53 taken apart.
    EXPECT_EQ(sent[0], (std::vector<uint8_t>{0x78, 0x07, 1, 6, 1, 0, 0, 0, 2, 3}));
    // No answer has come back, so the first request is still pending and a second confirm must not
    // send the same move again.
    menu.ClickControl(CWarehouseMenu::kConfirm);
    EXPECT_EQ(sent.size(), 1u) << "one request in flight";
}

TEST_F(Warehouse, ConfirmWithNothingStagedOnlyCloses) {
    Arrive(CWarehouseMenu::kDeposit, Stored(1, {}));
    sent.clear();
    menu.ClickControl(CWarehouseMenu::kConfirm);
    ASSERT_EQ(sent.size(), 1u);
    // Two bytes are the whole close request: the type 0x0790, low byte first, with no body.
    EXPECT_EQ(sent[0], (std::vector<uint8_t>{0x90, 0x07}));
    EXPECT_EQ(menu.openId, 0);
    EXPECT_TRUE(menu.storeList.empty());
}

TEST_F(Warehouse, DropsTakeOnlyThisWindowsDrags) {
    Bag(1, Slot(kSword));
    Arrive(CWarehouseMenu::kDeposit, Stored(1, {{2, Slot(kSword)}}));
    struct DropCase { const char* name; uint8_t window, from, to; uint16_t filled; };
    // Each refused drop must end the drag, leave position 1 empty and keep the sword in the bag.
    // Position 2 is filled beforehand to serve as the occupied cell and as the store-side source.
    const DropCase cases[] = {
        {"from the inventory's control of the same number", 10, BagCell(0), StoreCell(0), 0},
        {"onto an occupied cell without money", CWarehouseMenu::kId, BagCell(0), StoreCell(1), 0},
        {"from a store cell in deposit mode", CWarehouseMenu::kId, StoreCell(1), StoreCell(0), 0},
    };
    for (const DropCase& c : cases) {
        // Drop() starts its drags in the warehouse window, so the case from another window has to
        // begin the drag directly.
        ASSERT_TRUE(menus.BeginDrag(c.window, c.from));
        menu.ClickControl(c.to);
        EXPECT_EQ(menu.StoreEntry(1)->itemId, c.filled) << c.name;
        EXPECT_EQ(menu.BagEntry(1)->itemId, kSword) << c.name;
        EXPECT_FALSE(menus.dragActive) << c.name;
    }
}

// The potion's stack keeps it out, while money is listed although it also has a count. The list
// closes up over the gap, and bagMap leads from a list place back to the real slot: entry 1 is
// slot 2, entry 2 is slot 3.
TEST_F(Warehouse, StackedItemsStayOutOfTheBagList) {
    Bag(1, Slot(kPotion, 5));
    Bag(2, Slot(kMoney, 7));
    Bag(3, Slot(kSword));
    Arrive(CWarehouseMenu::kDeposit, Stored(1, {}));
    EXPECT_EQ(menu.BagEntry(1)->itemId, kMoney);
    EXPECT_EQ(menu.bagMap[0], 2);
    EXPECT_EQ(menu.BagEntry(2)->itemId, kSword);
    EXPECT_EQ(menu.bagMap[1], 3);
}

TEST_F(Warehouse, TypedDepositOfMoney) {
    struct MoneyCase { const char* name; uint32_t held, stored, typed; uint32_t storedAfter; int notice; };
    // The ceiling is 100000000 and may be reached exactly: 99999950 + 50 passes, 51 gives notice
    // 108 and moves nothing. Typing more than the bag holds gives notice 109 instead.
    const MoneyCase cases[] = {
        {"more than held", 5, 0, 6, 0, 109},
        {"past the ceiling", 100, 99999950, 51, 99999950, 108},
        {"exactly the ceiling", 100, 99999950, 50, 100000000, -1},
        {"part of the money", 5, 0, 3, 3, -1},
    };
    for (const MoneyCase& c : cases) {
        menus.currentMenu = 0;
        menu.openId = 0;
        Bag(1, Slot(kMoney, c.held));
        Arrive(CWarehouseMenu::kDeposit, c.stored ? Stored(1, {{4, Slot(kMoney, c.stored)}}) : Stored(1, {}));
        // A notice from the case before would otherwise satisfy or spoil this case's check, above
        // all where no notice is expected.
        scene.notices.timedLine[0].text[0] = '\0';
        Drop(BagCell(0), StoreCell(9));
        EXPECT_EQ(menus.promptPurpose, 8) << c.name;
        EXPECT_EQ(ImeInput.maxLength, 8) << c.name;
        EXPECT_FALSE(menus.dragActive) << c.name;
        Type(c.typed, true);
        EXPECT_EQ(menu.GetListCount(kMoney, CWarehouseMenu::kStoreList), c.storedAfter) << c.name;
        EXPECT_EQ(Notice(), c.notice < 0 ? "" : "line " + std::to_string(c.notice)) << c.name;
        // Type() hands the amount straight to the window's handler, so the text input is switched
        // off here before the next case opens its own prompt.
        ImeInput.SetActive(false, 0xFF, nullptr);
    }
}

// With a count of 1 there is no amount to choose, so the drop stages the coin at once and marks
// position 1, which is index 0 in storeMarks.
TEST_F(Warehouse, ASingleCoinMovesWithoutAQuestion) {
    Bag(1, Slot(kMoney, 1));
    Arrive(CWarehouseMenu::kDeposit, Stored(1, {}));
    Drop(BagCell(0), StoreCell(0));
    EXPECT_EQ(menus.promptPurpose, kNoPrompt);
    EXPECT_EQ(menu.StoreEntry(1)->count, 1u);
    EXPECT_EQ(menu.BagEntry(1)->itemId, 0);
    EXPECT_EQ(menu.storeMarks[0], CWarehouseMenu::kStaged);
}

TEST_F(Warehouse, UndoGivesBackOnlyWhatWasStaged) {
    // Money already stored at position 1; 30 more staged onto it, then dragged back.
    Bag(1, Slot(kMoney, 50));
    Arrive(CWarehouseMenu::kDeposit, Stored(1, {{1, Slot(kMoney, 200)}}));
    Drop(BagCell(0), StoreCell(0));
    Type(30, true);
    ASSERT_EQ(menu.StoreEntry(1)->count, 230u);
    ASSERT_EQ(menu.BagEntry(1)->count, 20u);
    // The drag back asks for no amount: exactly the 30 staged return, giving 20 + 30 = 50 in the
    // bag and 230 - 30 = 200 in the store, and the mark is cleared.
    Drop(StoreCell(0), BagCell(0));
    EXPECT_EQ(menu.BagEntry(1)->count, 50u);
    EXPECT_EQ(menu.StoreEntry(1)->count, 200u);
    EXPECT_EQ(menu.storeMarks[0], CWarehouseMenu::kNotStaged);
}

TEST_F(Warehouse, WithdrawalNeedsRoomBeyondWhatIsStaged) {
    // The bag has 32 slots, so 31 potions leave only slot 32 free, and the bag list has that slot
    // as its single place. The first sword stages into it; the second finds no room although the
    // real bag has not changed yet.
    for (uint8_t s = 1; s <= 31; ++s) Bag(s, Slot(kPotion, 2));   // stacked: not in the bag list
    Arrive(CWarehouseMenu::kWithdraw, Stored(1, {{1, Slot(kSword)}, {2, Slot(kSword)}}));
    Drop(StoreCell(0), BagCell(3));
    EXPECT_EQ(menu.BagEntry(1)->itemId, kSword) << "the first free bag-list place, whatever cell";
    EXPECT_EQ(menu.StoreEntry(1)->itemId, 0);
    Drop(StoreCell(1), BagCell(0));
    EXPECT_EQ(Notice(), "line 105");
    EXPECT_EQ(menu.StoreEntry(2)->itemId, kSword);

    sent.clear();
    menu.ClickControl(CWarehouseMenu::kConfirm);
    ASSERT_EQ(sent.size(), 1u);
    // Three one-byte fields, all 1 here, come before the whole ItemSlot, and nothing may follow
    // it.
    ByteReader in(sent[0].data(), sent[0].size());
    EXPECT_EQ(in.U16(), packet::kWarehouseWithdraw);
    EXPECT_EQ(in.U8(), 1);
    EXPECT_EQ(in.U8(), 1);
    EXPECT_EQ(in.U8(), 1);
    ItemSlot moved = ItemSlot::Read(in);
    EXPECT_EQ(moved.itemId, kSword);
    EXPECT_EQ(moved.count, 1u);
    EXPECT_EQ(in.Remaining(), 0u);
}

TEST_F(Warehouse, AnswersWriteOnlyListedBagSlots) {
    Arrive(CWarehouseMenu::kWithdraw, Stored(1, {}));
    struct AnswerCase { const char* name; std::vector<std::pair<uint8_t, ItemSlot>> entries; int count; uint8_t slot; uint16_t id; };
    // The cases share one bag without a reset, so each looks at a slot no earlier case has
    // written. For slot 33 the check falls on slot 1, which must stay empty.
    const AnswerCase cases[] = {
        {"slot 4 written", {{4, Slot(kSword)}}, -1, 4, kSword},
        {"n past the body: nothing", {{5, Slot(kSword)}}, 2, 5, 0},
        {"slot 0 skipped, slot 32 written", {{0, Slot(kSword)}, {32, Slot(kSword)}}, -1, 32, kSword},
        {"slot 33 skipped", {{33, Slot(kSword)}}, -1, 1, 0},
    };
    for (const AnswerCase& c : cases) {
        ByteWriter out;
        out.U8(uint8_t(c.count >= 0 ? c.count : int(c.entries.size())));
        for (const auto& [slot, item] : c.entries) {
            out.U8(slot);
            item.Write(out);
        }
        // Set by hand because no request was sent. Even an answer whose entries are dropped must
        // clear it, or the window could send nothing more.
        menu.requestPending = 1;
        menu.OnPacket(packet::kWarehouseDeposit, out.Data().data(), uint32_t(out.Size()));
        EXPECT_EQ(menu.requestPending, 0u) << c.name;
        EXPECT_EQ(scene.record.bag[c.slot - 1u].itemId, c.id) << c.name;
    }
}

TEST_F(Warehouse, CloseRestoresTheBagListAndForgetsTheShownEntry) {
    Bag(1, Slot(kSword));
    Arrive(CWarehouseMenu::kDeposit, Stored(3, {}));
    menu.ClickControl(CWarehouseMenu::kScrollDown);
    menu.ClickControl(CWarehouseMenu::kScrollDown);
    // Each scroll step moves the list by four places, so two steps bring place 1 + 2 * 4 = 9 into
    // the first cell.
    ASSERT_EQ(menu.GetSlotValue(BagCell(0)), 9);
    menu.ShowHoveredSlotInfo(StoreCell(0));
    menus.infoBoxMenu.ShowItem(0, 0, menu.BagEntry(1), 0);
    // The info box holds the address of the window's own list entry, so closing has to take it
    // back before that entry goes away with the lists.
    ASSERT_EQ(menus.infoBoxMenu.item, menu.BagEntry(1));
    sent.clear();
    menus.CloseMenu(CWarehouseMenu::kId);
    EXPECT_EQ(menus.infoBoxMenu.item, nullptr);
    for (int k = 0; k < 16; ++k) EXPECT_EQ(menu.GetSlotValue(BagCell(k)), k + 1) << k;
    EXPECT_EQ(menu.pageCount, 1);
    EXPECT_EQ(menu.bagScroll, 0);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(SentType(0), packet::kWarehouseClose);
}

}  // namespace
