// Text typed through ibus and its Hangul engine as a Korean desktop delivers it: a private Xvfb, the
// client's window on SDL's x11 driver, and keys that xdotool sends through the server. In Hangul
// mode the commit of a syllable reaches the field before the key that ended it, whether the engine
// hands that key back or lets it through; Backspace takes a jamo back while one is composing. Run
// with the engine's hand-back on (its default) and off. Skipped where a piece cannot start.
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

namespace {

constexpr const char* kTitle = "orven-ime-test";

intptr_t IgnoreMessages(WindowHandle, uint32_t, uintptr_t, intptr_t) { return 0; }

class InputMethodOnX : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (std::string why; !x.StartForClient(why)) GTEST_SKIP() << why;
        if (std::string why; !ime.Start(GetParam(), why)) GTEST_SKIP() << why;
        codepage::SetGameCodePage(codepage::kCp949);
        window::ResetForTests();
        input::ResetForTests();
        ASSERT_TRUE(window::RegisterClass("InputMethodOnX", IgnoreMessages));
        handle = window::CreateWindow("InputMethodOnX", kTitle, 0, 0, 640, 480);
        if (!handle || window::IsHeadless()) GTEST_SKIP() << "no X video for SDL: " << SDL_GetError();
        window::ShowWindow(handle, 1);
        ASSERT_TRUE(RunToEnd({"xdotool", "search", "--sync", "--onlyvisible", "--name", kTitle, "windowfocus", "--sync"}));
        input::StartTextInput();
    }
    void TearDown() override {
        input::ResetForTests();
        window::ResetForTests();
        SDL_Quit();   // no link to a server that is about to go
    }
    // The window's events through the pump; the field's events applied to a line as an edit line
    // does (Backspace takes the last character, of one or two bytes), Enter marked as "<Enter>".
    void Pump() {
        window::Message m;
        while (window::PeekMessage(m)) {
        }
        for (const input::FieldEvent& e : input::TakeFieldEvents()) {
            if (e.kind == input::FieldEvent::kText) line += e.text;
            else if (e.virtualKey == input::VK_RETURN) line += "<Enter>";
            else if (e.virtualKey == input::VK_BACK && !line.empty())
                line.erase(line.size() - (line.size() >= 2 && uint8_t(line[line.size() - 2]) >= 0x80 ? 2 : 1));
        }
    }
    void Keys(const std::vector<std::string>& keys) {
        std::vector<std::string> args = {"xdotool", "key", "--delay", "40"};
        args.insert(args.end(), keys.begin(), keys.end());
        ASSERT_TRUE(RunToEnd(args));
    }
    // The line and the composition as they stand once the keys sent have all come through.
    bool Shows(const std::string& lineUtf8, const std::string& composingUtf8) {
        const std::string want = codepage::FromUtf8(lineUtf8, codepage::kCp949);
        const std::string composing = codepage::FromUtf8(composingUtf8, codepage::kCp949);
        return Eventually([&] {
            Pump();
            return line == want && input::Composition() == composing;
        });
    }
    std::string Seen() const { return codepage::ToUtf8(line, codepage::kCp949) + " [" + codepage::ToUtf8(input::Composition(), codepage::kCp949) + "]"; }

    XServer x;
    HangulInputMethod ime;
    WindowHandle handle = nullptr;
    std::string line;   // in the code page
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

TEST_P(InputMethodOnX, ASyllableComposingStaysWithItsField) {
    Keys({"shift+space", "g", "k", "s"});
    ASSERT_TRUE(Shows("", "한")) << Seen();
    input::StopTextInput();
    input::StartTextInput();
    line.clear();
    for (int i = 0; i < 10; ++i) Pump();
    Keys({"r", "k"});
    EXPECT_TRUE(Shows("", "가")) << "the next field starts empty: " << Seen();
}

INSTANTIATE_TEST_SUITE_P(HandBack, InputMethodOnX, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "KeysHandedBack" : "KeysLetThrough"; });

}  // namespace
