// Keys pressed while a question box is open, as a player presses them: the client's window on a private
// X server, the loopback login and game sides, every key and click sent through the server by
// xdotool. Skipped where Xvfb or xdotool cannot start.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "app/Globals.h"
#include "input/CImeInput.h"
#include "platform/Window.h"
#include "scenes/CGameScene.h"
#include "support/ChildProcess.h"
#include "support/GameHarness.h"
#include "windows/base/CMsgBoxBase.h"
#include "windows/base/MSGBoxOkCencelText.h"

namespace {

// The keys that would send or open the chat line.
struct EnterCase {
    const char* name;
    const char* key;   // xdotool's name
};
const EnterCase kEnters[] = {
    {"Enter opens the chat line behind the box", "Return"},
    {"the keypad's Enter opens the chat line behind the box", "KP_Enter"},
};

TEST(BoxKeysOnX, EnterUnderAnOpenQuestionLeavesTheChatLineClosed) {
    XServer x;
    if (std::string why; !x.StartForClient(why)) GTEST_SKIP() << why;
    {
        // Restricted mode: its Escape asks whether to leave it, in a question box.
        GameHarness h(GameHarness::GameScript("restricted.txt"));
        if (platform::window::IsHeadless()) GTEST_SKIP() << "no X video for SDL: " << SDL_GetError();
        ASSERT_TRUE(h.EnterWorld(0));
        h.PointThroughX();
        ASSERT_TRUE(FocusWindow("Orven Client"));
        ASSERT_TRUE(h.Await("restricted mode", [] { return GameScene->flags.restrictedMode == 1; }));
        MSGBoxOkCencelText& box = *GameScene->menus.msgBoxes->text;
        for (const EnterCase& c : kEnters) {
            ASSERT_TRUE(PressKeys({"Escape"})) << c.name;
            ASSERT_TRUE(h.Await("Escape asks question 16", [] { return ModalKind == kModalText; })) << c.name;
            EXPECT_EQ(box.kind, 16) << c.name;
            ASSERT_TRUE(PressKeys({c.key})) << c.name;
            // The key went to the server before the click, so the client has taken it once the box is gone.
            const Rect& cancel = box.controls[1].rect;
            h.ClickAt((cancel.left + cancel.right) / 2, (cancel.top + cancel.bottom) / 2);
            ASSERT_TRUE(h.Await("the box's Cancel", [] { return ModalKind == kModalNone; })) << c.name;
            EXPECT_EQ(ImeInput.mode, kNoTextField) << c.name;
            EXPECT_EQ(GameScene->flags.restrictedMode, 1) << c.name << ": Cancel stays restricted";
            if (ImeInput.mode != kNoTextField) {   // a line opened by mistake is closed for the next row
                ASSERT_TRUE(PressKeys({"Return"}));
                ASSERT_TRUE(h.Await("Enter to close the chat line", [] { return ImeInput.mode == kNoTextField; }));
            }
        }
        // The question's OK leaves restricted mode (the game side waits for it); with the box gone
        // Enter opens the chat line.
        ASSERT_TRUE(PressKeys({"Escape"}));
        ASSERT_TRUE(h.Await("Escape asks question 16", [] { return ModalKind == kModalText; }));
        const Rect& ok = box.controls[0].rect;
        h.ClickAt((ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2);
        ASSERT_TRUE(h.Await("the game side ends restricted mode", [] { return GameScene->flags.restrictedMode == 0; }));
        ASSERT_TRUE(PressKeys({"Return"}));
        EXPECT_TRUE(h.Await("Enter to open the chat line", [] { return ImeInput.mode != kNoTextField; }));
    }
    // SDL's video stays up: quitting it unloads X libraries that still hold the renderer's blocks,
    // which the leak check then reports. CTest runs every test in a process of its own.
}

}  // namespace
