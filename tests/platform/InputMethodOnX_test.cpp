// Text typed through ibus and its Hangul engine as a Korean desktop delivers it: a private Xvfb, the
// client's window on SDL's x11 driver, and keys that xdotool sends through the server. In Hangul
// mode the commit of a syllable reaches the field before the key that ended it, whether the engine
// hands that key back or lets it through; Backspace takes a jamo back while one is composing. Run
// with the engine's hand-back on (its default) and off. A field asked for Hangul starts in Hangul
// whatever mode the engine was in, and one left in Latin leaves the engine in Latin. Skipped where a
// piece cannot start.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "platform/Input.h"
#include "platform/MessagePump.h"
#include "platform/Window.h"
#include "support/ChildProcess.h"
#include "support/HangulInputMethod.h"
#include "support/RowName.h"

namespace {

constexpr const char* kTitle = "orven-ime-test";

intptr_t IgnoreMessages(WindowHandle, uint32_t, uintptr_t, intptr_t) { return 0; }

class FieldOnX : public ::testing::Test {
protected:
    void StartField(bool handsKeysBack) {
        if (std::string why; !x.StartForClient(why)) GTEST_SKIP() << why;
        if (std::string why; !ime.Start(handsKeysBack, why)) GTEST_SKIP() << why;
        platform::codepage::SetGameCodePage(platform::codepage::kCp949);
        platform::window::ResetForTests();
        platform::input::ResetForTests();
        ASSERT_TRUE(platform::window::RegisterClass("InputMethodOnX", IgnoreMessages));
        handle = platform::window::CreateWindow("InputMethodOnX", kTitle, 0, 0, 640, 480);
        if (!handle || platform::window::IsHeadless()) GTEST_SKIP() << "no X video for SDL: " << SDL_GetError();
        platform::window::ShowWindow(handle, 1);
        ASSERT_TRUE(FocusWindow(kTitle));
        // SDL's own input context takes the engine when the window's focus reaches SDL; the field's
        // takes it after that, as in the client, whose window has the focus long before a field opens.
        ASSERT_TRUE(Eventually([] {
            platform::messagequeue::Message m;
            while (platform::messagepump::PeekMessage(m)) {
            }
            return SDL_GetKeyboardFocus() != nullptr;
        })) << "the window never had the keyboard";
        platform::input::StartTextInput();
    }
    void TearDown() override {
        platform::input::ResetForTests();
        platform::window::ResetForTests();
        SDL_Quit();   // no link to a server that is about to go
    }
    // The window's events through the pump; the field's events applied to a line as an edit line
    // does (Backspace takes the last character, of one or two bytes), Enter marked as "<Enter>" and
    // Left as "<Left>".
    void Pump() {
        platform::messagequeue::Message m;
        while (platform::messagepump::PeekMessage(m)) {
        }
        for (const platform::input::FieldEvent& e : platform::input::TakeFieldEvents()) {
            if (e.kind == platform::input::FieldEvent::kText) line += e.text;
            else if (e.virtualKey == platform::input::VK_RETURN) line += "<Enter>";
            else if (e.virtualKey == platform::input::VK_LEFT) line += "<Left>";
            else if (e.virtualKey == platform::input::VK_BACK && !line.empty())
                line.erase(line.size() - (line.size() >= 2 && uint8_t(line[line.size() - 2]) >= 0x80 ? 2 : 1));
        }
    }
    void Keys(const std::vector<std::string>& keys) { ASSERT_TRUE(PressKeys(keys)); }
    // The line and the composition as they stand once the keys sent have all come through.
    bool Shows(const std::string& lineUtf8, const std::string& composingUtf8) {
        const std::string want = platform::codepage::FromUtf8(lineUtf8, platform::codepage::kCp949);
        const std::string composing = platform::codepage::FromUtf8(composingUtf8, platform::codepage::kCp949);
        return Eventually([&] {
            Pump();
            return line == want && platform::input::Composition() == composing;
        });
    }
    std::string Seen() const { return platform::codepage::ToUtf8(line, platform::codepage::kCp949) + " [" + platform::codepage::ToUtf8(platform::input::Composition(), platform::codepage::kCp949) + "]"; }

    XServer x;
    HangulInputMethod ime;
    WindowHandle handle = nullptr;
    std::string line;   // in the code page
};

class InputMethodOnX : public FieldOnX, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override { StartField(GetParam()); }
};

TEST_P(InputMethodOnX, HangulLineIsCorrectedAndEndsWhole) {
    Keys({"shift+space", "g", "k", "s", "r", "m", "f"});
    ASSERT_TRUE(Shows("한", "글")) << Seen();
    Keys({"BackSpace"});
    ASSERT_TRUE(Shows("한", "그")) << "Backspace takes the last jamo back: " << Seen();
    Keys({"f", "space", "1", "2"});
    ASSERT_TRUE(Shows("한글 12", "")) << "space and digits type after the syllable they end: " << Seen();
    Keys({"BackSpace", "g", "k", "s", "Return"});
    EXPECT_TRUE(Shows("한글 1한<Enter>", "")) << "the last syllable goes in before Enter: " << Seen();
}

TEST_P(InputMethodOnX, LatinModeTypesAsItIs) {
    Keys({"h", "i", "space", "1", "2", "BackSpace", "Return"});
    EXPECT_TRUE(Shows("hi 1<Enter>", "")) << Seen();
}

// Alt's keys are nobody's in a field, a syllable composing or not: Alt+Enter is no Enter and Alt+a
// types nothing, in Hangul and in Latin.
TEST_P(InputMethodOnX, AltCombinationsNeitherEnterNorType) {
    Keys({"shift+space", "g", "k", "s", "alt+Return", "alt+a", "Return"});
    ASSERT_TRUE(Shows("한<Enter>", "")) << Seen();
    Keys({"shift+space", "h", "i", "alt+Return", "alt+a", "Return"});
    EXPECT_TRUE(Shows("한<Enter>hi<Enter>", "")) << Seen();
}

// NumLock is off on a new X server: the keypad's 4 is Left, after the syllable it ends, whether
// the engine hands it back or lets it through.
TEST_P(InputMethodOnX, TheKeypadWithoutNumLockEndsTheSyllableAndMoves) {
    Keys({"shift+space", "g", "k", "s", "KP_Left"});
    EXPECT_TRUE(Shows("한<Left>", "")) << Seen();
}

TEST_P(InputMethodOnX, ASyllableComposingStaysWithItsField) {
    Keys({"shift+space", "g", "k", "s"});
    ASSERT_TRUE(Shows("", "한")) << Seen();
    platform::input::StopTextInput();
    platform::input::StartTextInput();
    line.clear();
    for (int i = 0; i < 10; ++i) Pump();
    Keys({"r", "k"});
    EXPECT_TRUE(Shows("", "가")) << "the next field starts empty: " << Seen();
}

INSTANTIATE_TEST_SUITE_P(HandBack, InputMethodOnX, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "KeysHandedBack" : "KeysLetThrough"; });

// The mode a field asks for. Keys typed first in a field that asks nothing put the engine in a mode
// and leave a composition; then the mode is asked for while the field goes on, or before it starts
// again (as a field that replaces another), or after it has stopped and before the next starts (as a
// field opened from the world), or before it stops, when the engine's mode is read from outside and
// a field that asks nothing is started. Then the keys of the row.
struct ModeCase {
    const char* name;
    std::vector<std::string> before;
    const char* beforeShows;   // the composition they leave
    bool native;
    enum Field { kSame, kRestarted, kFromNone, kLeft } field;
    std::vector<std::string> keys;
    const char* line;
    const char* composing;
    int modeWhenLeft;          // kLeft: 1 Hangul, 0 Latin
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class InputMethodModeOnX : public FieldOnX, public ::testing::WithParamInterface<ModeCase> {
protected:
    void SetUp() override { StartField(true); }
};

TEST_P(InputMethodModeOnX, FieldsGetTheModeTheyAskFor) {
    const ModeCase& c = GetParam();
    Keys(c.before);
    ASSERT_TRUE(Shows("", c.beforeShows)) << Seen();
    if (c.field == ModeCase::kFromNone) platform::input::StopTextInput();
    platform::input::SetNativeMode(c.native);
    if (c.field == ModeCase::kRestarted || c.field == ModeCase::kLeft) platform::input::StopTextInput();
    if (c.field == ModeCase::kLeft) {
        EXPECT_EQ(ime.Mode(), c.modeWhenLeft);
    }
    if (c.field != ModeCase::kSame) platform::input::StartTextInput();
    Keys(c.keys);
    EXPECT_TRUE(Shows(c.line, c.composing)) << Seen();
}

INSTANTIATE_TEST_SUITE_P(
    Table, InputMethodModeOnX,
    ::testing::Values(
        ModeCase{"a field opened in Latin types Hangul", {}, "", true, ModeCase::kFromNone, {"g", "k", "s"}, "", "한", -1},
        ModeCase{"a field opened in Hangul is not flipped to Latin", {"shift+space", "g"}, "ㅎ", true,
                 ModeCase::kFromNone, {"g", "k", "s"}, "", "한", -1},
        ModeCase{"a field that replaces a Latin one types Hangul", {}, "", true, ModeCase::kRestarted, {"g", "k", "s"},
                 "", "한", -1},
        ModeCase{"a field left in Hangul leaves the engine in Latin", {"shift+space", "g"}, "ㅎ", false,
                 ModeCase::kLeft, {"h", "i"}, "hi", "", 0},
        ModeCase{"a field left in Latin is not flipped to Hangul", {}, "", false, ModeCase::kLeft, {"h", "i"}, "hi",
                 "", 0},
        ModeCase{"Hangul asked in a field drops the syllable composing, not types it", {"shift+space", "g", "k"},
                 "하", true, ModeCase::kSame, {"r", "k"}, "", "가", -1}),
    [](const auto& info) { return RowName(info.param.name); });

}  // namespace
