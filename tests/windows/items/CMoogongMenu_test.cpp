/*
 * Checks the two skill windows against one shared player record: the list with slots 0 to 12 and
 * the special list that starts at slot 13. Tests put skills into the record with Learn, run a
 * mouse pass so the window takes them in, and then read rows, drags, sent packets or pixels. The
 * record names an active skill by its slot plus one, with 0 for none, which is why slot 13 appears
 * as 14 in the expected values.
 */
#include "windows/items/CMoogongMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "windows/items/CMoogongExMenu.h"
#include "windows/items/HudFixture.h"

namespace {

class Skills : public HudFixture {
protected:
    void Pass(CUIWindow& w) { w.OnMouse(0, 479, 0); }   // a mouse pass away from the window

    CMoogongMenu& menu = menus.moogongMenu;
    CMoogongExMenu& ex = menus.moogongExMenu;
};

TEST_F(Skills, RowsStayAtTheirSlots) {
    Learn(0, kWeapon7);
    Learn(5, kStance9);
    Pass(menu);
    std::vector<uint16_t> shown;
    // Row r has its first control at 3 + 2r, and that control's value is the slot plus one. Row 5
    // is control 13 with value 6, which leads back to slot 5.
    for (uint8_t row = 0; row < 8; ++row) shown.push_back(menu.SlotMoogongId(uint8_t(menu.GetSlotValue(uint8_t(3 + 2 * row)) - 1)));
    EXPECT_EQ(shown, (std::vector<uint16_t>{kWeapon7, 0, 0, 0, 0, kStance9, 0, 0}));
    // Control 5 belongs to row 1, which was left empty between the two learned slots.
    menu.OnControlDown(5);
    EXPECT_EQ(menus.dragActive, 0u) << "an empty row cannot be dragged";
    menu.OnControlDown(13);
    EXPECT_EQ(menus.dragActive, 1u);
    EXPECT_EQ(menus.dragSourceControl, 13);
    EXPECT_EQ(menu.SlotMoogongId(13), 0) << "outside the list";
}

TEST_F(Skills, ScrollingStopsAtTheLastSlotAndCloseReturnsToTheTop) {
    menus.OpenMenu(CMoogongMenu::kId);
    // 13 slots less 8 visible rows leave 5 as the largest offset, so these five clicks reach the
    // end exactly.
    for (int i = 0; i < 5; ++i) menu.ClickControl(CMoogongMenu::kScrollDown);
    EXPECT_EQ(menu.scrollOffset, 5);
    EXPECT_EQ(menu.GetSlotValue(3), 6) << "the top row shows slot 5";
    // Control 18 is the second control of row 7 and carries the same slot value as the row's
    // first.
    EXPECT_EQ(menu.GetSlotValue(18), 13) << "the last row slot 12";
    EXPECT_EQ(menu.controls[CMoogongMenu::kThumb].rect.bottom, 291) << "the thumb at the end of its track";
    menu.ClickControl(CMoogongMenu::kScrollDown);
    EXPECT_EQ(menu.scrollOffset, 5) << "a sixth click does nothing";
    menu.ClickControl(CMoogongMenu::kScrollUp);
    EXPECT_EQ(menu.GetSlotValue(3), 5);
    menus.CloseMenu(CMoogongMenu::kId);
    menus.OpenMenu(CMoogongMenu::kId);
    EXPECT_EQ(menu.GetSlotValue(3), 1) << "slot 0 at the top again";
    EXPECT_EQ(menu.controls[CMoogongMenu::kThumb].rect.top, 57);
    menu.ClickControl(CMoogongMenu::kScrollUp);
    EXPECT_EQ(menu.scrollOffset, 0);
}

TEST_F(Skills, RowsTakeDropsFromThePanelAndTheBar) {
    struct Case {
        const char* name;
        uint8_t window, control;
        bool blocked;
        uint8_t attack, stance, stanceType;
        std::vector<std::vector<uint8_t>> packets;
    };
    // Control 2 of the panel is the stance slot and control 1 the attack slot; the last packet
    // byte tells them apart as 1 and 0. Taking the stance off must also clear the player's running
    // stance, 9 to 0.
    const Case cases[] = {
        {"the stance slot leaves", CActiveMoogongPanel::kId, 2, false, 14, 0, 0, {{0x36, 0x07, 1}}},
        {"the attack slot leaves", CActiveMoogongPanel::kId, 1, false, 0, 2, 9, {{0x36, 0x07, 0}}},
        {"a blocked switch keeps it", CActiveMoogongPanel::kId, 1, true, 14, 2, 9, {}},
        {"a bar entry is cleared", CQuickSlotBar::kId, 2, false, 14, 2, 9, {{0x42, 0x07, 0, 0, 0, 0}}},
        {"anything else only ends the drag", CStatusMenu::kId, 2, false, 14, 2, 9, {}},
    };
    Learn(1, kStance9);
    Learn(13, kSpecial15);
    // Both windows must treat the drop alike, so the whole table runs once against each.
    for (CUIWindow* target : {static_cast<CUIWindow*>(&menu), static_cast<CUIWindow*>(&ex)})
        for (const Case& c : cases) {
            // The state is rebuilt for each case because a successful drop clears part of it. 14
            // stands for slot 13 and 2 for slot 1, the two slots learned above.
            record().activeMoogongSlot = 14;
            record().stanceMoogongSlot = 2;
            player().stance = 9;
            // Action 3 is what makes the switch refuse; with action 1 it goes through.
            player().action = c.blocked ? 3 : 1;
            menus.quickSlotBar.entries[0].used = 1;
            menus.quickSlotBar.entries[0].kind = 3;
            menus.quickSlotBar.entries[0].index = 2;
            sent.clear();
            Drop(c.window, c.control, *target, 5);
            EXPECT_EQ(record().activeMoogongSlot, c.attack) << c.name;
            EXPECT_EQ(record().stanceMoogongSlot, c.stance) << c.name;
            EXPECT_EQ(player().stance, c.stanceType) << c.name;
            EXPECT_EQ(sent, c.packets) << c.name;
            EXPECT_EQ(menus.dragActive, c.blocked ? 1u : 0u) << c.name << ": a blocked drop waits for the release";
        }
}

TEST_F(Skills, DoubleClicksMakeASkillActive) {
    struct Case { const char* name; bool special; int slot; uint16_t skill; uint8_t attack, stance; uint32_t drag; };
    const Case cases[] = {
        {"type 9 goes to the stance slot", false, 0, kStance9, 0, 1, 0},
        {"type 8 too", false, 0, kStance8, 0, 1, 0},
        {"type 7 to the attack slot", false, 0, kWeapon7, 1, 0, 0},
        {"a special of type 20 to the attack slot", true, 13, kSpecial20, 14, 0, 0},
        {"a special of type 12 to the stance slot", true, 13, kSpecial12, 0, 14, 0},
        {"a special of type 5 waits for the release", true, 13, kSpecial5, 0, 0, 1},
        {"a skill without a record does nothing", false, 0, 200, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The record is emptied first, so the skill of this case is the only one known and a slot
        // set by the case before cannot pass for a result.
        record().moogong = {};
        record().activeMoogongSlot = record().stanceMoogongSlot = 0;
        Learn(c.slot, c.skill);
        // The casts give both branches the common base type, which the conditional needs to yield
        // a reference.
        CUIWindow& w = c.special ? static_cast<CUIWindow&>(ex) : static_cast<CUIWindow&>(menu);
        Pass(w);
        // Control 3 is the first row in both windows: slot 0 in the main list, stored as 1, and
        // slot 13 in the special list, stored as 14.
        w.OnControlDoubleClick(3);
        EXPECT_EQ(record().activeMoogongSlot, c.attack) << c.name;
        EXPECT_EQ(record().stanceMoogongSlot, c.stance) << c.name;
        EXPECT_EQ(menus.dragActive, c.drag) << c.name;
        // The type 5 case leaves a drag running, which would otherwise be counted in the next
        // case.
        menus.CancelDrag();
    }
}

TEST_F(Skills, SpecialRowsAndTabs) {
    Learn(15, kSpecial12);
    Pass(ex);
    EXPECT_EQ(ex.SlotMoogongId(2), kSpecial12) << "slot 15 in the third row";
    EXPECT_EQ(ex.SlotMoogongId(0), 0);
    ex.OnControlDown(3);
    EXPECT_EQ(menus.dragActive, 0u) << "an empty row cannot be dragged";
    menus.OpenMenu(CMoogongMenu::kId);
    // Control 2 here and control 1 in the special window are the tabs; each closes its own window
    // and opens the other.
    menu.ClickControl(2);
    EXPECT_EQ(menus.currentMenu, CMoogongExMenu::kId);
    EXPECT_EQ(menu.openId, 0);
    EXPECT_EQ(ex.openId, CMoogongExMenu::kId);
    ex.ClickControl(1);
    EXPECT_EQ(menus.currentMenu, CMoogongMenu::kId);
    EXPECT_EQ(ex.openId, 0);
}

TEST_F(Skills, SpecialPlates) {
    struct Case { uint16_t id; uint8_t piece; };
    // 0xFF means no plate, as for 72 and 118 just outside the range. The pieces do not simply
    // follow the ids: 73 and 87 are both the id less 64, but 88, 89 and 90 step by ten through 33,
    // 43 and 53.
    const Case cases[] = {{73, 9},  {87, 23}, {88, 33}, {89, 43},  {90, 53},  {91, 24},  {94, 34},  {97, 44},
                          {100, 27}, {103, 37}, {106, 47}, {109, 30}, {112, 40}, {115, 50}, {117, 52}, {118, 0xFF},
                          {72, 0xFF}, {0, 0xFF}};
    for (const Case& c : cases) EXPECT_EQ(MoogongIconIndex(c.id), c.piece) << c.id;
}

TEST_F(Skills, RowsDrawIconsAndPlates) {
    PaintSheets(menu, CMoogongMenu::PieceTable(), 3);
    PaintSheets(ex, CMoogongExMenu::PieceTable(), 3);
    Learn(0, 5);     // a plate of this window: piece 17
    Learn(1, 80);    // no record: no plate
    Pass(menu);
    Fill(BackBuffer, 0);
    menu.Draw();
    const Rect name0 = menu.controls[4].rect, name1 = menu.controls[6].rect;
    EXPECT_EQ(Px(BackBuffer, name0.left, name0.top), PieceColour(17));
    EXPECT_EQ(Px(BackBuffer, name1.left, name1.top), PieceColour(0)) << "the background only";
    // Id 100 has plate 27 in the table of the test above, and slot 13 is the special window's
    // first row.
    Learn(13, 100);
    Pass(ex);
    // Cleared again so that pixels of the main window cannot answer for the special one.
    Fill(BackBuffer, 0);
    ex.Draw();
    const Rect plate = ex.controls[4].rect;
    EXPECT_EQ(Px(BackBuffer, plate.left, plate.top), PieceColour(27));
}

}  // namespace
