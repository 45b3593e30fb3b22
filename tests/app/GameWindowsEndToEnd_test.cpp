// The message boxes in the running client, driven by the README's two game scripts.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>

#include "platform/FrameTime.h"
#include "platform/System.h"
#include "scenes/CGameScene.h"
#include "scenes/CSelectScene.h"
#include "scenes/GameState.h"
#include "support/ClientChecks.h"
#include "support/GameHarness.h"
#include "windows/MSGBoxOkCencelText.h"
#include "windows/MSGBoxOkText.h"
#include "world/CMyCharacter.h"

namespace {

// Into the world with slot 0, the game side running the script once the player is placed.
void Enter(GameHarness& h, const char* script) {
    auto select = [] { return dynamic_cast<CSelectScene*>(CurrentScene.get()); };
    ASSERT_TRUE(h.RunUntil([&] { return select() && select()->slots[0].slotNumber != 0; }, 600));
    h.gameSide->SetScript(GameHarness::GameScript(script));
    h.StartSlot(0);
    ASSERT_TRUE(h.RunUntil([&] { return GameScene && GameScene->ready == 1; }, 600));
}

TEST(GameWindowsEndToEnd, EscapeInRestrictedModeAsksAndOkLeavesIt) {
    GameHarness h;
    Enter(h, "restricted.txt");
    ASSERT_TRUE(h.RunUntil([&] { return GameScene->flags.restrictedMode == 1; }, 300)) << "0x746 arrives";
    EXPECT_EQ(GameScene->flags.cursorHidden, 1);
    h.HoldKey(SDL_SCANCODE_ESCAPE, true);
    h.Frame();
    h.HoldKey(SDL_SCANCODE_ESCAPE, false);
    ASSERT_TRUE(h.RunUntil([&] { return ModalKind == kModalText; }, 30)) << "Escape asks question 16";
    EXPECT_EQ(GameScene->menus.msgBoxes->text->kind, 16);
    EXPECT_EQ(GameScene->flags.cursorHidden, 0);
    GameScene->menus.msgBoxes->text->ClickControl(0);
    EXPECT_EQ(ModalKind, kModalNone);
    ASSERT_TRUE(h.RunUntil([&] { return GameScene->flags.restrictedMode == 0; }, 300)) << "the server confirms";
    EXPECT_EQ(h.GameFrames(0x747).size(), 1u);
}

TEST(GameWindowsEndToEnd, ARefusedEntryQuitsAfterTenSecondsHavingSavedTheLastPlayer) {
    GameHarness h;
    Enter(h, "refused-entry.txt");
    const std::string name = LocalPlayer->record.Name();
    ASSERT_TRUE(h.RunUntil([&] { return ModalKind == kModalOkText; }, 300)) << "the second reply opens box 9";
    EXPECT_EQ(GameScene->menus.msgBoxes->okText->kind, 9);
    // The box counts the frames' own times: the frame clock is held to 1/10 s a frame, so that how
    // fast this machine draws cannot decide the count (and a sanitized build needs few frames).
    int64_t ticks = sys::QueryPerformanceCounter();
    sys::SetPerformanceCounterHook([](int64_t* perSecond) { *perSecond = 1000000000; return true; }, [&] { return ticks; });
    float seconds = 0;
    for (int i = 0; i < 3000 && ModalKind == kModalOkText; ++i) {
        ticks += 1000000000 / 10;
        h.Frame();
        seconds += FrameSeconds;
    }
    sys::SetPerformanceCounterHook({}, {});
    EXPECT_EQ(ModalKind, kModalNone) << "OK by itself";
    EXPECT_GT(seconds, 9.5f);
    EXPECT_LT(seconds, 10.7f);
    const LastPlayer saved = ReadLastPlayer();
    ASSERT_TRUE(saved.saved);
    EXPECT_EQ(saved.name, name);
}

}  // namespace
