// The guild side in the running client against the loopback game side: the first sample character
// enters as its guild's master with the roster and the applicants, '#apply' brings the other player
// in as an applicant, '#warn' shows the guild warning, the directory arrives in chunks and opens, and
// the management window's rank changes, expulsion and hand-over come back from the server;
// the second, without a guild, joins a listed guild and founds one through the NPC's services.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/CTextScript.h"
#include "net/CNetClient.h"
#include "scenes/CGameScene.h"
#include "support/GameHarness.h"
#include "tools/loopback/GameWorld.h"
#include "tools/loopback/GuildAnswers.h"
#include "tools/samplebase/SampleCodePage.h"
#include "windows/base/CMsgBoxBase.h"
#include "windows/base/MSGBoxOkCencelText.h"
#include "windows/base/MSGBoxOkText.h"
#include "world/CMyCharacter.h"
#include "world/CObjectManager.h"

namespace {

// A name of the sample in its code page, as the client holds it.
std::string Named(const std::string& utf8) { return InSampleCodePage(utf8); }

// A click on a control as the window's mouse handling delivers it.
void Click(CUIWindow& window, uint8_t control) {
    window.controls[control].state = kControlClicked;
    window.OnControlClick(control);
}

class GuildEndToEnd : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(h.EnterWorld(0)); }
    CGuildData& Guild() { return *GameScene->menus.guildData; }
    bool Noticed(const char* text) {
        for (const NoticeEntry& n : GameScene->notices.timedLine)
            if (std::strcmp(n.text, text) == 0) return true;
        return false;
    }

    GameHarness h;
};

TEST_F(GuildEndToEnd, TheMasterSeesItsGuildTakesAnApplicantAndReadsTheDirectory) {
    const std::string me = LocalPlayer->record.Name();
    ASSERT_TRUE(h.Await("the guild roster", [&] { return Guild().MemberCount() > 1; }));
    EXPECT_EQ(LocalPlayer->record.GuildName(), Named(GuildAnswers::kSampleGuild));
    EXPECT_EQ(Guild().FindMemberByRank(13), Guild().FindMember(me.c_str()));
    EXPECT_NE(Guild().FindMemberByRank(12), nullptr);
    EXPECT_NE(Guild().FindApplicant(Named(GuildAnswers::kYeonhwa).c_str()), nullptr) << "an officer gets the applicants";

    h.TypeChatLine("#apply");
    ASSERT_TRUE(h.Await("the other player among the applicants", [&] { return Guild().FindApplicant(Named(GameWorld::kOtherPlayerName).c_str()) != nullptr; }));
    EXPECT_EQ(h.GameFrames(0x3E8).at(0), (std::vector<uint8_t>{0xE8, 0x03, 'a', 'p', 'p', 'l', 'y'}));

    h.TypeChatLine("#warn");
    char warning[200] = {};
    TextScript->FormatGuildDissolveWarning(warning, sizeof warning, GuildAnswers::kWarningHours);
    ASSERT_TRUE(h.Await("the guild warning on the notice line", [&] { return Noticed(warning); }));

    // The NPC dialog's directory action sends the bare request; the window opens on the last chunk.
    const uint8_t ask[2] = {0x7E, 0x07};
    NetClient.Send(ask, sizeof ask);
    CGuildDirectoryMenu& directory = GameScene->menus.guildDirectoryMenu;
    ASSERT_TRUE(h.Await("the directory window", [&] { return GameScene->menus.currentMenu == CGuildDirectoryMenu::kId; }));
    EXPECT_EQ(directory.total, GuildAnswers::kDirectoryGuilds + 1);
    ASSERT_EQ(directory.entries.size(), directory.total);
    EXPECT_EQ(std::string(directory.entries[0].guildName), Named(GuildAnswers::kSampleGuild));
    EXPECT_EQ(std::string(directory.entries[0].masterName), me);
}

// The management window's requests as its confirmed boxes send them, and its answers from the server.
TEST_F(GuildEndToEnd, TheMasterAppointsExpelsAndHandsTheGuildOver) {
    const std::string me = LocalPlayer->record.Name();
    const std::string cheolsu = Named(GuildAnswers::kCheolsu), areum = Named(GuildAnswers::kAreum),
                      sunmi = Named(GuildAnswers::kSunmi);
    ASSERT_TRUE(h.Await("Cheolsu in the roster", [&] { return Guild().FindMember(cheolsu.c_str()) != nullptr; }));
    CGuildManageMenu& manage = GameScene->menus.guildManageMenu;
    ASSERT_TRUE(manage.SendSetRank(cheolsu.c_str(), 5));
    ASSERT_TRUE(h.Await("Cheolsu's new rank", [&] { return Guild().FindMember(cheolsu.c_str())->rank == 5; }));
    ASSERT_TRUE(manage.SendRemoveMember(areum.c_str(), 1));
    ASSERT_TRUE(h.Await("Areum expelled", [&] { return Guild().FindMember(areum.c_str()) == nullptr; }));
    ASSERT_TRUE(manage.SendSetRank(sunmi.c_str(), 13));
    ASSERT_TRUE(h.Await("handed over", [&] { return LocalPlayer->record.guildRank == 1; }));
    EXPECT_EQ(Guild().FindMemberByRank(13), Guild().FindMember(sunmi.c_str()));
    EXPECT_EQ(Guild().FindMember(me.c_str())->rank, 1);
    EXPECT_EQ(Guild().FindApplicant(Named(GuildAnswers::kYeonhwa).c_str()), nullptr) << "a member sees no applicants";
}

// The second sample character at the NPC's services page: choice 4 applies, choice 5 founds.
class GuildAtTheNpc : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(h.EnterWorld(2));
        ASSERT_TRUE(h.Await("the npc to appear", [] { return GameScene->objects.FindNpc(GameWorld::kNpcId) != nullptr; }));
        ASSERT_EQ(LocalPlayer->record.guildRank, 0);
    }
    // Greeting, "Services", then the choice; the guild name dialog opens for its purpose.
    void OpenNameDialog(uint16_t choice, uint8_t purpose) {
        CNpcMenu& npc = GameScene->menus.npcMenu;
        auto page = [&](uint16_t id) { return h.Await("the npc's page", [&] { return npc.dialogId == id; }); };
        LocalPlayer->TalkToNpc(GameWorld::kNpcId);
        ASSERT_TRUE(page(1));
        ASSERT_TRUE(npc.SendTalk(3));
        ASSERT_TRUE(page(4));
        ASSERT_TRUE(npc.SendTalk(choice));
        ASSERT_TRUE(h.Await("the guild name dialog", [] { return GameScene->menus.currentMenu == CGuildNameMenu::kId; }));
        EXPECT_EQ(Dialog().purpose, purpose);
    }
    // The name as typed, then the send button.
    void SendName(const char* name) {
        std::strncpy(Dialog().name, name, sizeof Dialog().name - 1);
        Dialog().typed = 1;
        Click(Dialog(), 3);
    }
    CGuildNameMenu& Dialog() { return GameScene->menus.guildNameMenu; }
    CGuildData& Guild() { return *GameScene->menus.guildData; }

    GameHarness h;
};

TEST_F(GuildAtTheNpc, AListedGuildIsLookedUpAndAdmitsTheApplicant) {
    OpenNameDialog(4, CGuildNameMenu::kApply);
    SendName(Named(GuildAnswers::DirectoryGuildName(6)).c_str());
    ASSERT_TRUE(h.Await("found: the question to apply", [] { return ModalKind == kModalText; }));
    Click(*GameScene->menus.msgBoxes->text, 0);
    const std::string me = LocalPlayer->record.Name();
    ASSERT_TRUE(h.Await("the player among the guild's members", [&] { return Guild().FindMember(me.c_str()) != nullptr; }));
    EXPECT_EQ(ModalKind, kModalOkText) << "the application's result";
    EXPECT_EQ(Guild().FindMember(me.c_str())->rank, 1) << "admitted";
    ASSERT_NE(Guild().FindMemberByRank(13), nullptr) << "its master is listed";
    Click(*GameScene->menus.msgBoxes->okText, 0);
    EXPECT_EQ(ModalKind, kModalNone);
}

TEST_F(GuildAtTheNpc, AFoundedGuildMakesThePlayerItsMaster) {
    OpenNameDialog(5, CGuildNameMenu::kCreate);
    SendName("Riverfolk");
    const std::string me = LocalPlayer->record.Name();
    ASSERT_TRUE(h.Await("the player among the new guild's members", [&] { return Guild().FindMember(me.c_str()) != nullptr; }));
    EXPECT_EQ(LocalPlayer->record.GuildName(), "Riverfolk");
    EXPECT_EQ(LocalPlayer->record.guildRank, 13);
    EXPECT_EQ(Guild().FindMemberByRank(13), Guild().FindMember(me.c_str()));
    EXPECT_EQ(ModalKind, kModalNone) << "no refusal";
}

}  // namespace
