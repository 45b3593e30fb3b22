// The message boxes in the running client, driven by the README's two game scripts.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>

#include "platform/FrameTime.h"
#include "platform/System.h"
#include "scenes/CGameScene.h"
#include "scenes/GameState.h"
#include "support/ClientChecks.h"
#include "support/GameHarness.h"
#include "windows/base/MSGBoxOkCencelText.h"
#include "windows/base/MSGBoxOkText.h"
#include "world/CMyCharacter.h"

namespace {

// Into the world with slot 0, the game side running the script once the player is placed.
void Enter(GameHarness& h, const char* script) {
    h.gameSide->SetScript(GameHarness::GameScript(script));
    ASSERT_TRUE(h.EnterWorld(0));
}

TEST(GameWindowsEndToEnd, EscapeInRestrictedModeAsksAndOkLeavesIt) {
    GameHarness h;
    Enter(h, "restricted.txt");
    ASSERT_TRUE(h.Await("0x746 arrives", [&] { return GameScene->flags.restrictedMode == 1; }));
    EXPECT_EQ(GameScene->flags.cursorHidden, 1);
    h.HoldKey(SDL_SCANCODE_ESCAPE, true);
    h.Frame();
    h.HoldKey(SDL_SCANCODE_ESCAPE, false);
    ASSERT_TRUE(h.Await("Escape asks question 16", [&] { return ModalKind == kModalText; }));
    EXPECT_EQ(GameScene->menus.msgBoxes->text->kind, 16);
    EXPECT_EQ(GameScene->flags.cursorHidden, 0);
    GameScene->menus.msgBoxes->text->ClickControl(0);
    EXPECT_EQ(ModalKind, kModalNone);
    ASSERT_TRUE(h.Await("the server confirms", [&] { return GameScene->flags.restrictedMode == 0; }));
    EXPECT_EQ(h.GameFrames(0x747).size(), 1u);
}

TEST(GameWindowsEndToEnd, ARefusedEntryQuitsAfterTenSecondsHavingSavedTheLastPlayer) {
    GameHarness h;
    // The box counts the frames' own times, and the reply can open it in the frame that places the
    // player: the frame clock is held from before entering, so that how fast this machine draws (or
    // how busy it is) cannot decide the count; from there 1/10 s a frame (a sanitized build needs few).
    h.HoldFrameClock();
    Enter(h, "refused-entry.txt");
    const std::string name = LocalPlayer->record.Name();
    int64_t ticks = platform::sys::QueryPerformanceCounter();
    platform::sys::SetPerformanceCounterHook([](int64_t* perSecond) { *perSecond = 1000000000; return true; }, [&] { return ticks; });
    float seconds = 0;
    ASSERT_TRUE(h.Await("the second reply opens box 9", [&] {
        if (ModalKind == kModalOkText) return true;
        ticks += 1000000000 / 10;
        return false;
    }));
    EXPECT_EQ(GameScene->menus.msgBoxes->okText->kind, 9);
    const int64_t opened = ticks;
    EXPECT_TRUE(h.Await("box 9 to press OK by itself", [&] {
        if (ModalKind != kModalOkText) return true;
        ticks += 1000000000 / 10;
        return false;
    }));
    seconds = float(double(ticks - opened) / 1e9);   // the frames' own times while it was open
    platform::sys::SetPerformanceCounterHook({}, {});
    EXPECT_EQ(ModalKind, kModalNone);
    EXPECT_GT(seconds, 9.5f);
    EXPECT_LT(seconds, 10.7f);
    const LastPlayer saved = ReadLastPlayer();
    ASSERT_TRUE(saved.saved);
    EXPECT_EQ(saved.name, name);
}

}  // namespace
