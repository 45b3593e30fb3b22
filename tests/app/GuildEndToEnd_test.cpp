// The guild side in the running client against the loopback game side: the first sample character
// enters as its guild's master with the roster and the applicants, '#apply' brings the other player
// in as an applicant, '#warn' shows the guild warning, and the directory arrives in chunks and opens.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/CTextScript.h"
#include "net/CNetClient.h"
#include "scenes/CGameScene.h"
#include "support/GameHarness.h"
#include "tools/lib/GameWorld.h"
#include "tools/lib/GuildAnswers.h"
#include "world/CMyCharacter.h"

namespace {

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
    ASSERT_TRUE(h.RunUntil([&] { return Guild().MemberCount() > 1; }, 120));
    EXPECT_EQ(LocalPlayer->record.GuildName(), GuildAnswers::kSampleGuild);
    EXPECT_EQ(Guild().FindMemberByRank(13), Guild().FindMember(me.c_str()));
    EXPECT_NE(Guild().FindMemberByRank(12), nullptr);
    EXPECT_NE(Guild().FindApplicant("Yeonhwa"), nullptr) << "an officer gets the applicants";

    h.TypeChatLine("#apply");
    ASSERT_TRUE(h.RunUntil([&] { return Guild().FindApplicant(GameWorld::kOtherPlayerName) != nullptr; }, 120));
    EXPECT_EQ(h.GameFrames(0x3E8).at(0), (std::vector<uint8_t>{0xE8, 0x03, 'a', 'p', 'p', 'l', 'y'}));

    h.TypeChatLine("#warn");
    char warning[200] = {};
    TextScript->FormatGuildDissolveWarning(warning, sizeof warning, GuildAnswers::kWarningHours);
    ASSERT_TRUE(h.RunUntil([&] { return Noticed(warning); }, 120));

    // The NPC dialog's directory action sends the bare request; the window opens on the last chunk.
    const uint8_t ask[2] = {0x7E, 0x07};
    NetClient.Send(ask, sizeof ask);
    CGuildDirectoryMenu& directory = GameScene->menus.guildDirectoryMenu;
    ASSERT_TRUE(h.RunUntil([&] { return GameScene->menus.currentMenu == CGuildDirectoryMenu::kId; }, 120));
    EXPECT_EQ(directory.total, GuildAnswers::kDirectoryGuilds + 1);
    ASSERT_EQ(directory.entries.size(), directory.total);
    EXPECT_STREQ(directory.entries[0].guildName, GuildAnswers::kSampleGuild);
    EXPECT_EQ(std::string(directory.entries[0].masterName), me);
}

}  // namespace
