// The keys a text field takes, pressed in the running client's chat line as a player presses them:
// the client's window on a private X server, every key sent through the server by xdotool, once
// through ibus with its Hangul engine and once through SDL's own text entry (no input method
// running). An Alt combination neither sends the line nor types its letter; the keypad moves the
// caret with NumLock off and types its digit with NumLock on. Skipped where a piece cannot start.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <optional>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "input/CEditLine.h"
#include "input/CImeInput.h"
#include "input/EditBox.h"
#include "platform/CodePage.h"
#include "platform/Window.h"
#include "support/ChildProcess.h"
#include "support/GameHarness.h"
#include "support/HangulInputMethod.h"
#include "support/RowName.h"

namespace {

std::vector<uint8_t> ChatFrame(const std::string& line) {
    std::vector<uint8_t> frame = {0xED, 0x03, uint8_t(line.size())};
    for (char ch : line) frame.push_back(uint8_t(ch));
    return frame;
}

struct EntryCase {
    const char* name;
    bool ibus;
    std::vector<std::string> toLatin;   // the keys that make the line type Latin letters
};

void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

class FieldKeysOnX : public ::testing::TestWithParam<EntryCase> {};

// xdotool presses the key that carries the keysym it is given and sets the modifiers that keysym
// needs, NumLock among them: the keypad's 4 is named by its keysym without NumLock, KP_Left, so that
// it is pressed under the NumLock state the test has set.
TEST_P(FieldKeysOnX, AltCombinationsAndTheKeypadInTheChatLine) {
    const EntryCase& c = GetParam();
    XServer x;
    if (std::string why; !x.StartForClient(why)) GTEST_SKIP() << why;
    std::optional<HangulInputMethod> ime;
    if (c.ibus) {
        ime.emplace();
        if (std::string why; !ime->Start(true, why)) GTEST_SKIP() << why;
    }
    {
        GameHarness h;
        if (platform::window::IsHeadless()) GTEST_SKIP() << "no X video for SDL: " << SDL_GetError();
        ASSERT_TRUE(h.EnterWorld(0));
        ASSERT_TRUE(FocusWindow("Orven Client"));
        auto seen = [] {
            return "the line holds \"" + platform::codepage::ToUtf8(EditBox_Line().Text(), platform::codepage::kCp949) + "\", caret " +
                   std::to_string(EditBox_Line().Caret());
        };
        ASSERT_TRUE(PressKeys({"Return"}));
        ASSERT_TRUE(h.Await("Enter to open the chat line", [] { return ImeInput.mode != kNoTextField; }));
        ASSERT_EQ(SDL_IsTextInputActive() == SDL_TRUE, !c.ibus) << "SDL's text entry runs only where ibus does not";
        ASSERT_TRUE(PressKeys(c.toLatin));
        // NumLock is off on a new X server: the keypad's 4 is Left
        ASSERT_TRUE(PressKeys({"a", "b", "c", "KP_Left", "x"}));
        ASSERT_TRUE(h.Await("four letters", [] { return EditBox_Line().Text().size() >= 4; })) << seen();
        EXPECT_EQ(EditBox_Line().Text(), "abxc") << "x goes in before c, where the keypad's Left put the caret";
        EXPECT_EQ(EditBox_Line().Caret(), 3u);
        // End is the mark that the Alt keys before it have all come through.
        ASSERT_TRUE(PressKeys({"alt+a", "alt+Return", "End"}));
        ASSERT_TRUE(h.Await("End after the Alt keys", [&] {
            return EditBox_Line().Caret() >= 4 || ImeInput.mode == kNoTextField || !h.SentFrames(0x3ED).empty();
        })) << seen();
        ASSERT_TRUE(h.SentFrames(0x3ED).empty()) << "Alt+Enter sent the line";
        ASSERT_NE(ImeInput.mode, kNoTextField) << "Alt+Enter closed the line";
        EXPECT_EQ(EditBox_Line().Text(), "abxc") << "Alt+a typed its letter";
        ASSERT_TRUE(PressKeys({"Return"}));
        ASSERT_TRUE(h.Await("Enter to send the line", [&] { return !h.SentFrames(0x3ED).empty(); })) << seen();
        EXPECT_EQ(h.SentFrames(0x3ED).at(0), ChatFrame("abxc"));
        ASSERT_TRUE(h.Await("the line to close", [] { return ImeInput.mode == kNoTextField; }));

        ASSERT_TRUE(PressKeys({"Num_Lock", "Return"}));
        ASSERT_TRUE(h.Await("Enter to open the next line", [] { return ImeInput.mode != kNoTextField; }));
        ASSERT_TRUE(PressKeys({"KP_Left", "Return"}));
        ASSERT_TRUE(h.Await("the second line to go out", [&] { return h.SentFrames(0x3ED).size() >= 2; })) << seen();
        EXPECT_EQ(h.SentFrames(0x3ED).at(1), ChatFrame("4")) << "with NumLock on the keypad types its digit";
    }
    // SDL's video stays up: quitting it unloads X libraries that still hold the renderer's blocks,
    // which the leak check then reports. CTest runs every test in a process of its own.
}

INSTANTIATE_TEST_SUITE_P(Entry, FieldKeysOnX,
                         ::testing::Values(EntryCase{"through ibus and its Hangul engine", true, {"shift+space"}},
                                           EntryCase{"through SDL's own text entry", false, {}}),
                         [](const auto& info) { return RowName(info.param.name); });

}  // namespace
