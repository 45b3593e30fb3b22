// The other player's '#' deeds in the running client against the loopback game side: its
// invitation answered in the chat line forms the party, and going off and online takes it out of
// view and party and back, through the client's own dispatcher.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstring>
#include <string>

#include "platform/Input.h"
#include "scenes/CGameScene.h"
#include "scenes/CSelectScene.h"
#include "scenes/GameState.h"
#include "support/GameHarness.h"
#include "tools/lib/GameWorld.h"
#include "windows/social/CPartyMenu.h"

namespace {

class WandererEndToEnd : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(h.EnterWorld(0)); }
    void Press(int scancode) {
        h.HoldKey(scancode, true);
        h.Frame();
        h.HoldKey(scancode, false);
        h.Frame();
    }
    // The text arrives as the input method commits it.
    void Commit(const std::string& utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::strncpy(e.text.text, utf8.c_str(), sizeof e.text.text - 1);
        input::HandleSdlEvent(e);
        h.Frame();
    }
    // Enter opens the line, the text is typed, Enter sends it.
    void Say(const std::string& utf8) {
        Press(SDL_SCANCODE_RETURN);
        Commit(utf8);
        Press(SDL_SCANCODE_RETURN);
    }
    // The answer to a question already in the chat line.
    void Answer(const std::string& utf8) {
        Commit(utf8);
        Press(SDL_SCANCODE_RETURN);
    }
    CPartyMenu& Party() { return GameScene->menus.partyMenu; }
    CCharacter* Other() { return GameScene->objects.FindCharacter(GameWorld::kOtherPlayerId); }

    GameHarness h;
};

TEST_F(WandererEndToEnd, ItsInvitationAnsweredYesFormsThePartyAndOffAndOnlineFollow) {
    ASSERT_TRUE(h.RunUntil([&] { return Other() != nullptr; }, 600));
    Say("#invite");
    ASSERT_TRUE(h.RunUntil([&] { return GameScene->menus.promptPurpose == CPartyMenu::kPrompt; }, 600));
    Answer("y");
    ASSERT_TRUE(h.RunUntil([&] { return Party().HasParty() == 2; }, 600));
    EXPECT_EQ(Party().MemberAt(0)->Name(), GameWorld::kOtherPlayerName) << "it leads";
    EXPECT_EQ(Other()->partyMember, 1u);

    Say("#off");
    ASSERT_TRUE(h.RunUntil([&] { return Other() == nullptr; }, 600)) << "out of view";
    EXPECT_EQ(Party().HasParty(), 1);
    Say("#online");
    ASSERT_TRUE(h.RunUntil([&] { return Other() != nullptr && Party().HasParty() == 2; }, 600));
    EXPECT_EQ(Party().MemberAt(1)->Name(), GameWorld::kOtherPlayerName);
    EXPECT_EQ(Other()->partyMember, 1u) << "marked once it rejoined";
}

}  // namespace
