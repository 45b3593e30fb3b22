/*
 * Drives the NPC window through its dialog pages, its buy, sell, repair and store modes, its
 * requests and the server's answers. Most tests set dialogId and run one mouse pass, which turns
 * the id into a page or fills the two shop lists; they then click, drag or call a method and
 * compare lists, total, notice text and the bytes sent. The window, the player's record and the
 * loaded tables are shared state that the fixture builds and takes down in a fixed order. Rows and
 * slots are counted from 1 in requests and control helpers, but from 0 in the arrays. A second
 * fixture adds painted sheets, so that a pixel names the piece drawn there.
 */
#include "windows/items/CNpcMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/CTableMgr.h"
#include "gfx/BackBufferDraw.h"
#include "gfx/CGraphicsDevice.h"
#include "gfx/Textures.h"
#include "net/PacketTypes.h"
#include "support/MemoryTables.h"
#include "tools/sampledata/SampleTables.h"
#include "windows/WindowsFixture.h"
#include "windows/base/MSGBoxOkCencelText.h"
#include "world/CMyCharacter.h"
#include "world/ItemRules.h"

namespace {

// Item ids of this file's own records, far above the sample's.
constexpr uint16_t kGoods = 7201, kSword = 7202, kArmour = 7203, kJunk = 7204, kPlain = 7205, kRobe = 7206,
                   kSingle = 7207, kBigStack = 7208;
// The two bytes differ, so the expected packets also prove the order: low byte 0x02 first, then
// 0x01.
constexpr uint16_t kNpc = 0x0102;
// Ids count from 1, so the records go into the table at id less one.
constexpr uint16_t kSevenButtons = 1, kThreeButtons = 2;   // dialog ids
constexpr uint16_t kMissingPage = 400;

// The first price is the base for selling and the second for buying: kGoods, with 10 and 100,
// costs 100 to buy at rate 100.
ItemRecord Item(uint16_t id, uint8_t kind, uint32_t stack, uint32_t price0, uint32_t price1, uint16_t maxDurability = 0) {
    ItemRecord r;
    r.id = id;
    r.kind = kind;
    r.stackLimit = stack;
    r.prices = {price0, price1};
    r.maxDurability = maxDurability;
    r.name = "Item " + std::to_string(id);
    return r;
}

ItemSlot Slot(uint16_t id, uint32_t count, uint16_t durability = 0) {
    ItemSlot s;
    s.itemId = id;
    s.count = count;
    s.durability = durability;
    return s;
}

// Takes ints so that packet tables need no casts; each value is cut to its low byte, so a wider
// number has to be split by the caller.
std::vector<uint8_t> Bytes(std::initializer_list<int> v) {
    std::vector<uint8_t> out;
    for (int b : v) out.push_back(uint8_t(b));
    return out;
}

// Gives each test loaded tables, a player and an open NPC window. SetUp adds records of its own to
// the sample tables, so that prices, stack limits and durabilities are known here.
class Npc : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        SampleTables t = MakeSampleTables();
        t.items.push_back(Item(kGoods, 10, 50, 10, 100));
        t.items.push_back(Item(kSword, 7, 1, 900, 300, 30));
        t.items.push_back(Item(kArmour, 2, 1, 2000, 500, 50));
        t.items.push_back(Item(kJunk, 11, 1, 0, 0));
        t.items.push_back(Item(kPlain, 5, 1, 0, 0));
        t.items.push_back(Item(kRobe, 2, 1, 1000, 0, 100));
        t.items.push_back(Item(kSingle, 10, 1, 50, 50));
        t.items.push_back(Item(kBigStack, 10, 1000, 5, 4));
        DialogRecord seven;
        // The count is larger than the five labels a record can hold, which lets the page test
        // check that the window stops at five.
        seven.buttonCount = 7;
        seven.buttonLabels = {1, 2, 3, 4, 5};
        t.dialogs[kSevenButtons - 1] = seven;
        DialogRecord three;
        three.buttonCount = 3;
        three.buttonLabels = {2, 3, 4, 0, 0};
        t.dialogs[kThreeButtons - 1] = three;
        // The two notice templates sit at indexes 236 and 238, so the table must have at least 239
        // entries before they are written.
        t.dialogTexts.resize(239);
        t.dialogTexts[236].text = "You have ****pts";
        t.dialogTexts[238].text = "Fine***paid****left";
        ASSERT_TRUE(LoadTables(t));
        LocalPlayer = std::make_unique<CMyCharacter>();
        rules.player = LocalPlayer.get();
        menus.OpenMenu(CNpcMenu::kId);
        // Set by hand in place of a talk answer, since requests such as talk, buy and sell carry
        // this id.
        menu.npcId = kNpc;
    }
    void TearDown() override {
        // The rules hold a raw pointer to the player, so it is cleared before the player is
        // destroyed.
        rules.player = nullptr;
        LocalPlayer.reset();
        WindowsFixture::TearDown();
        TableMgr.FreeAll();
    }

    CharacterRecord& Player() { return LocalPlayer->record; }
    void Frame() { menu.OnMouse(0, 0, 0); }
    // Money is an ordinary bag entry with its own item id and the amount as its count. The slot
    // counts from 1, so 0 must not be passed; the default 32 keeps the low slots free for goods.
    void SetMoney(uint32_t amount, uint8_t slot = 32) { Player().bag[slot - 1u] = Slot(ItemSlot::kMoneyId, amount); }
    // Into a shop mode by its action id, lists filled by one frame.
    void Shop(uint16_t action) {
        // The frame acts on dialogId and fills the lists from npcList, bag and storage. A test
        // therefore sets those before calling Shop, and writes rows, rate or total by hand after
        // it.
        menu.dialogId = action;
        Frame();
    }
    void Press(uint8_t control, uint32_t flags) {
        // Two pixels inside the corner, so the point falls within the control. With flags 0 this
        // is a plain hover.
        const Rect& r = menu.controls[control].rect;
        menu.OnMouse(r.left + 2, r.top + 2, flags);
    }
    void Click(uint8_t control) {
        Press(control, kMouseLeftDown);
        Press(control, kMouseLeftUp);
    }
    // A drag from one cell released over another.
    void Drag(uint8_t from, uint8_t to) {
        Press(from, kMouseLeftDown);
        Press(to, kMouseLeftUp);
    }
    // Rows count from 1 and their cells lie two controls apart, so row 3 is kFirstCell1 + 4.
    static uint8_t Cell1(int row) { return uint8_t(CNpcMenu::kFirstCell1 + 2 * (row - 1)); }
    static uint8_t Cell2(int row) { return uint8_t(CNpcMenu::kFirstCell2 + 2 * (row - 1)); }

    CNpcMenu& menu = menus.npcMenu;
};

// ---------------------------------------------------------------------------------------------
// Dialog.

TEST_F(Npc, PagesKeepAtMostFiveChoicesAndMissingRecordsGiveNone) {
    struct PageCase { const char* name; uint16_t page; std::array<uint8_t, 5> choices; };
    // A choice is the record's label less one, and 0xFF marks a blank. Labels 2, 3, 4, 0, 0 give
    // 1, 2, 3, 0xFF, 0xFF.
    const PageCase cases[] = {
        {"a 7-button record keeps 5", kSevenButtons, {0, 1, 2, 3, 4}},
        {"3 buttons leave 4 and 5 blank", kThreeButtons, {1, 2, 3, 0xFF, 0xFF}},
        {"a missing record gives an empty page", kMissingPage, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const PageCase& c : cases) {
        menu.dialogId = c.page;
        Frame();
        EXPECT_EQ(menu.choices, c.choices) << c.name;
        EXPECT_EQ(menu.view, CNpcMenu::kDialogView) << c.name;
        menu.Draw();   // a missing text or button record draws nothing, reads nothing
    }
}

TEST_F(Npc, ChoiceSendsTheTalkRequestOnce) {
    menu.dialogId = 5;
    Frame();
    Click(CNpcMenu::kFirstChoice + 1);
    ASSERT_EQ(sent.size(), 1u);
    // Four words, low byte first: type 0x070C, the NPC, page 5, and 2 for the second choice.
    EXPECT_EQ(sent[0], Bytes({0x0C, 0x07, 0x02, 0x01, 0x05, 0x00, 0x02, 0x00}));
    EXPECT_EQ(menu.prevDialogId, 5);
    Click(CNpcMenu::kFirstChoice);
    EXPECT_EQ(sent.size(), 1u) << "a talk is pending: the second is dropped";
}

TEST_F(Npc, BlankChoiceSendsNothing) {
    menu.dialogId = kThreeButtons;
    Frame();
    // This page has three buttons, so its fourth and fifth choices are blank.
    Click(CNpcMenu::kFirstChoice + 3);
    Click(CNpcMenu::kFirstChoice + 4);
    EXPECT_TRUE(sent.empty());
}

TEST_F(Npc, BackActionReturnsToThePageOfTheChoice) {
    menu.dialogId = 5;
    Frame();
    // Sending the choice stores page 5 in prevDialogId. The answer 0xFFF9 makes the next frame go
    // back to that page and clear the stored one.
    ASSERT_TRUE(menu.SendTalk(1));
    menu.OnTalkAnswer(kNpc, 0xFFF9, "Bo");
    Frame();
    EXPECT_EQ(menu.dialogId, 5);
    EXPECT_EQ(menu.prevDialogId, 0);
    EXPECT_EQ(menu.view, CNpcMenu::kDialogView);
}

TEST_F(Npc, TalkAnswerStoresThePageAndABoundedName) {
    menus.CloseMenu(CNpcMenu::kId);
    // 40 letters are more than the name can take: 19 are kept, and the terminator follows.
    menu.OnTalkAnswer(kNpc, 0xFFFF, std::string(40, 'N'));
    EXPECT_EQ(menus.currentMenu, CNpcMenu::kId) << "opened";
    EXPECT_EQ(std::string(menu.npcName), std::string(19, 'N')) << "cut and terminated";
    Frame();
    EXPECT_EQ(menus.currentMenu, 0) << "0xFFFF is page 0: closed on the next frame";

    menu.dialogId = 0;
    // A page of 0 still opens the window, but the NPC id and name in the answer are ignored, so
    // those of the previous talk stay.
    menu.OnTalkAnswer(0x0999, 0, "Other");
    EXPECT_EQ(menus.currentMenu, CNpcMenu::kId);
    EXPECT_NE(std::string(menu.npcName), "Other") << "dialog 0 stores nothing";
    EXPECT_EQ(menu.npcId, kNpc);
}

TEST_F(Npc, TalkStartListIsTakenWholeOrNotAtAll) {
    struct ListCase { const char* name; std::vector<uint8_t> body; uint8_t rate; uint16_t first; uint16_t last; };
    std::vector<uint8_t> many = Bytes({0x02, 0x01, 70, 90});
    // Each value is a word, low byte first, so entry i holds i + 1 and the last one kept, at index
    // 63, must be 64.
    for (int i = 0; i < 70; ++i) many.insert(many.end(), {uint8_t(i + 1), 0});
    // The body is the NPC word, a count, the price rate and then that many words. The second case
    // promises 3 values and brings 1, so not even its rate of 80 may be stored.
    const ListCase cases[] = {
        {"two values", Bytes({0x02, 0x01, 2, 80, 0x11, 0x1C, 0x22, 0x1C}), 80, 0x1C11, 0},
        {"a count past the body is dropped", Bytes({0x02, 0x01, 3, 80, 0x11, 0x1C}), 0, 0, 0},
        {"70 values keep 64", many, 90, 1, 64},
    };
    for (const ListCase& c : cases) {
        // Cleared for each case, so a dropped packet shows as zeros and not as the values of the
        // case before.
        menu.priceRate = 0;
        menu.npcList.fill(0);
        menu.OnPacket(packet::kNpcTalkStart, c.body.data(), uint32_t(c.body.size()));
        EXPECT_EQ(menu.priceRate, c.rate) << c.name;
        EXPECT_EQ(menu.npcList[0], c.first) << c.name;
        EXPECT_EQ(menu.npcList[63], c.last) << c.name;
    }
    EXPECT_EQ(LocalPlayer->npcTargetId, kNpc);
}

TEST_F(Npc, RateZeroPricesAtAHundred) {
    // The fourth byte is the rate. Taken as it stands, 0 would make the goods free; the shop must
    // use 100, which leaves the price of 100 unchanged.
    const std::vector<uint8_t> body = Bytes({0x02, 0x01, 1, 0, kGoods & 0xFF, kGoods >> 8});
    menu.OnPacket(packet::kNpcTalkStart, body.data(), uint32_t(body.size()));
    Shop(0xFFFE);
    EXPECT_EQ(menu.priceRate, 100);
    EXPECT_EQ(menu.ShopPrice(1, 1, 1), 100u);
}

TEST_F(Npc, NoticesPutTheValuesIntoTheirMarkers) {
    Player().pkValue = 7;
    menu.ShowNpcNotice(packet::kNpcPkNotice, nullptr, nullptr);
    EXPECT_EQ(Notice(), "You have 7pts");
    // The fine template takes the values in reverse: b fills the first marker and a the second.
    // The first value, 2, also becomes the player's pkValue.
    const uint32_t a = 2, b = 40;
    menu.ShowNpcNotice(packet::kNpcFineNotice, &a, &b);
    EXPECT_EQ(Notice(), "Fine 40paid2 left");
    EXPECT_EQ(Player().pkValue, 2);
}

// ---------------------------------------------------------------------------------------------
// Prices.

TEST_F(Npc, PricesByMode) {
    struct PriceCase {
        const char* name; uint16_t action; uint8_t rate; ItemSlot row; uint8_t list; uint32_t count; uint32_t price;
    };
    // Buying cuts the unit price to a whole number before multiplying: at rate 95 one costs 94 and
    // three cost 3 x 94 = 282. Selling scales by wear, 900 x 20 / 30 = 600, and pays at least 1
    // except for the worthless item of kind 11. A durability of 60 over a maximum of 50 would make
    // the wear negative, which must not wrap to a huge fee.
    const PriceCase cases[] = {
        {"buy at 95: 94 each", 0xFFFE, 95, Slot(kGoods, 1), 1, 1, 94},
        {"buy at 95: 282 for 3", 0xFFFE, 95, Slot(kGoods, 1), 1, 3, 282},
        {"buy at 90: 89", 0xFFFE, 90, Slot(kGoods, 1), 1, 1, 89},
        {"buy at 110: 110", 0xFFFE, 110, Slot(kGoods, 1), 1, 1, 110},
        {"repair at durability 0", 0xFFFC, 100, Slot(kArmour, 1, 0), 2, 1, 1800},
        {"repair half worn", 0xFFFC, 100, Slot(kArmour, 1, 25), 2, 1, 603},
        {"durability above the maximum does not wrap", 0xFFFC, 100, Slot(kArmour, 1, 60), 2, 1, 3},
        {"sell kind 7 worn", 0xFFFD, 100, Slot(kSword, 1, 20), 2, 1, 600},
        {"sell kind 11 of value 0", 0xFFFD, 100, Slot(kJunk, 1), 2, 1, 0},
        {"sell kind 5 of value 0", 0xFFFD, 100, Slot(kPlain, 1), 2, 1, 1},
        {"sell kind 2 fully worn", 0xFFFD, 100, Slot(kRobe, 1, 0), 2, 1, 1},
        {"store fee of money", 0xFFFA, 100, Slot(ItemSlot::kMoneyId, 5), 2, 1, 0},
        {"store fee of an item", 0xFFFA, 100, Slot(kGoods, 5), 2, 1, 30},
    };
    for (const PriceCase& c : cases) {
        menu.npcList.fill(0);
        // Shop fills the lists, so the rate and the row under test are written after it, and no
        // further frame runs before the price is read.
        Shop(c.action);
        menu.priceRate = c.rate;
        (c.list == 1 ? menu.list1 : menu.list2)[0] = c.row;
        EXPECT_EQ(menu.ShopPrice(1, 1, c.count), c.price) << c.name;
    }
    EXPECT_EQ(CNpcMenu::SellUnitPrice(nullptr), 0u);
}

TEST_F(Npc, StoreOutFeeOnlyInStoreOut) {
    Shop(0xFFFB);
    menu.list1[0] = Slot(kGoods, 4);
    menu.list1[1] = Slot(ItemSlot::kMoneyId, 4);
    // The fee is 30 for each unit, so 4 units cost 120, while money moves free of charge. In mode
    // 0xFFFA the same call gives 0.
    EXPECT_EQ(menu.StoreFee(1, 4, 1), 120u);
    EXPECT_EQ(menu.StoreFee(2, 4, 1), 0u);
    Shop(0xFFFA);
    EXPECT_EQ(menu.StoreFee(1, 4, 1), 0u);
}

TEST_F(Npc, CaptionsAreCutAtNineteenBytesBetweenCharacters) {
    TextScript = std::make_unique<CTextScript>();
    for (int i = 0; i < 248; ++i) TextScript->AddLine("x");
    // A cut after 19 bytes would keep half of this character, so the caption ends before it with
    // 18 letters. The Z also ends the hex escape; a letter from A to F there would be read as part
    // of it.
    TextScript->AddLine("ABCDEFGHIJKLMNOPQR\xB0\xA1Z");   // a double-byte character at bytes 18 and 19
    TextScript->AddLine("ABCDEFGHIJKLMNOPQRSTUVWXY");
    Shop(0xFFFE);
    EXPECT_STREQ(menu.caption1.get(), "ABCDEFGHIJKLMNOPQR");
    EXPECT_STREQ(menu.caption2.get(), "ABCDEFGHIJKLMNOPQRS");
}

// ---------------------------------------------------------------------------------------------
// Requests.

TEST_F(Npc, BuyRequestListsTheCartRows) {
    menu.npcList[0] = kGoods;
    menu.npcList[2] = kSingle;
    SetMoney(10000);
    Shop(0xFFFE);
    // The cart is written in another order than the goods. originRow tells which goods row each
    // entry came from, and the request sends that row, not the item id.
    menu.list2[0] = Slot(kSingle, 1);
    menu.originRow[0] = 3;
    menu.list2[1] = Slot(kGoods, 5);
    menu.originRow[1] = 1;
    Click(CNpcMenu::kOk);
    ASSERT_EQ(sent.size(), 1u);
    // After type 0x0711, the NPC and a count of 2, each entry is a row byte and a four-byte
    // amount: row 3 with 1, then row 1 with 5.
    EXPECT_EQ(sent[0], Bytes({0x11, 0x07, 0x02, 0x01, 0x02, 0x03, 0x01, 0, 0, 0, 0x01, 0x05, 0, 0, 0}));
    EXPECT_EQ(menus.currentMenu, 0) << "OK closes the window";
}

TEST_F(Npc, RepairRequestNamesEquipmentRowsAndBagSlots) {
    Shop(0xFFFC);
    // Rows 1 to 4 of the repair list are equipment and send their source slot, or 0 when blank.
    // Later rows come from the bag: row 5 has origin row 9, whose source slot is 12, sent as 0x0C.
    // The count is 4 fixed bytes plus 1, so 5.
    menu.list1[0] = Slot(kArmour, 1, 3);
    menu.sourceSlot[0] = 7;
    menu.list1[2] = Slot(kArmour, 1, 3);
    menu.sourceSlot[2] = 3;
    menu.list1[4] = Slot(kSword, 1, 3);
    menu.originRow[4] = 9;
    menu.sourceSlot[8] = 12;
    ASSERT_TRUE(menu.SendRepair());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], Bytes({0x27, 0x07, 0x05, 0x07, 0x00, 0x03, 0x00, 0x0C}));
}

TEST_F(Npc, EmptyListsSendNothingButRepair) {
    Shop(0xFFFC);
    Click(CNpcMenu::kOk);
    ASSERT_EQ(sent.size(), 1u);
    // The four equipment bytes are part of each repair request, so even an empty list sends a
    // count of 4 and four zeros.
    EXPECT_EQ(sent[0], Bytes({0x27, 0x07, 0x04, 0, 0, 0, 0}));
    EXPECT_FALSE(menu.SendSell());
    EXPECT_FALSE(menu.SendBuy());
    EXPECT_FALSE(menu.SendStoreIn());
    EXPECT_FALSE(menu.SendStoreOut());
    EXPECT_EQ(sent.size(), 1u);
}

TEST_F(Npc, BuyOverTheMoneySendsNothingAndCloses) {
    menu.npcList[0] = kGoods;
    SetMoney(50);
    Shop(0xFFFE);
    menu.list2[0] = Slot(kGoods, 1);
    menu.originRow[0] = 1;
    // Written by hand, one more than the money held, so that the check against the total alone
    // decides.
    menu.total = 51;
    Click(CNpcMenu::kOk);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(menus.currentMenu, 0);
}

// ---------------------------------------------------------------------------------------------
// Moves.

TEST_F(Npc, RightClickBuysTheRoomOrWhatTheMoneyPays) {
    struct RoomCase { const char* name; uint32_t inBag; uint32_t money; uint32_t added; const char* notice; };
    // The amount is the smaller of two limits: the room left in the stack, 50 - 10 = 40, and the
    // units the money pays, 2500 / 100 = 25. When one of them is 0 nothing moves and a notice
    // tells which.
    const RoomCase cases[] = {
        {"room 40, money for 25", 10, 2500, 25, ""},
        {"room 40, money for more", 10, 100000, 40, ""},
        {"no room", 50, 100000, 0, "line 239"},
        {"no money", 10, 99, 0, "line 237"},
    };
    for (const RoomCase& c : cases) {
        Player().bag = {};
        Player().bag[0] = Slot(kGoods, c.inBag);
        SetMoney(c.money);
        menu.ClearLists();
        // The old notice is wiped, so a case that expects none cannot read the text of the case
        // before.
        scene.notices.timedLine[0].text[0] = '\0';
        menu.npcList[0] = kGoods;
        Shop(0xFFFE);
        menu.priceRate = 100;
        Press(Cell1(1), kMouseRightUp);
        EXPECT_EQ(menu.list2[0].count, c.added) << c.name;
        EXPECT_EQ(menu.total, c.added * 100) << c.name;
        EXPECT_EQ(Notice(), c.notice) << c.name;
    }
}

TEST_F(Npc, DoubleClickOnGoodsAddsOneUnit) {
    menu.npcList[0] = kGoods;
    SetMoney(1000);
    Shop(0xFFFE);
    // A goods row is an offer and not a stock, so two double clicks put 2 units into one cart row
    // while the offer stays at 1.
    Press(Cell1(1), kMouseLeftDouble);
    Press(Cell1(1), kMouseLeftDouble);
    EXPECT_EQ(menu.list2[0].itemId, kGoods);
    EXPECT_EQ(menu.list2[0].count, 2u);
    EXPECT_EQ(menu.list1[0].count, 1u) << "the goods row keeps its count";
    EXPECT_EQ(menu.total, 200u);
    EXPECT_EQ(menus.dragActive, 0u);
    Press(Cell2(1), kMouseRightUp);
    EXPECT_EQ(menu.list2[0].itemId, 0) << "a right click on the cart takes the row back";
    EXPECT_EQ(menu.total, 0u);
}

TEST_F(Npc, DragOntoItsOwnListOnlyEndsTheDrag) {
    menu.npcList[0] = kGoods;
    SetMoney(1000);
    Shop(0xFFFE);
    Drag(Cell1(1), Cell1(2));
    EXPECT_EQ(menu.list2[0].itemId, 0);
    EXPECT_EQ(menus.dragActive, 0u);
    // Row 7 is only the place of the release; the unit lands in the first free row of the cart,
    // row 1.
    Drag(Cell1(1), Cell2(7));
    EXPECT_EQ(menu.list2[0].count, 1u) << "only the list of the target matters";
}

TEST_F(Npc, SellDragMovesTheRowAndBack) {
    menu.npcList[0] = 7;   // kind 7 is bought here
    // Bag index 4 is slot 5 in the request, yet the item appears in row 1 of the list, because
    // empty slots take no row.
    Player().bag[4] = Slot(kSword, 1, 20);
    SetMoney(100);
    Shop(0xFFFD);
    ASSERT_EQ(menu.list2[0].itemId, kSword);
    Drag(Cell2(1), Cell1(1));
    EXPECT_EQ(menu.list1[0].itemId, kSword);
    EXPECT_EQ(menu.originRow[0], 1);
    EXPECT_EQ(menu.total, 600u);
    // Each frame fills the list from the bag again, and the sword is still in the bag until the
    // server answers. The row must stay empty, or the item could be offered twice.
    Frame();
    EXPECT_EQ(menu.list2[0].itemId, 0) << "the refresh keeps a moved row empty";
    ASSERT_TRUE(menu.SendSell());
    EXPECT_EQ(sent.back(), Bytes({0x15, 0x07, 0x02, 0x01, 0x01, 0x05, 0x01, 0, 0, 0}));
    Drag(Cell1(1), Cell2(3));
    EXPECT_EQ(menu.list2[0].itemId, kSword);
    EXPECT_EQ(menu.total, 0u);
}

TEST_F(Npc, TypedAmountsAreChecked) {
    struct AmountCase { const char* name; uint16_t action; uint32_t count; uint32_t typed; uint32_t moved; const char* notice; };
    // A row of more than one unit asks for an amount before it moves. Typing 6 for a row of 5
    // moves nothing and gives a notice; typing 3 splits the row into 3 and 2.
    const AmountCase cases[] = {
        {"sell more than the row", 0xFFFD, 5, 6, 0, "line 251"},
        {"sell part of the row", 0xFFFD, 5, 3, 3, ""},
        {"store in more than the row", 0xFFFA, 5, 6, 0, "line 252"},
        {"store in part of the row", 0xFFFA, 5, 2, 2, ""},
    };
    for (const AmountCase& c : cases) {
        Player().bag = {};
        Player().bag[1] = Slot(kGoods, c.count);
        SetMoney(1000);
        menu.ClearLists();
        scene.notices.timedLine[0].text[0] = '\0';
        menu.npcList.fill(0);
        // In sell mode this list holds the item kinds the NPC buys, and kGoods is of kind 10.
        menu.npcList[0] = 10;
        Shop(c.action);
        ASSERT_EQ(menu.list2[0].itemId, kGoods) << c.name;
        Drag(Cell2(1), Cell1(1));
        EXPECT_EQ(menus.promptPurpose, c.action == 0xFFFD ? 4 : 5) << c.name;
        EXPECT_EQ(ImeInput.mode, 6) << c.name;
        menu.OnBagAmountTyped(&c.typed);
        EXPECT_EQ(menu.list1[0].count, c.moved) << c.name;
        EXPECT_EQ(menu.list2[0].count, c.count - c.moved) << c.name;
        EXPECT_EQ(Notice(), c.notice) << c.name;
        // The prompt was answered by a direct call, so it is closed by hand here before the next
        // case starts.
        ImeInput.SetActive(false, 0xFF, nullptr);
        menus.promptPurpose = kNoPrompt;
    }
}

TEST_F(Npc, StoreOutStackRefusalKeepsTheTotal) {
    Player().storage[3] = Slot(kGoods, 1);
    Player().bag[0] = Slot(kGoods, 50);   // the bag's stack is full
    SetMoney(1000);
    Shop(0xFFFB);
    ASSERT_EQ(menu.list1[0].itemId, kGoods);
    // A value no move would produce, so a total that was recalculated or cleared during the
    // refusal would be noticed.
    menu.total = 77;
    Drag(Cell1(1), Cell2(1));
    EXPECT_EQ(Notice(), "line 254");
    EXPECT_EQ(menu.total, 77u);
    EXPECT_EQ(menu.list2[0].itemId, 0);
}

TEST_F(Npc, StoreOutAmountReadsTheStoreSlotOfTheRow) {
    // Row 1 shows second-store slot 2, whose non-stacking item comes in a count of 3; slot 1 is empty.
    Player().storage[1] = Slot(kSingle, 3);
    Shop(0xFFFB);
    ASSERT_EQ(menu.sourceSlot[0], 2);
    // These two fields tell the amount handler which row was dragged. They are written directly,
    // so the handler runs without a drag or a prompt.
    menus.savedSourceWindow = CNpcMenu::kId;
    menus.savedSourceControl = Cell1(1);
    const uint32_t one = 1;
    menu.OnStoreAmountTyped(&one);
    EXPECT_EQ(Notice(), "line 72");
    EXPECT_EQ(menu.list2[0].itemId, 0);
}

TEST_F(Npc, StoreOutAmountMovesPartOfAStack) {
    Player().storage[3] = Slot(kBigStack, 10);
    SetMoney(1000);
    Shop(0xFFFB);
    // Storage index 3 is store slot 4, and the request must name that slot although the item
    // stands in row 1.
    ASSERT_EQ(menu.sourceSlot[0], 4);
    Drag(Cell1(1), Cell2(1));
    ASSERT_EQ(menus.promptPurpose, 6);
    const uint32_t typed = 4;
    menu.OnStoreAmountTyped(&typed);
    EXPECT_EQ(menu.list2[0].count, 4u);
    EXPECT_EQ(menu.list1[0].count, 6u);
    // 4 units at a fee of 30 each; the 6 left in the store cost nothing.
    EXPECT_EQ(menu.total, 120u);
    ASSERT_TRUE(menu.SendStoreOut());
    EXPECT_EQ(sent.back(), Bytes({0x2A, 0x07, 0x01, 0x04, 0x04, 0, 0, 0}));
}

TEST_F(Npc, RepairWithFullRowsMovesNothing) {
    Player().bag[0] = Slot(kSword, 1, 3);
    SetMoney(100000);
    Shop(0xFFFC);
    ASSERT_EQ(menu.list2[4].itemId, kSword);
    // Rows 1 to 4 take equipment only. Filling rows 5 to 32 leaves no place for a bag item, even
    // though the drop is made over the empty row 1.
    for (int row = 5; row <= 32; ++row) menu.list1[size_t(row - 1)] = Slot(kArmour, 1, 1);
    Drag(Cell2(5), Cell1(1));
    EXPECT_EQ(menu.list2[4].itemId, kSword);
    EXPECT_EQ(menu.total, 0u);
}

TEST_F(Npc, SellWithoutARowForItMovesNothing) {
    menu.npcList[0] = 7;
    Player().bag[0] = Slot(kSword, 1, 30);
    SetMoney(100);
    Shop(0xFFFD);
    // All 32 rows are taken, so the sale list has no free row and neither the item nor the total
    // may change.
    for (int row = 1; row <= 32; ++row) menu.list1[size_t(row - 1)] = Slot(kArmour, 1, 1);
    Drag(Cell2(1), Cell1(1));
    EXPECT_EQ(menu.list2[0].itemId, kSword);
    EXPECT_EQ(menu.total, 0u);
}

TEST_F(Npc, ScrollingStopsAtTheLastRows) {
    Shop(0xFFFE);
    // Each click scrolls 4 rows, so 4 clicks bring row 17 to the top. 16 clicks would reach 64,
    // but the offset stops at 48, where the 16 visible rows end with row 64.
    for (int i = 0; i < 4; ++i) Click(CNpcMenu::kDown1);
    EXPECT_EQ(menu.GetSlotValue(Cell1(1)), 17);
    for (int i = 0; i < 12; ++i) Click(CNpcMenu::kDown1);
    EXPECT_EQ(menu.scrollTop1, 48);
    EXPECT_EQ(menu.GetSlotValue(Cell1(16)), 64);
    Click(CNpcMenu::kCancel);
    EXPECT_EQ(menu.GetSlotValue(Cell1(1)), 1) << "cancel undoes the scroll";
}

TEST_F(Npc, SellOkAsksFirstAndTheBoxSendsAndCloses) {
    menu.npcList[0] = 7;
    Player().bag[4] = Slot(kSword, 1, 20);
    Shop(0xFFFD);
    Drag(Cell2(1), Cell1(1));
    Click(CNpcMenu::kOk);
    EXPECT_TRUE(sent.empty()) << "the question comes first";
    ASSERT_EQ(ModalKind, kModalText);
    // Confirming the box sends the sale; up to this point OK has only raised the question.
    ASSERT_TRUE(menus.msgBoxes->text->OkAction());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(SentType(0), 0x715);
    EXPECT_EQ(menus.currentMenu, 0);
}

TEST_F(Npc, HoveredCellShowsItsItemWithTheModesPrice) {
    menu.npcList[0] = kGoods;
    Shop(0xFFFE);
    menu.priceRate = 95;
    // No button flag is set, so this only hovers. Draw is what opens the info box for the hovered
    // cell and later closes it.
    Press(Cell1(1), 0);
    menu.Draw();
    EXPECT_EQ(menus.infoBoxMenu.openId, CInfoBoxMenu::kId);
    // The box points at the list row itself, not at a copy of it.
    EXPECT_EQ(menus.infoBoxMenu.item, &menu.list1[0]);
    EXPECT_EQ(menus.infoBoxMenu.price, 94u);
    menu.OnMouse(0, 0, 0);
    menu.Draw();
    EXPECT_EQ(menus.infoBoxMenu.openId, 0) << "nothing hovered: the box closes";
}

// ---------------------------------------------------------------------------------------------
// Answers.

TEST_F(Npc, AnswersChangeOnlyTheSlotsTheyNameWhenWhole) {
    struct AnswerCase { const char* name; uint16_t type; std::vector<uint8_t> body; uint32_t slot3; uint32_t money; };
    // A body starts with the number of entries, and an entry is a slot and a four-byte amount;
    // repair and store-out have shorter or longer entries before the fee. The sale takes 2 of 5
    // from slot 3 and adds 16 to the money in slot 32. The repair bytes 0x2C, 0x01 are durability
    // 300 for equipment slot 2. Entries are checked against the body's length before anything is
    // applied.
    const AnswerCase cases[] = {
        {"sale: items lowered, money in", 0x715, Bytes({2, 3, 2, 0, 0, 0, 32, 0x10, 0, 0, 0}), 3, 1016},
        {"n of 0 does nothing", 0x715, Bytes({0}), 5, 1000},
        {"an entry past the body drops it all", 0x715, Bytes({2, 3, 2, 0, 0, 0, 32}), 5, 1000},
        {"slots outside the bag are skipped", 0x729, Bytes({2, 0, 1, 0, 0, 0, 33, 1, 0, 0, 0}), 5, 1000},
        {"store-in lowers", 0x729, Bytes({1, 3, 5, 0, 0, 0}), 0, 1000},
        {"repair: entries of 1 or 3 bytes, then the fee", 0x727, Bytes({4, 0, 2, 0x2C, 0x01, 0, 32, 100, 0, 0, 0}), 5, 900},
        {"store-out: the store copy in, the fee out", 0x72A, Bytes({2, 0, 2, 4, 0, 0, 0, 32, 50, 0, 0, 0}), 5, 950},
    };
    Player().equipment[1] = Slot(kArmour, 1, 3);
    for (const AnswerCase& c : cases) {
        // The bag is rebuilt for each case, so the checks after the loop see only what the last
        // case, store-out, put into it. That case has to stay last.
        Player().bag = {};
        Player().bag[2] = Slot(kGoods, 5);
        SetMoney(1000);
        Player().storage[1] = Slot(kBigStack, 9);
        // The flag must fall for a dropped or empty answer too, or the window would go on waiting.
        menu.requestPending = 1;
        menu.OnPacket(c.type, c.body.data(), uint32_t(c.body.size()));
        EXPECT_EQ(menu.requestPending, 0u) << c.name;
        EXPECT_EQ(Player().bag[2].count, c.slot3) << c.name;
        EXPECT_EQ(GetPlayerMoney(), c.money) << c.name;
    }
    EXPECT_EQ(Player().equipment[1].durability, 300) << "repair set the new durability";
    EXPECT_EQ(Player().bag[0].itemId, kBigStack) << "store-out put the copy into the bag";
    EXPECT_EQ(Player().bag[0].count, 4u);
}

TEST_F(Npc, SecondStoreNeedsAllOfIt) {
    // One full store of 32 slots. The item id fills bytes 0 and 1 of a slot and the count starts
    // at byte 4.
    std::vector<uint8_t> body(32 * ItemSlot::kSize, 0);
    body[0] = kGoods & 0xFF;
    body[1] = kGoods >> 8;
    body[4] = 7;
    // One byte short, so nothing may be stored, not even the complete first slot.
    menu.OnPacket(packet::kSecondStore, body.data(), uint32_t(body.size() - 1));
    EXPECT_EQ(Player().storage[0].itemId, 0);
    menu.OnPacket(packet::kSecondStore, body.data(), uint32_t(body.size()));
    EXPECT_EQ(Player().storage[0].itemId, kGoods);
    EXPECT_EQ(Player().storage[0].count, 7u);
}

// ---------------------------------------------------------------------------------------------
// Actions.

TEST_F(Npc, ActionsOpenTheOtherWindowsThroughTheirGuards) {
    struct ActionCase { const char* name; uint16_t action; std::vector<uint8_t> request; uint8_t current; };
    // The first three send a bare two-byte request and leave no window open. The guild application
    // sends nothing and opens window 26 at once.
    const ActionCase cases[] = {
        {"warehouse deposit", 0xFFF7, Bytes({0x8F, 0x07}), 0},
        {"paid service A", 0xFFF3, Bytes({0x91, 0x07}), 0},
        {"guild directory", 0xFFF4, Bytes({0x7E, 0x07}), 0},
        {"guild application", 0xFFF5, {}, 26},
    };
    for (const ActionCase& c : cases) {
        sent.clear();
        // A request still pending in the target window would hold the new one back, so both flags
        // are cleared for each case.
        menus.warehouseMenu.requestPending = 0;
        menus.npcServiceDialog.requestPending = 0;
        // The actions close the NPC window, so it is opened again before the next id is set.
        if (menus.currentMenu != CNpcMenu::kId) menus.OpenMenu(CNpcMenu::kId);
        menu.dialogId = c.action;
        Frame();
        EXPECT_EQ(sent, c.request.empty() ? std::vector<std::vector<uint8_t>>{} : std::vector<std::vector<uint8_t>>{c.request})
            << c.name;
        EXPECT_EQ(menus.currentMenu, c.current) << c.name;
        EXPECT_EQ(menu.dialogId, 0) << c.name;
        if (c.current == CGuildNameMenu::kId) {
            EXPECT_EQ(menus.guildNameMenu.purpose, 0xF8) << c.name;
        }
        menus.CloseMenu(menus.currentMenu);
    }
    // Left over from the first two cases: the action also tells each window what it is opened for,
    // before any answer arrives.
    EXPECT_EQ(menus.warehouseMenu.mode, 1);
    EXPECT_EQ(menus.npcServiceDialog.service, 0x101);
}

}  // namespace

namespace {

// Each piece painted in its own colour: piece p is 0x0800 + p.
uint16_t PieceColour(int piece) { return uint16_t(0x0800 + piece); }

// Adds three private sheets on which each piece has a colour of its own. The colours start at
// 0x0800, so none of them equals the cleared 0 of the back buffer.
class NpcDrawing : public Npc {
protected:
    void SetUp() override {
        Npc::SetUp();
        for (int s = 0; s < 3; ++s) {
            art[s] = CreateOffscreenSurface(640, 480, 0);
            ASSERT_TRUE(art[s]);
            Fill(art[s].get(), 0);
            SetSurfaceColorKey(art[s].get(), 0);
            menu.sheets[s] = art[s].get();
        }
        for (int p = 0; p < CNpcMenu::kPieceCount; ++p) {
            // The table tells which sheet and rectangle each piece comes from, so the painting
            // follows the same table the window's pieces are described by.
            const ImagePiece& piece = CNpcMenu::PieceTable()[size_t(p)];
            BltFx fx;
            fx.fillColor = PieceColour(p);
            art[piece.sheet]->Blt(&piece.rect, nullptr, nullptr, kBltColorFill, &fx);
        }
        Fill(BackBuffer, 0);
    }
    void TearDown() override {
        // The menu's raw pointers go first and the surfaces after them, so the menu never points
        // at a freed sheet.
        for (auto& s : menu.sheets) s = nullptr;
        for (auto& a : art) a.reset();
        Npc::TearDown();
    }
    // Reads just inside the control's corner, which is enough to tell the piece, since each one is
    // painted in a single colour.
    uint32_t At(uint8_t control, int dx = 1, int dy = 1) {
        const Rect& r = menu.controls[control].rect;
        return Px(BackBuffer, r.left + dx, r.top + dy);
    }
    std::unique_ptr<Surface> art[3];
};

TEST_F(NpcDrawing, ShopShowsTheModeTitleAndMarksExceptInStoreIn) {
    struct TitleCase { const char* name; uint16_t action; uint32_t title; };
    // The mode constant is also the number of its title piece. Store-in has no title of its own,
    // so background piece 0 shows through.
    const TitleCase cases[] = {
        {"buy title", 0xFFFE, PieceColour(CNpcMenu::kBuy)},
        {"sell title", 0xFFFD, PieceColour(CNpcMenu::kSell)},
        {"store-in shows the background", 0xFFFA, PieceColour(0)},
    };
    for (const TitleCase& c : cases) {
        Shop(c.action);
        // Without this a title left by the previous mode could still be read.
        Fill(BackBuffer, 0);
        menu.Draw();
        EXPECT_EQ(At(CNpcMenu::kModeTitle), c.title) << c.name;
        EXPECT_EQ(At(CNpcMenu::kOk), PieceColour(10)) << c.name;
        EXPECT_EQ(At(CNpcMenu::kMoneyIcon), PieceColour(6)) << c.name;
    }
}

TEST_F(NpcDrawing, DialogViewDrawsItsBackgroundAndCloseButton) {
    menu.dialogId = 1;
    Frame();
    menu.Draw();
    // The point lies near the lower left corner of the window, where the dialog background, piece
    // 1, is expected.
    EXPECT_EQ(Px(BackBuffer, menu.rect.left + 2, menu.rect.bottom - 2), PieceColour(1));
    EXPECT_EQ(At(CNpcMenu::kClose), PieceColour(2));
    // The view is set without a frame, because a mouse pass would choose the view again from
    // dialogId.
    menu.view = CNpcMenu::kNoView;
    Fill(BackBuffer, 0);
    menu.Draw();
    EXPECT_EQ(Px(BackBuffer, menu.rect.left + 2, menu.rect.bottom - 2), 0u) << "view 0 draws nothing";
}

}  // namespace
