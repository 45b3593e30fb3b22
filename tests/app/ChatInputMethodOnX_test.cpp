// A chat line typed in Hangul in the running client, as a Korean player types it: the client's
// window on a private X server, ibus with its Hangul engine, and every key (Enter that opens the
// line, the jamo, Backspace, space, digits and Enter that sends it) sent through the server by
// xdotool. The line opens in Hangul mode with the engine in Latin, and sending it leaves the engine
// in Latin for the world's keys; the next line opens in Hangul again. Skipped where Xvfb, xdotool,
// ibus or its Hangul engine cannot start.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "app/Globals.h"
#include "input/CEditLine.h"
#include "input/CImeInput.h"
#include "input/EditBox.h"
#include "platform/CodePage.h"
#include "platform/Window.h"
#include "scenes/CGameScene.h"
#include "support/ChildProcess.h"
#include "support/GameHarness.h"
#include "support/HangulInputMethod.h"

namespace {

TEST(ChatInputMethodOnX, AHangulLineIsTypedCorrectedAndSentWithEnter) {
    XServer x;
    if (std::string why; !x.StartForClient(why)) GTEST_SKIP() << why;
    HangulInputMethod ime;
    if (std::string why; !ime.Start(true, why)) GTEST_SKIP() << why;
    {
        GameHarness h;
        if (platform::window::IsHeadless()) GTEST_SKIP() << "no X video for SDL: " << SDL_GetError();
        ASSERT_TRUE(h.EnterWorld(0));
        ASSERT_TRUE(FocusWindow("Orven Client"));
        ASSERT_EQ(ime.Mode(), 0) << "the engine starts in Latin";
        ASSERT_TRUE(PressKeys({"Return"}));
        ASSERT_TRUE(h.Await("Enter to open the chat line", [] { return ImeInput.mode != kNoTextField; }));
        // a jamo taken back; space and digits after a syllable; a digit deleted; the last syllable
        // still composing when Enter goes down
        ASSERT_TRUE(PressKeys({"d", "k", "s", "s", "u", "d", "BackSpace", "d", "space", "1", "2", "BackSpace", "g", "k",
                               "s", "Return"}));
        ASSERT_TRUE(h.Await("the line to go out", [&] { return !h.GameFrames(0x3ED).empty(); }))
            << "the line holds " << platform::codepage::ToUtf8(EditBox_Line().Text(), platform::codepage::kCp949) << " mode " << int(ImeInput.mode);
        const std::string line = platform::codepage::FromUtf8("안녕 1한", platform::codepage::kCp949);
        std::vector<uint8_t> want = {0xED, 0x03, uint8_t(line.size())};
        want.insert(want.end(), line.begin(), line.end());
        EXPECT_EQ(h.GameFrames(0x3ED).at(0), want);
        ASSERT_TRUE(h.Await("the line to close", [] { return ImeInput.mode == kNoTextField; }));
        EXPECT_EQ(ime.Mode(), 0) << "the world's keys find the engine in Latin";
        ASSERT_TRUE(PressKeys({"Return"}));
        ASSERT_TRUE(h.Await("Enter to open the next line", [] { return ImeInput.mode != kNoTextField; }));
        ASSERT_TRUE(PressKeys({"r", "k", "Return"}));
        ASSERT_TRUE(h.Await("a second line to go out", [&] { return h.GameFrames(0x3ED).size() >= 2; }))
            << "the line holds " << platform::codepage::ToUtf8(EditBox_Line().Text(), platform::codepage::kCp949);
        const std::string second = platform::codepage::FromUtf8("가", platform::codepage::kCp949);
        std::vector<uint8_t> wantSecond = {0xED, 0x03, uint8_t(second.size())};
        wantSecond.insert(wantSecond.end(), second.begin(), second.end());
        EXPECT_EQ(h.GameFrames(0x3ED).at(1), wantSecond) << "the next line opens in Hangul again";
    }
    // SDL's video stays up: quitting it unloads X libraries that still hold the renderer's blocks,
    // which the leak check then reports. CTest runs every test in a process of its own.
}

}  // namespace
