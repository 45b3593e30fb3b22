// The whole client on a private X server: its real window on SDL's x11 driver, the loopback login
// and game sides, and the start button of the select scene clicked through the server by xdotool,
// press and release in one go as a touchpad taps. Skipped where Xvfb or xdotool cannot start.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "app/Globals.h"
#include "platform/Window.h"
#include "scenes/CCharSelectMenu.h"
#include "scenes/CGameScene.h"
#include "scenes/CSelectScene.h"
#include "scenes/GameState.h"
#include "support/ChildProcess.h"
#include "support/GameHarness.h"

namespace {

TEST(StartClickOnX, AClickOnStartEntersTheWorld) {
    XServer x;
    if (std::string why; !x.StartForClient(why)) GTEST_SKIP() << why;
    {
        GameHarness h;
        if (platform::window::IsHeadless()) GTEST_SKIP() << "no X video for SDL: " << SDL_GetError();
        auto select = [] { return dynamic_cast<CSelectScene*>(CurrentScene.get()); };
        ASSERT_TRUE(h.Await("the select scene with the list, a character in front, the carousel at rest", [&] {
            return select() && select()->slots[size_t(SelectedSlot)].slotNumber != 0 && select()->carouselSteps == 0 &&
                   select()->selectWindow.sliding == 0;
        }));

        const Rect& start = select()->selectWindow.controls[CCharSelectMenu::kStart].rect;
        // xdotool places the pointer in the window's pixels; the picture may be scaled into a larger window
        int windowX = 0, windowY = 0;
        platform::window::PictureToWindow((start.left + start.right) / 2, (start.top + start.bottom) / 2, windowX, windowY);
        const std::string cx = std::to_string(windowX), cy = std::to_string(windowY);
        ASSERT_TRUE(RunToEnd({"xdotool", "search", "--sync", "--onlyvisible", "--name", "Orven Client", "mousemove",
                              "--window", "%1", cx, cy, "click", "1"}));
        EXPECT_TRUE(h.Await("the game scene placed", [] { return GameScene && GameScene->ready == 1; }))
            << "the click at " << cx << "," << cy << " of the window starts the character and the game side places it";
        EXPECT_EQ(h.GameFrames(0x3E9).size(), 1u) << "one request to enter";
    }
    // SDL's video stays up: quitting it unloads X libraries that still hold the renderer's blocks,
    // which the leak check then reports. CTest runs every test in a process of its own.
}

}  // namespace
