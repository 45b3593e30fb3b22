// The other player's '#' deeds in the running client against the loopback game side: its
// invitation answered in the chat line forms the party, and going off and online takes it out of
// view and party and back, through the client's own dispatcher.
#include <gtest/gtest.h>

#include <string>

#include "scenes/CGameScene.h"
#include "support/GameHarness.h"
#include "tools/loopback/GameWorld.h"
#include "tools/samplebase/SampleCodePage.h"
#include "windows/social/CPartyMenu.h"
#include "world/CCharacter.h"

namespace {

class WandererEndToEnd : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(h.EnterWorld(0)); }
    CPartyMenu& Party() { return GameScene->menus.partyMenu; }
    CCharacter* Other() { return GameScene->objects.FindCharacter(GameWorld::kOtherPlayerId); }

    GameHarness h;
};

TEST_F(WandererEndToEnd, ItsInvitationAnsweredYesFormsThePartyAndOffAndOnlineFollow) {
    ASSERT_TRUE(h.Await("the other player to appear", [&] { return Other() != nullptr; }));
    h.TypeChatLine("#invite");
    ASSERT_TRUE(h.Await("the invitation's question in the chat line", [&] { return GameScene->menus.promptPurpose == CPartyMenu::kPrompt; }));
    h.AnswerInChatLine("y");
    ASSERT_TRUE(h.Await("the party with the other player", [&] { return Party().HasParty() == 2; }));
    EXPECT_EQ(Party().MemberAt(0)->Name(), InSampleCodePage(GameWorld::kOtherPlayerName)) << "it leads";
    EXPECT_EQ(Other()->partyMember, 1u);

    h.TypeChatLine("#off");
    ASSERT_TRUE(h.Await("out of view", [&] { return Other() == nullptr; }));
    EXPECT_EQ(Party().HasParty(), 1);
    h.TypeChatLine("#online");
    ASSERT_TRUE(h.Await("the other player back in view and party", [&] { return Other() != nullptr && Party().HasParty() == 2; }));
    EXPECT_EQ(Party().MemberAt(1)->Name(), InSampleCodePage(GameWorld::kOtherPlayerName));
    EXPECT_EQ(Other()->partyMember, 1u) << "marked once it rejoined";
}

}  // namespace
