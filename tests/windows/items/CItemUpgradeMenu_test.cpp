/*
 * Checks the item upgrade menu from opening it on an item to handling the server's result, along
 * with the three option checks used by the inventory. The fixture changes the sample upgrade
 * records before loading them, so that one option type has limits and rates of its own and another
 * has no record. Tests set the mode, item and slot, open the menu, then click controls or deliver
 * a packet. They read back row states, rate, sent bytes, message boxes and the character record.
 */
#include "windows/items/CItemUpgradeMenu.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "data/CTableMgr.h"
#include "net/PacketTypes.h"
#include "platform/ByteWriter.h"
#include "support/MemoryTables.h"
#include "tools/sampledata/SampleTables.h"
#include "windows/WindowsFixture.h"
#include "windows/base/MSGBoxOkCencelText.h"
#include "windows/base/MSGBoxOkText.h"

namespace {

constexpr uint16_t kFixedArmour = 20002;   // a fixed item with six attributes of its own

// Sample equipment of kind k has id k - 1 (ids 1..8 are kinds 2..9).
uint16_t EquipOfKind(uint8_t kind) { return uint16_t(kind - 1); }

// Fills the options from index 0 without gaps as pairs of type and level. Entries not given keep
// the defaults of ItemSlot. There is no bounds check, so callers must not pass more pairs than a
// slot has options.
ItemSlot Item(uint16_t id, std::vector<std::pair<uint8_t, uint8_t>> options = {}) {
    ItemSlot s;
    s.itemId = id;
    s.count = 1;
    for (size_t j = 0; j < options.size(); ++j) {
        s.optionType[j] = options[j].first;
        s.optionLevel[j] = options[j].second;
    }
    return s;
}

class Upgrade : public WindowsFixture {
protected:
    // The records are edited before LoadTables so that the menu sees the changed values. Type 7
    // gets a maximum of 12 and an add rate of 40, unlike the 11 of type 1 and the 50 of type 4, so
    // a mix-up of records shows in the results.
    void SetUp() override {
        WindowsFixture::SetUp();
        tables = MakeSampleTables();
        // Type 7 in class 1 (kind 7): maximum 12, adding at 40, raising at 90, 80, ... by count.
        for (ItemUpgradeRecord& r : tables.itemUpgrades)
            if (r.optionType == 7 && r.upgradeClass == 1) {
                r.maxLevel = 12;
                r.addRate = 40;
            }
        // Type 9 has no record for kind 7's class.
        std::erase_if(tables.itemUpgrades, [](const ItemUpgradeRecord& r) { return r.optionType == 9 && r.upgradeClass == 1; });
        ItemRecord fixed;
        fixed.id = kFixedArmour;
        fixed.kind = 5;
        fixed.attributes = {3, 3, 3, 3, 3, 3};
        tables.items.push_back(fixed);
        ASSERT_TRUE(LoadTables(tables));
    }
    void TearDown() override {
        TableMgr.FreeAll();
        WindowsFixture::TearDown();
    }
    // Sets the fields before Open, which builds the rows from them. The menu keeps the pointer and
    // not a copy, so the slot must live as long as the menu uses it. The defaults mean bag slot 5.
    void OpenOn(ItemSlot* slot, uint32_t mode, uint8_t container = 1, uint8_t itemSlot = 5) {
        menu.mode = mode;
        menu.item = slot;
        menu.container = container;
        menu.itemSlot = itemSlot;
        menu.Open();
    }
    // Looks at every row, not just the four in view, and returns row numbers so that a failed
    // comparison prints them.
    std::set<int> Blocked() const {
        std::set<int> rows;
        for (int r = 0; r < CItemUpgradeMenu::kRowCount; ++r)
            if (menu.rows[size_t(r)].state == CItemUpgradeMenu::kBlocked) rows.insert(r);
        return rows;
    }

    SampleTables tables;
    CItemUpgradeMenu& menu = menus.itemUpgradeMenu;
};

// Row numbers are not option types: type 1 sits in row 0, type 7 in row 7 and type 16 in row 6.
// The blocked set joins what the kind forbids with what the present options forbid. Kind 8 alone
// blocks row 7, as the case with the skipped type shows, so type 2 adds rows 1 and 2 there.
TEST_F(Upgrade, AddingBlocksRowsByKindAndAttributes) {
    struct BlockCase { const char* name; uint8_t kind; std::vector<std::pair<uint8_t, uint8_t>> options; std::set<int> rows; };
    const BlockCase cases[] = {
        {"kind 7 with type 1", 7, {{1, 1}}, {0, 2, 5, 6, 8, 9, 10}},
        {"kind 4 with type 13: row 8 already blocked", 4, {{13, 2}}, {7, 8, 9, 10}},
        {"type 3 blocks rows 0 to 2", 9, {{3, 1}}, {0, 1, 2, 7}},
        {"type 2 blocks rows 1 and 2", 8, {{2, 1}}, {1, 2, 7}},
        {"type 16 blocks its own row 6", 8, {{16, 1}}, {6, 7}},
        {"an option type past 18 is skipped", 8, {{25, 3}}, {7}},
    };
    for (const BlockCase& c : cases) {
        ItemSlot slot = Item(EquipOfKind(c.kind), c.options);
        OpenOn(&slot, CItemUpgradeMenu::kAddOption);
        EXPECT_EQ(Blocked(), c.rows) << c.name;
    }
}

TEST_F(Upgrade, RaisingListsPresentRowsAndItsRates) {
    // Class 1: type 1 rises to 11, type 7 to 12.
    ItemSlot slot = Item(EquipOfKind(7), {{7, 5}, {1, 11}});
    OpenOn(&slot, CItemUpgradeMenu::kRaiseOption);
    // The list runs in row order, not in the order of the item's options: type 7 comes first on
    // the item, yet row 0 is listed first. Unused places hold -1. Row 0 is blocked because type 1
    // is already at its maximum of 11, while type 7 at 5 is below 12.
    EXPECT_EQ(menu.modeTwoRows, (std::array<int32_t, 4>{0, 7, -1, -1}));
    EXPECT_EQ(Blocked(), (std::set<int>{0}));
    EXPECT_EQ(menu.rows[7].state, CItemUpgradeMenu::kPresent);
}

// Raising starts at 90 and falls with the upgrade count, to 60 at count 3 and 5 at count 18.
// Beyond the last rate, or without a record or selection, the result is 100.
TEST_F(Upgrade, RateFollowsTheModeAndTheUpgradeCount) {
    struct RateCase { const char* name; uint32_t mode; uint8_t count; int type; uint32_t rate; };
    const RateCase cases[] = {
        {"adding: the add rate", CItemUpgradeMenu::kAddOption, 0, 4, 50},
        {"adding type 7: its own add rate", CItemUpgradeMenu::kAddOption, 0, 7, 40},
        {"raising at count 0", CItemUpgradeMenu::kRaiseOption, 0, 7, 90},
        {"raising at count 3", CItemUpgradeMenu::kRaiseOption, 3, 7, 60},
        {"raising at count 18, the last rate", CItemUpgradeMenu::kRaiseOption, 18, 7, 5},
        {"raising at count 19: no rate", CItemUpgradeMenu::kRaiseOption, 19, 7, 100},
        {"raising at count 30 keeps 100", CItemUpgradeMenu::kRaiseOption, 30, 7, 100},
        {"no record: the rate stays", CItemUpgradeMenu::kAddOption, 0, 9, 100},
        {"no selection", CItemUpgradeMenu::kAddOption, 0, -1, 100},
    };
    for (const RateCase& c : cases) {
        ItemSlot slot = Item(EquipOfKind(7), {{7, 3}});
        // Index 0 belongs to the item's only option, type 7, so this is the count the raise rate
        // is looked up with.
        slot.upgradeCount[0] = c.count;
        OpenOn(&slot, c.mode);
        menu.SetRate(c.type, GetUpgradeClass(7));
        EXPECT_EQ(menu.rate, c.rate) << c.name;
    }
}

TEST_F(Upgrade, TheModeTwoListKeepsFourRows) {
    ItemSlot slot = Item(kFixedArmour);
    OpenOn(&slot, CItemUpgradeMenu::kRaiseOption);
    int listed = 0;
    // Adds 1 for each place that holds a row, since empty places are negative.
    for (int32_t r : menu.modeTwoRows) listed += r >= 0;
    EXPECT_EQ(listed, 4) << "six attributes, four row controls";
    EXPECT_EQ(menu.modeTwoRows, (std::array<int32_t, 4>{0, 1, 2, 3}));
}

// Goes from selecting a row to the finished request. Confirm only opens the question box, and
// SendUpgrade does the sending. The second call must return false and add no message.
TEST_F(Upgrade, ConfirmedRequestGoesOutOnce) {
    ItemSlot slot = Item(EquipOfKind(7), {{7, 3}});
    OpenOn(&slot, CItemUpgradeMenu::kRaiseOption, 1, 5);
    menu.stoneSlot = 12;
    ASSERT_EQ(menu.modeTwoRows[0], 7);
    // The argument is a place in the visible list, not a row number. Place 0 holds row 7, which
    // the ASSERT above makes sure of, so the rate becomes 90.
    menu.ClickControl(0);
    EXPECT_EQ(menu.rowFlags[0], 1u);
    EXPECT_EQ(menu.rate, 90u);
    menu.ClickControl(CItemUpgradeMenu::kConfirm);
    EXPECT_EQ(menus.msgBoxes->text->kind, 17);
    EXPECT_TRUE(menu.SendUpgrade());
    EXPECT_FALSE(menu.SendUpgrade()) << "one request in flight";
    ASSERT_EQ(sent.size(), 1u);
    // The type 0x06A7 comes first, low byte first. The last three bytes are the stone slot 12,
    // container 1 and item slot 5, as set above.
    EXPECT_EQ(sent[0], (std::vector<uint8_t>{0xA7, 0x06, 0x01, 0x07, 0x0C, 0x01, 0x05}));
}

TEST_F(Upgrade, ConfirmWithoutASelectionAsksNothing) {
    ItemSlot slot = Item(EquipOfKind(7));
    OpenOn(&slot, CItemUpgradeMenu::kAddOption);
    menu.ClickControl(CItemUpgradeMenu::kConfirm);
    EXPECT_EQ(ModalKind, kModalOkText);
    EXPECT_EQ(menus.msgBoxes->okText->kind, 20);
    EXPECT_FALSE(menu.SendUpgrade());
    EXPECT_TRUE(sent.empty());
}

// Type 1 on the item blocks its own row 0, which is the row under control 0 before any scrolling.
// The click must show the notice and leave the row unselected.
TEST_F(Upgrade, BlockedRowsRefuseWithTheirModesNotice) {
    ItemSlot slot = Item(EquipOfKind(7), {{1, 1}});
    OpenOn(&slot, CItemUpgradeMenu::kAddOption);
    menu.ClickControl(0);
    EXPECT_EQ(Notice(), "line 576");
    EXPECT_EQ(menu.rowFlags[0], 0u);
}

// The selection belongs to the row, while rowFlags describes the four places in view. A selected
// row that scrolls out clears its flag and gets it back on return.
TEST_F(Upgrade, ScrollingKeepsTheSelectedRow) {
    ItemSlot slot = Item(EquipOfKind(8));
    OpenOn(&slot, CItemUpgradeMenu::kAddOption);
    menu.ClickControl(1);   // row 1
    ASSERT_TRUE(menu.rows[1].selected);
    // Twenty clicks are more than needed, as the scroll stops at 14 with rows 14 to 17 in view.
    // Fourteen clicks up then lead exactly back to 0, one row per click.
    for (int i = 0; i < 20; ++i) menu.ClickControl(CItemUpgradeMenu::kScrollDown);
    EXPECT_EQ(menu.scroll, 14u);
    EXPECT_EQ(menu.rowFlags, (std::array<uint32_t, 4>{0, 0, 0, 0}));
    for (int i = 0; i < 14; ++i) menu.ClickControl(CItemUpgradeMenu::kScrollUp);
    EXPECT_EQ(menu.scroll, 0u);
    EXPECT_EQ(menu.rowFlags, (std::array<uint32_t, 4>{0, 1, 0, 0}));
    EXPECT_EQ(menu.controls[CItemUpgradeMenu::kThumb].rect.top, CItemUpgradeMenu::ControlRects()[CItemUpgradeMenu::kThumb].top);
}

// The packet names no slot, so the item is written where container and itemSlot point. Those must
// be checked first: valid slots are 1 to 32 in the bag and 1 to 10 on the body, hence the cases
// with 33 and 11.
TEST_F(Upgrade, ResultRewritesOnlyAValidSlot) {
    struct ResultCase { const char* name; uint8_t container, slot; uint8_t answer; size_t length; bool written; };
    const ResultCase cases[] = {
        {"bag slot 5", 1, 5, 1, 25, true},
        {"equipment slot 10", 0, 10, 1, 25, true},
        {"a failure leaves the item", 1, 5, 0, 25, false},
        {"24 bytes are too short", 1, 5, 1, 24, false},
        {"bag slot 33", 1, 33, 1, 25, false},
        {"equipment slot 11", 0, 11, 1, 25, false},
        {"container 2", 2, 5, 1, 25, false},
    };
    for (const ResultCase& c : cases) {
        scene.record = CharacterRecord{};
        menu.container = c.container;
        menu.itemSlot = c.slot;
        ByteWriter out;
        out.U8(c.answer);
        Item(EquipOfKind(5), {{7, 4}}).Write(out);
        // The buffer holds 25 bytes, one for the answer and 24 for the item. The length is passed
        // separately, so the 24-byte case tests the handler's length check while the data itself
        // is complete.
        menu.OnPacket(packet::kItemUpgradeResult, out.Data().data(), uint32_t(c.length));
        // Searches the whole bag and all the equipment, so an item written to a wrong slot also
        // counts as written.
        bool written = false;
        for (const ItemSlot& s : scene.record.bag) written |= s.itemId != 0;
        for (const ItemSlot& s : scene.record.equipment) written |= s.itemId != 0;
        EXPECT_EQ(written, c.written) << c.name;
    }
}

TEST_F(Upgrade, ResultBoxByModeAndOutcome) {
    struct BoxCase { uint32_t mode; uint8_t result; uint8_t kind; };
    // The values are mode, result and expected box kind. Success and failure have different kinds
    // in each mode, so all four outcomes can be told apart.
    const BoxCase cases[] = {{1, 1, 16}, {1, 0, 18}, {2, 1, 15}, {2, 0, 17}};
    for (const BoxCase& c : cases) {
        ItemSlot slot = Item(EquipOfKind(7), {{7, 3}});
        OpenOn(&slot, c.mode);
        menu.result = c.result;
        MouseCaptureId = CItemUpgradeMenu::kId;
        menu.ShowResult();
        EXPECT_EQ(menus.msgBoxes->okText->kind, c.kind) << c.mode << "/" << int(c.result);
        EXPECT_EQ(menu.openId, 0);
        EXPECT_EQ(menu.item, nullptr);
        // The value 0xFF in all five bytes is the cleared request, so nothing from this upgrade is
        // left for the next one.
        EXPECT_EQ(menu.request, (std::array<uint8_t, 5>{0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
        EXPECT_EQ(MouseCaptureId, 0);
        ModalKind = kModalNone;
    }
}

// Compares three checks on the same item: how many options it has, how many of them have an
// upgrade record, and whether none is left to raise. An item without options counts as being at
// its maximum.
TEST_F(Upgrade, DropChecksOfTheInventory) {
    struct CheckCase { const char* name; ItemSlot item; uint8_t options, valid, atMax; };
    // A type past 18 is passed over and the next option still counts. A type without a record ends
    // the valid count instead: with type 9 first, type 7 at level 3 is not reached, which gives 0
    // valid options and reports the maximum. An id without an item record has no upgrade class, so
    // its option is counted but not valid.
    const CheckCase cases[] = {
        {"no options", Item(EquipOfKind(7)), 0, 0, 1},
        {"one option below its maximum", Item(EquipOfKind(7), {{7, 3}}), 1, 1, 0},
        {"type 7 at its maximum 12", Item(EquipOfKind(7), {{7, 12}}), 1, 1, 1},
        {"type 9 has no record: counting stops", Item(EquipOfKind(7), {{9, 2}, {7, 3}}), 2, 0, 1},
        {"four options", Item(EquipOfKind(7), {{7, 3}, {1, 1}, {4, 1}, {5, 1}}), 4, 4, 0},
        {"a type past 18 is skipped", Item(EquipOfKind(7), {{30, 2}, {7, 3}}), 1, 1, 0},
        {"no item record: no class, no record", Item(9999, {{7, 3}}), 1, 0, 1},
    };
    for (const CheckCase& c : cases) {
        EXPECT_EQ(CountItemOptions(&c.item), c.options) << c.name;
        EXPECT_EQ(CountValidItemOptions(&c.item), c.valid) << c.name;
        EXPECT_EQ(ItemOptionsAtMax(&c.item), c.atMax) << c.name;
    }
}

}  // namespace
