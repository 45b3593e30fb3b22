/*
 * Checks the guild member window, whose contents depend on the viewer's rank. SetViewerRank picks
 * the officers' or the members' view and copies the online members from guildData into rows; those
 * copies stay as they are until the view is set again or the window closes. Sorting and scrolling
 * act on that copy, and leaving passes through two questions before a packet is sent. Most clicks
 * go through the menu manager, so the window has to be open and the view set before a control is
 * pressed.
 */
#include "windows/social/CGuildMembersMenu.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "windows/WindowsFixture.h"
#include "windows/base/MSGBoxOkCencelText.h"

namespace {

// The online field is a number, not a flag: 0 means offline, and other values such as 7 count as
// online.
struct M {
    const char* name;
    uint8_t school;
    uint16_t online;
    uint8_t rank = 1;
};

class Members : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        scene.record.SetName("Hwarang");
        scene.record.SetGuildName("Orchid");
    }
    void Add(const M& m) {
        auto g = std::make_unique<GuildMember>();
        // A name as long as the field is stored without a terminator, which the cutting test
        // relies on.
        std::memcpy(g->name, m.name, std::min(std::strlen(m.name), sizeof g->name));
        g->school = m.school;
        g->online = m.online;
        g->rank = m.rank;
        menus.guildData->AddMember(std::move(g));
    }
    // What the party window's guild tab does.
    void OpenAs(uint8_t rank) {
        // The record's rank and the view are set separately, and they can differ: the leave test
        // gives the record one rank and the view another.
        scene.record.guildRank = rank;
        menus.OpenMenu(CGuildMembersMenu::kId);
        menu.SetViewerRank(rank);
    }
    void Press(uint8_t control) {
        const Rect& r = menu.controls[control].rect;
        // This goes through the menu manager, so an open message box or another current window
        // changes who gets the click.
        Click(r.left + 1, r.top + 1);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> v;
        for (const GuildMemberRow& r : menu.rows) v.push_back(r.name);
        return v;
    }
    std::vector<int> Schools() const {
        std::vector<int> v;
        for (const GuildMemberRow& r : menu.rows) v.push_back(r.school);
        return v;
    }
    CGuildMembersMenu& menu = menus.guildMembersMenu;
};

TEST_F(Members, TheViewerRankChoosesTheViewAndOnlyTheTwoViewsListMembers) {
    struct ViewCase { const char* name; uint8_t rank; uint8_t view; size_t rows; };
    // Ranks 12 and 13 give view 1 and ranks 1 to 11 give view 2; 0 and 14 are kept as the view
    // number and list nobody. Two rows of three are expected because Lee is offline.
    const ViewCase cases[] = {
        {"master: officers", 13, 1, 2},
        {"vice-master: officers", 12, 1, 2},
        {"highest post: members", 11, 2, 2},
        {"ordinary member: members", 1, 2, 2},
        {"no guild: no view, no rows", 0, 0, 0},
        {"a rank past the master is kept as the view and lists nothing", 14, 14, 0},
    };
    Add({"Kim", 1, 1});
    Add({"Lee", 2, 0});
    Add({"Park", 3, 7});
    for (const ViewCase& c : cases) {
        // The view can be set while the window is closed, and the rows are filled all the same.
        menu.SetViewerRank(c.rank);
        EXPECT_EQ(menu.view, c.view) << c.name;
        EXPECT_EQ(menu.rows.size(), c.rows) << c.name;
    }
    menu.SetViewerRank(1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Kim", "Park"})) << "online members in list order";
    EXPECT_EQ(Schools(), (std::vector<int>{1, 3}));
}

TEST_F(Members, TheRowsAreASnapshotUntilTheViewIsSetAgain) {
    Add({"Kim", 1, 1});
    OpenAs(1);
    // Kim goes offline and Lee is added behind the window's back; neither change shows until the
    // view is set again.
    menus.guildData->members[0]->online = 0;
    Add({"Lee", 2, 1});
    EXPECT_EQ(Names(), std::vector<std::string>{"Kim"});
    menu.SetViewerRank(1);
    EXPECT_EQ(Names(), std::vector<std::string>{"Lee"});
    menus.CloseMenu(CGuildMembersMenu::kId);
    EXPECT_TRUE(menu.rows.empty()) << "closing frees the rows";
}

TEST_F(Members, AFullFieldIsCutToThirteenBytesOnACharacterBoundary) {
    struct CutCase { const char* name; const char* field; const char* row; };
    // Thirteen bytes fit. In the second case a plain cut would keep 0xB0 without its second byte,
    // so the name ends after 12.
    const CutCase cases[] = {
        {"ASCII", "abcdefghijklmn", "abcdefghijklm"},
        {"a syllable across the cut is dropped whole", "abcdefghijkl\xB0\xA1", "abcdefghijkl"},
        {"a short name stays whole", "Kim", "Kim"},
    };
    for (const CutCase& c : cases) {
        menus.guildData->ClearMembers();
        Add({c.field, 1, 1});
        menu.SetViewerRank(1);
        ASSERT_EQ(menu.rows.size(), 1u) << c.name;
        EXPECT_STREQ(menu.rows[0].name, c.row) << c.name;
    }
}

TEST_F(Members, ColumnClicksSortWithOrderOneFirstThenAlternate) {
    struct SortCase { const char* name; uint8_t rank; uint8_t column; bool byName; std::vector<std::string> first, second; };
    // Names compare as unsigned bytes: "A" is 0x41, "a" is 0x61 and the syllable starts with 0xB0.
    // The schools are 2, 1 and 3 in the order added, so neither sorted order is the starting one.
    const SortCase cases[] = {
        {"officers' names, case-sensitive bytes", 13, CGuildMembersMenu::kOfficersNames, true,
         {"Abe", "abe", "\xB0\xA1"}, {"\xB0\xA1", "abe", "Abe"}},
        {"members' names", 1, CGuildMembersMenu::kMembersNames, true, {"Abe", "abe", "\xB0\xA1"}, {"\xB0\xA1", "abe", "Abe"}},
        {"members' schools", 1, CGuildMembersMenu::kMembersSchools, false, {"1", "2", "3"}, {"3", "2", "1"}},
        {"officers' schools", 12, CGuildMembersMenu::kOfficersSchools, false, {"1", "2", "3"}, {"3", "2", "1"}},
    };
    for (const SortCase& c : cases) {
        menus.guildData->ClearMembers();
        Add({"abe", 2, 1});
        Add({"\xB0\xA1", 1, 1});
        Add({"Abe", 3, 1});
        // The previous case's window is closed first, so that each case begins with a newly opened
        // one.
        menus.CloseMenu(menus.currentMenu);
        OpenAs(c.rank);
        // Schools are turned into strings so that one comparison serves both kinds of column.
        auto shown = [&] {
            std::vector<std::string> v;
            for (const GuildMemberRow& r : menu.rows) v.push_back(c.byName ? r.name : std::to_string(r.school));
            return v;
        };
        Press(c.column);
        EXPECT_EQ(shown(), c.first) << c.name;
        Press(c.column);
        EXPECT_EQ(shown(), c.second) << c.name;
        // The third click brings back the first order, so the two orders take turns.
        Press(c.column);
        EXPECT_EQ(shown(), c.first) << c.name;
    }
}

TEST_F(Members, AListNoLongerThanTheViewNeverScrolls) {
    struct ScrollCase { const char* name; uint8_t rank; int online; int steps; };
    // The officers' view shows 6 rows and the members' view 7, so the steps are the online count
    // minus that: 9 - 7 = 2. With 300 members it would be 293, but the position is a byte and
    // stops at 255.
    const ScrollCase cases[] = {
        {"officers, empty guild", 13, 0, 0},
        {"officers, 6 fit", 13, 6, 0},
        {"officers, 7: one step", 13, 7, 1},
        {"members, empty guild", 1, 0, 0},
        {"members, 7 fit", 1, 7, 0},
        {"members, 9: two steps", 1, 9, 2},
        {"members, 300: the scroll byte stops at its top", 1, 300, 255},
    };
    for (const ScrollCase& c : cases) {
        menus.guildData->ClearMembers();
        for (int i = 0; i < c.online; ++i) Add({("m" + std::to_string(i)).c_str(), 1, 1});
        menus.CloseMenu(menus.currentMenu);
        OpenAs(c.rank);
        const bool officers = c.rank >= 12;
        const uint8_t down = officers ? CGuildMembersMenu::kOfficersDown : CGuildMembersMenu::kMembersDown;
        const uint8_t up = officers ? CGuildMembersMenu::kOfficersUp : CGuildMembersMenu::kMembersUp;
        const uint8_t thumb = officers ? CGuildMembersMenu::kOfficersThumb : CGuildMembersMenu::kMembersThumb;
        const Rect home = menu.controls[thumb].rect;
        // Three presses more than needed test the stop. In the longest case that makes 258, and a
        // byte that wrapped round would end at 2 instead of 255.
        for (int i = 0; i < c.steps + 3; ++i) Press(down);
        EXPECT_EQ(menu.scroll, c.steps) << c.name;
        // A list that fits must leave the thumb exactly where it was.
        EXPECT_EQ(menu.controls[thumb].rect.top > home.top, c.steps > 0) << c.name << ": the thumb moves with a step";
        EXPECT_LE(menu.controls[thumb].rect.bottom,
                  (officers ? CGuildMembersMenu::kOfficersTrackBottom : CGuildMembersMenu::kMembersTrackBottom))
            << c.name;
        Press(up);
        EXPECT_EQ(menu.scroll, c.steps ? c.steps - 1 : 0) << c.name;
        // Scrolls down again before closing; with 7 officers the press up has already returned to
        // 0, and the reset on closing would have nothing to undo.
        Press(down);
        menus.CloseMenu(CGuildMembersMenu::kId);
        EXPECT_EQ(menu.scroll, 0) << c.name;
        EXPECT_EQ(menu.controls[thumb].rect.top, home.top) << c.name << ": closing puts the thumb back";
    }
}

TEST_F(Members, EachViewTakesOnlyItsOwnControls) {
    OpenAs(1);
    // The controls of both views have rectangles at all times, so the click lands on a button of
    // the other view and the menu has to refuse it.
    Press(CGuildMembersMenu::kManage);
    EXPECT_EQ(menus.currentMenu, CGuildMembersMenu::kId) << "a member cannot reach the management window";
    menus.CloseMenu(menus.currentMenu);
    OpenAs(13);
    Press(CGuildMembersMenu::kLeave);
    EXPECT_EQ(ModalKind, kModalNone) << "the leave button is not in the officers' view";
    Press(CGuildMembersMenu::kManage);
    EXPECT_EQ(menus.currentMenu, 24);
    // The management window is the current one now, so the member window is opened again for the
    // next click.
    OpenAs(13);
    Press(CGuildMembersMenu::kPartyTab);
    EXPECT_EQ(menus.currentMenu, 22);
}

TEST_F(Members, LeavingAsksTwiceAndThenSendsTheLeaveRequest) {
    struct LeaveCase { const char* name; uint8_t rank; bool asks; };
    const LeaveCase cases[] = {
        {"ordinary member", 1, true},
        {"highest post", 11, true},
        {"vice-master gets nothing", 12, false},
    };
    for (const LeaveCase& c : cases) {
        sent.clear();
        ModalKind = kModalNone;
        menus.CloseMenu(menus.currentMenu);
        scene.record.guildRank = c.rank;
        menus.OpenMenu(CGuildMembersMenu::kId);
        // With the record at 12 and the members' view forced, the leave button can be clicked by a
        // vice-master; the refusal must therefore come from the record's rank, not from the view.
        menu.SetViewerRank(1);   // the members' view, whatever the record says now
        Press(CGuildMembersMenu::kLeave);
        EXPECT_EQ(ModalKind == kModalText, c.asks) << c.name;
        if (!c.asks) continue;
        MSGBoxOkCencelText& box = *menus.msgBoxes->text;
        EXPECT_EQ(box.kind, 13) << c.name;
        const Rect& ok = box.controls[0].rect;
        // One box object serves both questions: its kind goes from 13 to 14, and the same
        // rectangle is clicked again for the second answer.
        Click(ok.left + 1, ok.top + 1);
        EXPECT_EQ(box.kind, 14) << c.name;
        EXPECT_TRUE(sent.empty()) << c.name << ": the first answer only asks again";
        Click(ok.left + 1, ok.top + 1);
        EXPECT_EQ(ModalKind, kModalNone) << c.name;
        ASSERT_EQ(sent.size(), 1u) << c.name;
        // The request is the type 0x0795 alone, low byte first.
        EXPECT_EQ(sent[0], (std::vector<uint8_t>{0x95, 0x07})) << c.name;
    }
}

TEST_F(Members, NoClickWhileABoxIsOpen) {
    Add({"Kim", 1, 1});
    OpenAs(1);
    // Only the mark of an open box is set, no box is shown. The clicks then go straight to
    // OnMouse, so it is the menu's own check that must ignore them and not the manager's choice of
    // window.
    ModalKind = kModalText;
    const Rect& r = menu.controls[CGuildMembersMenu::kClose].rect;
    menu.OnMouse(r.left + 1, r.top + 1, kMouseLeftDown);
    menu.OnMouse(r.left + 1, r.top + 1, kMouseLeftUp);
    EXPECT_EQ(menus.currentMenu, CGuildMembersMenu::kId);
    // ModalKind is shared state, so it is put back before the test ends.
    ModalKind = kModalNone;
}

}  // namespace
