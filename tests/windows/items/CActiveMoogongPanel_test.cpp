/*
 * Drives the active-skill panel through the fixture's menus and checks what it leaves in the
 * player, the character record, the drag state and the packets gathered in sent. Skills are first
 * learned into indexed slots, then dropped, dragged or removed; the record stores an index plus
 * one, so 0 means an empty slot. Toggle pieces and wear marks are read after a mouse pass, which
 * the gauge panel receives instead once this panel is hidden. The last tests check the experience
 * arithmetic and then the bars drawn from it.
 */
#include "windows/items/CActiveMoogongPanel.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "windows/items/HudFixture.h"

namespace {

class Panel : public HudFixture {
protected:
    // Slot values of the windows' rows, as their Create lays them out.
    static constexpr uint8_t kRowOf[] = {3, 5, 7, 9};

    CActiveMoogongPanel& panel = menus.activeMoogongPanel;
};

// Control 1 is the attack slot and control 2 the stance slot. An accepted drop stores the learned
// index plus one and sends the same number as the third packet byte: row 0 of the special window
// is index 13, so 14 is stored and sent. A refused drop leaves both slots at 0 and sends nothing.
TEST_F(Panel, DropsFollowTheRulesOfEachSlot) {
    struct Case {
        const char* name;
        uint8_t window, row, control;
        uint32_t action;
        // The stance slot and the resulting stance are expected separately, because a type 8 skill
        // fills the slot with 3 yet leaves the player's stance at 0.
        uint8_t attack, stance, stanceType;
        std::vector<std::vector<uint8_t>> packets;
    };
    // Ordinary slots 0..2: types 7, 9, 8; special slots 13..15: types 15, 12, 20.
    const Case cases[] = {
        {"type 9 on the stance slot: stance 9", CMoogongMenu::kId, 1, 2, 1, 0, 2, 9, {{0x26, 0x07, 2}}},
        {"type 8 on the stance slot: stance 0", CMoogongMenu::kId, 2, 2, 1, 0, 3, 0, {{0x26, 0x07, 3}}},
        {"type 9 on the attack slot is refused", CMoogongMenu::kId, 1, 1, 1, 0, 0, 0, {}},
        {"type 7 on the attack slot", CMoogongMenu::kId, 0, 1, 1, 1, 0, 0, {{0x26, 0x07, 1}}},
        {"type 7 on the stance slot is refused", CMoogongMenu::kId, 0, 2, 1, 0, 0, 0, {}},
        {"a special 15 on the stance slot is refused", CMoogongExMenu::kId, 0, 2, 1, 0, 0, 0, {}},
        {"a special 15 on the attack slot", CMoogongExMenu::kId, 0, 1, 1, 14, 0, 0, {{0x26, 0x07, 14}}},
        {"a special 15 refused while attacking", CMoogongExMenu::kId, 0, 1, 3, 0, 0, 0, {}},
        {"a special 12 on the stance slot", CMoogongExMenu::kId, 1, 2, 1, 0, 15, 12, {{0x26, 0x07, 15}}},
        {"a special 20 on the stance slot is refused", CMoogongExMenu::kId, 2, 2, 1, 0, 0, 0, {}},
        {"no stance in action 13", CMoogongMenu::kId, 1, 2, 13, 0, 0, 0, {}},
        {"a drag from the bar is ignored", CQuickSlotBar::kId, 0, 1, 1, 0, 0, 0, {}},
    };
    Learn(0, kWeapon7);
    Learn(1, kStance9);
    Learn(2, kStance8);
    Learn(13, kSpecial15);
    Learn(14, kSpecial12);
    Learn(15, kSpecial20);
    for (const Case& c : cases) {
        // Each case needs empty slots, or a refused drop would show the number left by the case
        // before it.
        record().activeMoogongSlot = record().stanceMoogongSlot = 0;
        player().stance = 0;
        player().action = c.action;
        sent.clear();
        Drop(c.window, kRowOf[c.row], panel, c.control);
        EXPECT_EQ(record().activeMoogongSlot, c.attack) << c.name;
        EXPECT_EQ(record().stanceMoogongSlot, c.stance) << c.name;
        EXPECT_EQ(player().stance, c.stanceType) << c.name;
        EXPECT_EQ(sent, c.packets) << c.name;
        EXPECT_EQ(menus.dragActive, 0u) << c.name << ": every drop ends the drag";
    }
}

TEST_F(Panel, ASkillWithoutARecordIsRefused) {
    Learn(0, 200);   // no such skill in the table
    Drop(CMoogongMenu::kId, 3, panel, 1);
    EXPECT_EQ(record().activeMoogongSlot, 0);
    EXPECT_TRUE(sent.empty());
}

// A block takes a special attack in the active slot plus one sign of being busy: action 3 or 16,
// an animation frame above 0, a shown frame number, or a target while in action 2. A target of -1
// means none, and target 7 does not block in action 4.
TEST_F(Panel, TheSwitchIsBlockedWhileASpecialAttackIsBusy) {
    struct Case { const char* name; uint16_t skill; uint32_t action; float frame; uint8_t shown; int32_t target; uint32_t blocked; };
    const Case cases[] = {
        {"an idle special attack", kSpecial15, 1, 0, 0, -1, 0},
        {"its animation under way", kSpecial15, 1, 1.0f, 0, -1, 1},
        {"a frame number shown", kSpecial15, 1, 0, 1, -1, 1},
        {"attacking", kSpecial20, 3, 0, 0, -1, 1},
        {"in action 16", kSpecial15, 16, 0, 0, -1, 1},
        {"a pending target while walking", kSpecial15, 2, 0, 0, 7, 1},
        {"a pending target in action 4", kSpecial15, 4, 0, 0, 7, 0},
        {"an ordinary skill attacking", kWeapon7, 3, 1.0f, 1, 7, 0},
        {"a skill the table lacks", 200, 3, 1.0f, 1, 7, 0},
    };
    for (const Case& c : cases) {
        // The ordinary skill goes into the special index 13 as well, so its result turns on the
        // skill's type and not on where it was learned.
        Learn(13, c.skill);
        record().activeMoogongSlot = 14;
        player().action = c.action;
        player().animFrame = c.frame;
        player().shownFrame = c.shown;
        player().targetId = c.target;
        EXPECT_EQ(IsMoogongSwitchBlocked(), c.blocked) << c.name;
    }
    record().activeMoogongSlot = 0;
    EXPECT_EQ(IsMoogongSwitchBlocked(), 0u) << "an empty slot";
}

// The busy check guards the attack slot alone. With index 13 active in action 3, control 1 can be
// neither dragged nor double-clicked away, while the stance in control 2 can still be.
TEST_F(Panel, DragsAndDoubleClicksOfTheActiveSlots) {
    Learn(13, kSpecial15);
    Learn(1, kStance9);
    record().activeMoogongSlot = 14;
    record().stanceMoogongSlot = 2;
    player().stance = 9;
    player().action = 3;   // busy with the special attack
    panel.OnControlDown(1);
    EXPECT_EQ(menus.dragActive, 0u) << "the busy attack skill cannot be dragged off";
    panel.OnControlDown(2);
    EXPECT_EQ(menus.dragActive, 1u) << "the stance slot still can";
    EXPECT_EQ(menus.dragSourceWindow, CActiveMoogongPanel::kId);
    // The drag begun by the press is still active here, so the double click must cancel it as well
    // as empty the slot, clear the stance and send the removal.
    panel.OnControlDoubleClick(2);
    EXPECT_EQ(menus.dragActive, 0u);
    EXPECT_EQ(record().stanceMoogongSlot, 0);
    EXPECT_EQ(player().stance, 0u);
    EXPECT_EQ(sent, (std::vector<std::vector<uint8_t>>{{0x36, 0x07, 1}}));
    sent.clear();
    panel.OnControlDoubleClick(1);
    EXPECT_EQ(record().activeMoogongSlot, 14) << "blocked: nothing happens";
    EXPECT_TRUE(sent.empty());
}

TEST_F(Panel, TogglesAndHiding) {
    player().action = 1;
    panel.ClickControl(4);
    EXPECT_EQ(player().runFlag, 1);
    panel.OnMouse(0, 0, 0);
    EXPECT_EQ(panel.GetPieceNormal(4), 6) << "running on";
    EXPECT_EQ(panel.GetPieceNormal(3), 3) << "combat off";
    panel.ClickControl(3);
    EXPECT_EQ(player().combatMode, 1);
    panel.OnMouse(0, 0, 0);
    EXPECT_EQ(panel.GetPieceNormal(3), 9);
    EXPECT_EQ(panel.GetPiecePressed(3), 11);
    panel.ClickControl(0);
    EXPECT_EQ(panel.openId, 0);
    EXPECT_EQ(menus.gaugePanel.openId, CGaugePanel::kId);
}

// The warning comes when durability first falls below the limit, not on each pass. With a maximum
// of 100 the limit is 20: 19 warns, a second pass at 19 is silent, 20 re-arms the warning and 3
// gives it again.
TEST_F(Panel, AWornWeaponWarnsOnceAndRearmsWhenRepaired) {
    record().equipment[6] = Item(kSword, 1, 19);   // below a fifth of 100
    panel.OnMouse(0, 0, 0);
    EXPECT_EQ(Notice(), "line 222");
    EXPECT_EQ(panel.GetControlKind(14), 0) << "the mark shows";
    EXPECT_EQ(panel.GetPieceNormal(14), 34);
    EXPECT_EQ(panel.GetControlKind(11), CActiveMoogongPanel::kHiddenKind) << "an empty slot has no mark";
    // The text is emptied by hand because a repeated warning would read the same as the old one.
    scene.notices.timedLine[0].text[0] = 0;
    panel.OnMouse(0, 0, 0);
    EXPECT_EQ(Notice(), "") << "once";
    record().equipment[6].durability = 20;   // exactly a fifth: not worn
    panel.OnMouse(0, 0, 0);
    EXPECT_EQ(panel.GetControlKind(14), CActiveMoogongPanel::kHiddenKind);
    EXPECT_EQ(panel.GetPieceNormal(14), 30);
    record().equipment[6].durability = 3;
    // The gauge panel keeps the warnings going while the panel is hidden.
    panel.ClickControl(0);
    menus.gaugePanel.OnMouse(0, 0, 0);
    EXPECT_EQ(Notice(), "line 222") << "re-armed";
    record().equipment[6] = Item(9999, 1, 0);   // no record: nothing to be worn against
    // The mark belongs to the hidden panel, yet the gauge panel's mouse pass has to keep it up to
    // date.
    menus.gaugePanel.OnMouse(0, 0, 0);
    EXPECT_EQ(panel.GetControlKind(14), CActiveMoogongPanel::kHiddenKind);
}

TEST_F(Panel, TheExperienceGaugeSpansTheLevel) {
    // Both results are signed 64-bit: level 2 with 100 experience gives 100 - 300 = -200, and the
    // largest 32-bit experience at level 3 gives 4294966695. Past the table both ends are the last
    // entry, so callers must expect a span of 0.
    struct Case { const char* name; uint8_t level; uint32_t experience; int64_t maximum, current; };
    // Entries 100, 300, 600, 1000: level L spans entry [L - 1] to entry [L].
    const Case cases[] = {
        {"at the level's entry: empty", 2, 300, 300, 0},
        {"half way", 2, 450, 300, 150},
        {"level 0 starts from 0", 0, 50, 100, 50},
        {"below the entry: nothing reached", 2, 100, 300, -200},
        {"past the table: the last entry", 9, 1000, 0, 0},
        {"32-bit experience", 3, 0xFFFFFFFFu, 400, int64_t(0xFFFFFFFFu) - 600},
    };
    for (const Case& c : cases) {
        record().level = c.level;
        record().experience = c.experience;
        // No case expects -1, so an output left unwritten fails the test.
        int64_t maximum = -1, current = -1;
        ExperienceGauge(record(), &maximum, &current);
        EXPECT_EQ(maximum, c.maximum) << c.name;
        EXPECT_EQ(current, c.current) << c.name;
    }
}

TEST_F(Panel, GaugesAreDrawnInProportion) {
    PaintSheets(panel, CActiveMoogongPanel::PieceTable(), 1);
    // Bar lengths are rounded down: half of 103 pixels is 51 and half of 63 is 31. Level 1 with
    // 200 experience is also half, (200 - 100) of (300 - 100). In 32 bits 2000000000 times 63
    // would overflow, and a maximum of -1 has to give an empty bar.
    struct Case { const char* name; uint8_t level; uint32_t experience; int32_t hp, hpMax; int expPixels, hpPixels; };
    const Case cases[] = {
        {"experience at the entry draws nothing", 2, 300, 10, 10, 0, 63},
        {"below the entry draws nothing", 2, 100, 0, 10, 0, 0},
        {"half of each", 2, 450, 5, 10, 51, 31},
        {"huge values keep the ratio", 1, 200, std::numeric_limits<int32_t>::max(), -1, 51, 0},
        {"level 0 is safe", 0, 100, 2000000000, 2000000000, 103, 63},
    };
    const Rect exp = panel.controls[6].rect, hp = panel.controls[8].rect;
    for (const Case& c : cases) {
        record().level = c.level;
        record().experience = c.experience;
        record().hp = c.hp;
        record().hpMax = c.hpMax;
        // Without this, pixels of a longer bar from the previous case would still be counted.
        Fill(BackBuffer, 0);
        panel.Draw();
        int e = 0, h = 0;
        for (int x = exp.left; x < exp.left + 103; ++x) e += Px(BackBuffer, x, exp.top) == PieceColour(15);
        for (int x = hp.left; x < hp.left + 63; ++x) h += Px(BackBuffer, x, hp.top) == PieceColour(16);
        EXPECT_EQ(e, c.expPixels) << c.name;
        EXPECT_EQ(h, c.hpPixels) << c.name;
    }
}

}  // namespace
