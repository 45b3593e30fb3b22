// The two ways out of the sample world, as the keys take them: Alt+R back to the character list
// (and into the world again), Alt+X out of the program.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "scenes/CGameScene.h"
#include "scenes/CSelectScene.h"
#include "scenes/GameState.h"
#include "support/ClientChecks.h"
#include "support/GameHarness.h"
#include "windows/base/CMsgBoxBase.h"
#include "world/CMyCharacter.h"

namespace {

// Drives the running client with keys and a click, then checks the frames that reached the game
// side and what the client is left with. Both tests enter the world from slot 0 and send their
// letter through this helper, which runs a frame with Alt already down before the letter and lets
// Alt go after it.
void PressWithAlt(GameHarness& h, int scancode) {
    h.HoldKey(SDL_SCANCODE_LALT, true);
    h.Frame();
    h.PressKey(scancode);
    h.HoldKey(SDL_SCANCODE_LALT, false);
}

TEST(LeaveWorldEndToEnd, AltRGoesBackToTheCharacterListAndTheWorldTakesThePlayerAgain) {
    GameHarness h;
    ASSERT_TRUE(h.EnterWorld(0));
    PressWithAlt(h, SDL_SCANCODE_R);
    auto select = [] { return dynamic_cast<CSelectScene*>(CurrentScene.get()); };
    // While another kind of scene is current the cast gives null and the slot is not touched; a
    // filled slot 0 ends the wait.
    ASSERT_TRUE(h.Await("the character list again, from the login side", [&] { return select() && select()->slots[0].slotNumber != 0; }));
    EXPECT_EQ(h.GameFrames(0x3EA).size(), 1u);
    h.StartSlot(0);
    ASSERT_TRUE(h.Await("placed again", [&] { return GameScene && GameScene->ready == 1; }));
    // The count covers the whole test: one frame from the first entry and one from the second.
    EXPECT_EQ(h.GameFrames(0x3E9).size(), 2u);
    EXPECT_EQ(h.boxes.Shown(), std::vector<std::string>{});
}

TEST(LeaveWorldEndToEnd, AltXQuitsHavingSavedTheLastPlayer) {
    GameHarness h;
    ASSERT_TRUE(h.EnterWorld(0));
    const std::string name = LocalPlayer->record.Name();
    PressWithAlt(h, SDL_SCANCODE_X);
    ASSERT_TRUE(h.Await("the quit question", [] { return ModalKind == kModalConfirm; }));
    const Rect ok = GameScene->menus.systemMenu.confirmDialog.controls[0].rect;
    h.ClickAt((ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2);
    ASSERT_TRUE(h.Await("the server's answer quits", [&] { return h.quitPosted; }));
    EXPECT_EQ(h.GameFrames(0x3F0).size(), 1u);
    const LastPlayer saved = ReadLastPlayer();
    ASSERT_TRUE(saved.saved);
    EXPECT_EQ(saved.name, name);
}

}  // namespace
