// The two ways out of the sample world, as the keys take them: Alt+R back to the character list
// (and into the world again), Alt+X out of the program.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "scenes/CGameScene.h"
#include "scenes/CSelectScene.h"
#include "scenes/GameState.h"
#include "windows/CMsgBoxBase.h"
#include "support/ClientChecks.h"
#include "support/GameHarness.h"
#include "world/CMyCharacter.h"

namespace {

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
    ASSERT_TRUE(h.RunUntil([&] { return select() && select()->slots[0].slotNumber != 0; }, 100))
        << "the character list again, from the login side";
    EXPECT_EQ(h.GameFrames(0x3EA).size(), 1u);
    h.StartSlot(0);
    ASSERT_TRUE(h.RunUntil([&] { return GameScene && GameScene->ready == 1; }, 600)) << "placed again";
    EXPECT_EQ(h.GameFrames(0x3E9).size(), 2u);
    EXPECT_EQ(h.boxes.Shown(), std::vector<std::string>{});
}

TEST(LeaveWorldEndToEnd, AltXQuitsHavingSavedTheLastPlayer) {
    GameHarness h;
    ASSERT_TRUE(h.EnterWorld(0));
    const std::string name = LocalPlayer->record.Name();
    PressWithAlt(h, SDL_SCANCODE_X);
    ASSERT_TRUE(h.RunUntil([] { return ModalKind == kModalConfirm; }, 30)) << "the quit question";
    const Rect ok = GameScene->menus.systemMenu.confirmDialog.controls[0].rect;
    h.ClickAt((ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2);
    ASSERT_TRUE(h.RunUntil([&] { return h.quitPosted; }, 60)) << "the server's answer quits";
    EXPECT_EQ(h.GameFrames(0x3F0).size(), 1u);
    const LastPlayer saved = ReadLastPlayer();
    ASSERT_TRUE(saved.saved);
    EXPECT_EQ(saved.name, name);
}

}  // namespace
