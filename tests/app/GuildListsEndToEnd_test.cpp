// The guild member list and the applicants window in the running client against the loopback game
// side: the master reaches the list through the party window's guild tab, then admits one applicant
// and refuses the other through their questions, and the server's answers change the lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "scenes/CGameScene.h"
#include "support/GameHarness.h"
#include "tools/loopback/GuildAnswers.h"
#include "tools/samplebase/SampleCodePage.h"
#include "windows/base/CMsgBoxBase.h"
#include "windows/base/MSGBoxOkCencelText.h"
#include "world/CMyCharacter.h"

namespace {

void Click(CUIWindow& window, uint8_t control) {
    window.controls[control].state = kControlClicked;
    window.OnControlClick(control);
}

class GuildListsEndToEnd : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(h.EnterWorld(0));
        ASSERT_TRUE(h.Await("the roster and the applicants", [&] { return Guild().MemberCount() > 1 && !Guild().applicants.empty(); }));
    }
    CGuildData& Guild() { return *GameScene->menus.guildData; }
    // The applicants window's row showing the named applicant, or -1.
    int RowOf(const char* name) {
        CGuildApplicantsMenu& w = GameScene->menus.guildApplicantsMenu;
        for (int k = 0; k < CGuildApplicantsMenu::kRows; ++k) {
            const uint16_t index = w.RowIndex(k);
            if (index < Guild().applicants.size() && GuildNameEquals(Guild().applicants[index]->name, name)) return k;
        }
        return -1;
    }

    GameHarness h;
};

TEST_F(GuildListsEndToEnd, TheGuildTabShowsTheMastersViewOfTheOnlineMembers) {
    CMenuManager& menus = GameScene->menus;
    menus.OpenMenu(CPartyMenu::kId);
    Click(menus.partyMenu, 2);
    ASSERT_EQ(menus.currentMenu, CGuildMembersMenu::kId);
    const CGuildMembersMenu& list = menus.guildMembersMenu;
    EXPECT_EQ(list.view, CGuildMembersMenu::kOfficersView);
    std::vector<std::string> names;
    for (const GuildMemberRow& r : list.rows) names.emplace_back(r.name);
    EXPECT_EQ(names.size(), Guild().CountOnline());
    EXPECT_NE(std::find(names.begin(), names.end(), InSampleCodePage(GuildAnswers::kSunmi)), names.end()) << "an online member is listed";
    EXPECT_EQ(std::find(names.begin(), names.end(), InSampleCodePage(GuildAnswers::kAreum)), names.end()) << "an offline member is not";
}

TEST_F(GuildListsEndToEnd, TheMasterAdmitsOneApplicantAndRefusesTheOther) {
    CMenuManager& menus = GameScene->menus;
    menus.OpenMenu(CGuildApplicantsMenu::kId);
    struct AnswerCase { std::string name; uint8_t button; bool joins; };
    const AnswerCase cases[] = {{InSampleCodePage(GuildAnswers::kYeonhwa), 3, true},
                                {InSampleCodePage(GuildAnswers::kMugeuk), 4, false}};
    for (const AnswerCase& c : cases) {
        const int row = RowOf(c.name.c_str());
        ASSERT_GE(row, 0) << c.name;
        Click(menus.guildApplicantsMenu,
              uint8_t(CGuildApplicantsMenu::kFirstRow + CGuildApplicantsMenu::kRowControls * row + c.button));
        ASSERT_EQ(ModalKind, kModalText) << c.name;
        Click(*menus.msgBoxes->text, 0);
        EXPECT_EQ(ModalKind, kModalNone) << c.name << ": the request went out";
        // The admission comes as two packets: the applicant's removal, then the new member.
        ASSERT_TRUE(h.Await("the applicant's answer in the lists", [&] {
            return Guild().FindApplicant(c.name.c_str()) == nullptr && (Guild().FindMember(c.name.c_str()) != nullptr) == c.joins;
        })) << c.name;
        EXPECT_EQ(Guild().FindMember(c.name.c_str()) != nullptr, c.joins) << c.name;
        EXPECT_EQ(menus.guildApplicantsMenu.requestPending, 0u) << c.name << ": the answer cleared the mark";
    }
}

}  // namespace
