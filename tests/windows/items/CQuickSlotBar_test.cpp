/*
 * Checks the quick slot bar: 32 entries on four pages of eight, each naming an item or a skill by
 * a number that counts from 1. Entries are filled by drops, by the server's list or directly by
 * Set, and are then used, moved, cleared or drawn. Changes made by drops, item moves and clean-up
 * are compared with the packets they send, in order, so a test that reuses the list empties it
 * first. BuildEntries gives a fresh, empty bar between cases.
 */
#include "windows/items/CQuickSlotBar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/CImeInput.h"
#include "platform/Input.h"
#include "windows/items/HudFixture.h"

namespace {

class QuickSlots : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        // The inventory's bag controls 10..25 show bag slots 1..16, its equipment controls 1..9
        // equipment slots 1..9, as its own window lays them out.
        CInventoryMenu& inv = menus.inventoryMenu;
        // Drops read the slot number from the control's piece: control 14 gives 14 - 9 = bag slot
        // 5, control 3 gives equipment slot 3.
        for (uint8_t c = 1; c <= 25; ++c) {
            inv.controls[c].kind = 2;
            inv.controls[c].pieceNormal = c <= 9 ? c : uint16_t(c - 9);
        }
    }
    // Writes the entry without sending a packet. Kind 1 is equipment, 2 the bag, 3 a martial skill
    // and 5 a special skill; index counts from 1, so bag index 5 means bag[4].
    void Set(uint8_t n, uint8_t kind, uint8_t index) {
        bar.entries[n].used = 1;
        bar.entries[n].kind = kind;
        bar.entries[n].index = index;
    }
    // One mouse pass with the pointer away from the bar.
    void Pass() { bar.OnMouse(300, 10, 0); }
    // The packet that reports one entry: type 0x742 low byte first, then the entry number and its
    // three fields. A cleared entry has zeros in all three.
    static std::vector<uint8_t> Entry(uint8_t n, uint8_t used, uint8_t kind, uint8_t index) {
        return {0x42, 0x07, n, used, kind, index};
    }

    CQuickSlotBar& bar = menus.quickSlotBar;
};

TEST_F(QuickSlots, ControlsNameTheEntriesOfTheShownPage) {
    struct Case { const char* name; uint8_t page, control, entry; };
    // Slots are the even controls 2 to 16, so the entry is page * 8 + (control - 2) / 2. Page 1,
    // control 4 gives 8 + 1 = 9; page 3, control 16 gives 24 + 7 = 31.
    const Case cases[] = {
        {"page 0, first slot", 0, 2, 0},      {"page 1, control 4 is entry 9", 1, 4, 9},
        {"page 3, last slot", 3, 16, 31},     {"a label control is none", 1, 3, CQuickSlotBar::kNone},
        {"the hide button is none", 0, 0, CQuickSlotBar::kNone},
        {"past the slots is none", 0, 18, CQuickSlotBar::kNone},
    };
    for (const Case& c : cases) {
        bar.page = c.page;
        EXPECT_EQ(bar.EntryFromControl(c.control), c.entry) << c.name;
    }
    ASSERT_EQ(bar.entries.size(), 32u);
    EXPECT_EQ(bar.GetPage(9), 1);
    EXPECT_EQ(bar.GetSlotInPage(9), 1);
    EXPECT_EQ(bar.GetUsed(200), 0u) << "an entry past the list reads as empty";
}

TEST_F(QuickSlots, DropsSetEntriesAndSendThem) {
    struct Case {
        const char* name;
        uint8_t window, control;
        std::vector<std::vector<uint8_t>> packets;
    };
    // Skill slot 13 counts from 0, hence the index 14 expected for the special skill.
    Learn(13, kSpecial15);
    const Case cases[] = {
        {"bag slot 5 on entry 9", CInventoryMenu::kId, 14, {Entry(9, 1, 2, 5)}},
        {"an equipped item", CInventoryMenu::kId, 3, {Entry(9, 1, 1, 3)}},
        {"a martial skill of row 2", CMoogongMenu::kId, 5, {Entry(9, 1, 3, 2)}},
        {"a special skill names its slot + 1", CMoogongExMenu::kId, 3, {Entry(9, 1, 5, 14)}},
        {"a drag from elsewhere changes nothing", CStatusMenu::kId, 3, {}},
        {"a special drag from a control past the rows", CMoogongExMenu::kId, 10, {}},
        {"a martial-skill control with no slot", CMoogongMenu::kId, 0, {}},
    };
    for (const Case& c : cases) {
        // Empties the bar first; an item left from an earlier case would count as a move and send
        // a second packet.
        bar.BuildEntries();
        sent.clear();
        bar.page = 1;
        Drop(c.window, c.control, bar, 4);
        EXPECT_EQ(sent, c.packets) << c.name;
        // The drag ends even when the drop was refused, so the pointer is not left carrying
        // something.
        EXPECT_EQ(menus.dragActive, 0u) << c.name;
    }
}

TEST_F(QuickSlots, TheSameItemMovesAndBarEntriesSwap) {
    Set(0, 2, 5);
    // Control 6 on page 0 is entry (6 - 2) / 2 = 2. The item already sits in entry 0, so it moves
    // instead of appearing twice.
    Drop(CInventoryMenu::kId, 14, bar, 6);
    EXPECT_EQ(sent, (std::vector<std::vector<uint8_t>>{Entry(0, 0, 0, 0), Entry(2, 1, 2, 5)}))
        << "the first slot is cleared, then the new one set";

    sent.clear();
    Set(5, 3, 1);
    Drop(CQuickSlotBar::kId, 6, bar, 12);   // entry 2 onto entry 5
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], Entry(2, 1, 3, 1)) << "the source first";
    EXPECT_EQ(sent[1], Entry(5, 1, 2, 5)) << "then the target";
}

TEST_F(QuickSlots, TheServersListIsTakenWholeOrNotAtAll) {
    struct Case { const char* name; std::vector<uint8_t> list; bool taken; uint8_t entry, used, kind, index; };
    // A list is a count byte followed by four bytes per record: entry number, used, kind, index.
    // In the refused case a count of 2 needs 1 + 8 = 9 bytes and only 7 are there. A bad entry
    // number drops just its own record; a short list drops everything.
    const Case cases[] = {
        {"one record", {1, 7, 1, 2, 9}, true, 7, 1, 2, 9},
        {"a record numbered 32 is skipped", {2, 32, 1, 2, 9, 3, 1, 3, 4}, true, 3, 1, 3, 4},
        {"no records keep what was there", {0}, true, 0, 1, 1, 1},
        {"a list longer than the body is refused", {2, 7, 1, 2, 9, 8, 1}, false, 7, 0, 0, 0},
        {"no count at all", {}, false, 0, 1, 1, 1},
    };
    for (const Case& c : cases) {
        bar.BuildEntries();
        // Entry 0 is set beforehand so that a refused or empty list can be seen to leave it alone.
        Set(0, 1, 1);
        // The list begins at byte 17, behind filler, so the reader has to honour the offset. The
        // offset moves to the end of the list on success and stays put on refusal.
        std::vector<uint8_t> body(17 + c.list.size(), 0xAA);
        for (size_t i = 0; i < c.list.size(); ++i) body[17 + i] = c.list[i];
        uint32_t offset = 17;
        EXPECT_EQ(bar.LoadEntriesFromPacket(body.data(), uint32_t(body.size()), &offset), c.taken) << c.name;
        EXPECT_EQ(offset, c.taken ? uint32_t(body.size()) : 17u) << c.name;
        EXPECT_EQ(bar.GetUsed(c.entry), c.used) << c.name;
        EXPECT_EQ(bar.GetKind(c.entry), c.kind) << c.name;
        EXPECT_EQ(bar.GetIndex(c.entry), c.index) << c.name;
        if (!c.taken) {
            EXPECT_EQ(bar.GetKind(0), 1) << c.name << ": nothing of it applied";
        }
    }
    // Unsigned 4 - 100 wraps to a huge count of remaining bytes, so a check by subtraction alone
    // would let this through.
    uint32_t past = 100;
    std::vector<uint8_t> small(4);
    EXPECT_FALSE(bar.LoadEntriesFromPacket(small.data(), 4, &past)) << "an offset past the body";
}

TEST_F(QuickSlots, EntriesWhoseTargetIsGoneAreClearedAtTheNextPass) {
    // A stack with count 0 counts as gone, although the slot still names the potion.
    record().bag[4] = Item(kPotion, 0);       // used up
    record().bag[5] = Item(kPotion, 3);
    record().equipment[6] = Item(kSword, 0);
    Learn(2, kWeapon7);
    Set(0, 2, 5);
    Set(1, 2, 6);
    Set(2, 1, 7);
    Set(3, 3, 3);   // slot 2 holds a skill
    Set(4, 3, 4);   // slot 3 is empty
    Set(5, 2, 40);  // outside the bag: left alone
    Pass();
    // Only the three entries with a missing target are reported, in entry order.
    EXPECT_EQ(sent, (std::vector<std::vector<uint8_t>>{Entry(0, 0, 0, 0), Entry(2, 0, 0, 0), Entry(4, 0, 0, 0)}));
    EXPECT_EQ(bar.GetUsed(1), 1u);
    EXPECT_EQ(bar.GetUsed(3), 1u);
    EXPECT_EQ(bar.GetUsed(5), 1u);
}

TEST_F(QuickSlots, ItemEntriesFollowTheServersMoves) {
    std::array<ItemSlot, 32> oldBag{}, newBag{};
    ItemSlot potion = Item(kPotion, 3);
    potion.optionType[0] = 2;
    oldBag[4] = potion;
    newBag[10] = potion;
    newBag[10].count = 1;   // the count does not make it another item
    Set(0, 2, 5);
    // Bag slot 1 is empty before and after, so the search finds slot 1 itself and sends nothing.
    Set(1, 2, 1);           // its first match is its own slot: it stays
    bar.FollowBagMoves(newBag.data(), 32, oldBag.data(), 32);
    EXPECT_EQ(bar.GetIndex(0), 11) << "bag slot 5 moved to 11";
    EXPECT_EQ(sent, (std::vector<std::vector<uint8_t>>{Entry(0, 1, 2, 11)}));

    // Equipping: the worn sword goes to bag slot 3, the bag's ring is worn in slot 9.
    sent.clear();
    bar.BuildEntries();
    // The record still holds the state before the swap, while the two arrays passed below hold the
    // state after it. The bar needs both to tell where an item went.
    record().equipment[6] = Item(kSword);
    record().bag[7] = Item(kRing);
    std::array<ItemSlot, 10> newEquipment{};
    newEquipment[8] = Item(kRing);
    std::array<ItemSlot, 32> bagAfter{};
    bagAfter[2] = Item(kSword);
    Set(0, 1, 7);
    Set(1, 2, 8);
    Set(2, 3, 1);
    bar.FollowEquipSwap(newEquipment.data(), 10, bagAfter.data(), 32);
    // Both kind and index change: equipment 7 becomes bag 3, and bag 8 becomes equipment 9.
    EXPECT_EQ(sent, (std::vector<std::vector<uint8_t>>{Entry(0, 1, 2, 3), Entry(1, 1, 1, 9)}));
    EXPECT_EQ(bar.GetKind(2), 3) << "skill entries are not touched";
}

TEST_F(QuickSlots, UsingEntries) {
    Learn(0, kWeapon7);
    Learn(1, kStance9);
    Learn(13, kSpecial20);
    Learn(14, kSpecial12);
    Learn(15, kSpecial5);
    record().bag[0] = Item(kPotion, 5);
    struct Case {
        const char* name;
        uint8_t kind, index, menu;
        uint8_t attack, stance;
        std::vector<std::vector<uint8_t>> packets;
    };
    // The chosen skill is recorded by its number counted from 1, the same number the 0x726 packet
    // carries. What the skill is, not the kind of entry, decides between the attack and the stance
    // slot.
    const Case cases[] = {
        {"a weapon skill goes to the attack slot", 3, 1, 0, 1, 0, {{0x26, 0x07, 1}}},
        {"a stance skill to the stance slot", 3, 2, 0, 0, 2, {{0x26, 0x07, 2}}},
        {"a special attack to the attack slot", 5, 14, 0, 14, 0, {{0x26, 0x07, 14}}},
        {"a special stance to the stance slot", 5, 15, 0, 0, 15, {{0x26, 0x07, 15}}},
        {"a special of type 5 does nothing", 5, 16, 0, 0, 0, {}},
        {"an empty skill slot does nothing", 3, 5, 0, 0, 0, {}},
        {"a skill index past the slots", 3, 40, 0, 0, 0, {}},
        {"nothing while the NPC window is current", 3, 1, 15, 0, 0, {}},
        {"nothing while trading", 3, 1, 20, 0, 0, {}},
    };
    for (const Case& c : cases) {
        // Both slots are zeroed so that a case expecting 0 does not see the choice of the one
        // before.
        record().activeMoogongSlot = record().stanceMoogongSlot = 0;
        sent.clear();
        bar.BuildEntries();
        Set(3, c.kind, c.index);
        menus.currentMenu = c.menu;
        bar.UseEntry(3);
        EXPECT_EQ(record().activeMoogongSlot, c.attack) << c.name;
        EXPECT_EQ(record().stanceMoogongSlot, c.stance) << c.name;
        EXPECT_EQ(sent, c.packets) << c.name;
    }
    menus.currentMenu = 0;
    sent.clear();
    // Entry 200 lies past the 32 entries, and entry 4 is empty since the last BuildEntries.
    bar.UseEntry(200);
    bar.UseEntry(4);
    EXPECT_TRUE(sent.empty()) << "beyond the array and an empty entry";
    Set(4, 2, 1);
    bar.UseEntry(4);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(SentType(0), 0x722) << "a potion is used";
    EXPECT_EQ(sent[0][2], 1);
}

TEST_F(QuickSlots, AScrollAsksBeforeItIsUsed) {
    record().bag[2] = Item(kScroll, 2);
    Set(0, 2, 3);
    bar.UseEntry(0);
    EXPECT_EQ(ModalKind, kModalText) << "the OK/Cancel box of kind 15";
    EXPECT_TRUE(sent.empty()) << "nothing is used before the answer";
}

TEST_F(QuickSlots, FunctionKeysTurnPagesUnlessTyping) {
    bar.OnKeyDown(platform::input::VK_F3);
    EXPECT_EQ(bar.page, 2);
    // Control 1 shows the page, but its piece does not follow from the page number in one run:
    // page 2 has piece 2 and page 0 has piece 4.
    EXPECT_EQ(bar.GetPieceNormal(1), 2);
    bar.OnKeyDown(platform::input::VK_F1);
    EXPECT_EQ(bar.page, 0);
    EXPECT_EQ(bar.GetPieceNormal(1), 4) << "page 0 shows piece 4";
    bar.OnKeyDown(platform::input::VK_F5);
    EXPECT_EQ(bar.page, 0) << "F5 is no page";
    ImeInput.SetActive(true, 10, nullptr);
    bar.OnKeyDown(platform::input::VK_F2);
    EXPECT_EQ(bar.page, 0) << "a text field has the keyboard";
}

TEST_F(QuickSlots, ItemEntriesShowTheirCount) {
    PaintSheets(bar, CQuickSlotBar::PieceTable(), 2);
    record().bag[1] = Item(kPotion, 7);
    record().equipment[6] = Item(kSword);
    Set(0, 2, 2);
    Set(1, 1, 7);
    Fill(BackBuffer, 0);
    bar.Draw();
    // The label of a slot is the odd control after it, so entries 0, 1 and 2 have labels 3, 5 and
    // 7.
    const Rect label0 = bar.controls[3].rect, label1 = bar.controls[5].rect;
    // The digit pieces run from 1 to 9 starting at piece 8, with 0 last at piece 17. Digit 7 is
    // therefore 8 + 6 = 14.
    const Rect& seven = CQuickSlotBar::PieceTable()[8 + 6].rect;
    const Rect& zero = CQuickSlotBar::PieceTable()[17].rect;
    EXPECT_EQ(Px(BackBuffer, label0.left, label0.top), PieceColour(14)) << "the digit 7 of the stack";
    EXPECT_EQ(Px(BackBuffer, label0.left + (seven.right - seven.left), label0.top), PieceColour(0)) << "one digit only";
    EXPECT_EQ(Px(BackBuffer, label1.left, label1.top), PieceColour(17)) << "an equipped item shows 0";
    EXPECT_EQ(Px(BackBuffer, label1.left + (zero.right - zero.left) - 1, label1.top), PieceColour(17));
    EXPECT_EQ(Px(BackBuffer, bar.controls[7].rect.left, bar.controls[7].rect.top), PieceColour(0))
        << "an empty entry shows the background";
}

TEST_F(QuickSlots, HidingStopsNothingButTheWindow) {
    Set(0, 3, 1);
    bar.ClickControl(0);
    EXPECT_EQ(bar.openId, 0);
    // Closing the window keeps the entries.
    EXPECT_EQ(bar.GetKind(0), 3);
}

}  // namespace
