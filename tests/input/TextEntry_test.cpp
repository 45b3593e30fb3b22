// The text-entry line driven by synthetic SDL events, as the desktop's input method sends them.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/WinMain.h"
#include "input/CEditLine.h"
#include "input/CImeInput.h"
#include "input/EditBox.h"
#include "platform/CodePage.h"
#include "platform/Input.h"
#include "scenes/GameState.h"

namespace {

// Stands in as the current scene and records the keys that the window procedure passes on. The key
// list belongs to the fixture, which outlives the scene; entryAtKey belongs to the scene and goes
// when CurrentScene is reset.
struct KeyScene : CScene {
    std::vector<uintptr_t>* keys;
    std::vector<std::string> entryAtKey;   // what the entry read when each key came
    explicit KeyScene(std::vector<uintptr_t>* k) : keys(k) {}
    int Init() override { return 1; }
    void Release() override {}
    void Draw() override {}
    void Update() override {}
    void ProcessPackets() override {}
    void OnKeyDown(uintptr_t vk) override {
        keys->push_back(vk);
        char text[260];
        ImeInput.GetText(text);
        entryAtKey.push_back(text);
    }
};

struct Step {
    enum Kind { kCompose, kCommit, kKey } kind;
    std::string utf8;
    SDL_Scancode key = SDL_SCANCODE_UNKNOWN;
};

// Builds the SDL event for one step. A key step sends its press inside the branch and then reuses
// the event as the release, which the call at the end sends; the other kinds send just that one
// event.
void Send(const Step& s) {
    SDL_Event e{};
    if (s.kind == Step::kCompose) {
        e.type = SDL_TEXTEDITING;
        // The event starts zeroed and the copy stops one byte short, so the text stays terminated
        // even when it is cut.
        std::strncpy(e.edit.text, s.utf8.c_str(), sizeof e.edit.text - 1);
    } else if (s.kind == Step::kCommit) {
        e.type = SDL_TEXTINPUT;
        std::strncpy(e.text.text, s.utf8.c_str(), sizeof e.text.text - 1);
    } else {
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = s.key;
        platform::input::HandleSdlEvent(e);
        e.type = SDL_KEYUP;
    }
    platform::input::HandleSdlEvent(e);
}

std::string Cp949(const char* utf8) { return platform::codepage::FromUtf8(utf8, platform::codepage::kCp949); }

class TextEntry : public ::testing::Test {
protected:
    void SetUp() override {
        platform::codepage::SetGameCodePage(platform::codepage::kCp949);
        platform::input::ResetForTests();
        // WndProc is handed over so that keys the edit line does not use can reach CurrentScene.
        EditBox_Create(nullptr, WndProc);
        CurrentScene = std::make_unique<KeyScene>(&keys);
    }
    void TearDown() override {
        ImeInput.SetActive(false, 255, nullptr);
        EditBox_Destroy();
        CurrentScene.reset();
        platform::input::ResetForTests();
    }
    // The committed text the edit line holds.
    std::string Typed() {
        // Both calls are needed: the first applies the waiting events to the edit line, the second
        // copies the line into typedText.
        EditBox_ProcessInput();
        ImeInput.SetDrawPos(10, 400);
        return ImeInput.typedText;
    }
    // What Enter reads: the committed text and the syllable still being composed.
    std::string WithComposition() {
        char buffer[260];
        ImeInput.GetText(buffer);
        return buffer;
    }
    std::vector<uintptr_t> keys;
};

TEST_F(TextEntry, EventsAsTheInputMethodSendsThem) {
    struct Case { const char* name; uint8_t limit; std::vector<Step> steps; std::string typed; std::string composing; };
    // Limits count CP949 bytes. With 3, a and one syllable fill the line and the second syllable
    // is refused; with 5, abcd leaves one byte, too few for the syllable, so it is dropped whole.
    // After a commit the composition is empty without a clearing event.
    const Case cases[] = {
        {"hangul syllable is stored as two CP949 bytes", 12,
         {{Step::kCompose, "ㅎ"}, {Step::kCompose, "하"}, {Step::kCompose, "한"}, {Step::kCommit, "한"}}, Cp949("한"), ""},
        {"composition is shown but not typed until committed", 12, {{Step::kCommit, "a"}, {Step::kCompose, "가"}},
         "a", Cp949("가")},
        {"cancelled composition leaves nothing", 12, {{Step::kCompose, "가"}, {Step::kCompose, ""}}, "", ""},
        {"limit is counted in bytes", 3, {{Step::kCommit, "a"}, {Step::kCommit, "한"}, {Step::kCommit, "글"}},
         "a" + Cp949("한"), ""},
        {"overlong commit is cut on a character boundary", 5, {{Step::kCommit, "abcd한"}}, "abcd", ""},
        {"backspace takes the whole syllable", 12,
         {{Step::kCommit, "a한"}, {Step::kKey, "", SDL_SCANCODE_BACKSPACE}}, "a", ""},
    };
    for (const auto& c : cases) {
        ImeInput.SetActive(true, c.limit, nullptr);
        EXPECT_TRUE(platform::input::TextInputActive()) << c.name;
        for (const Step& s : c.steps) Send(s);
        EXPECT_EQ(Typed(), c.typed) << c.name;
        EXPECT_EQ(platform::input::Composition(), c.composing) << c.name;
        // The caret is at the end in these cases, so the composed syllable simply follows the
        // typed text.
        EXPECT_EQ(WithComposition(), c.typed + c.composing) << c.name;
        ImeInput.SetActive(false, 255, nullptr);
    }
}

TEST_F(TextEntry, StartAndStopMoveTheKeyboard) {
    ImeInput.SetActive(true, 12, "abc");
    EXPECT_EQ(ImeInput.fieldId, kPlainEntryField);
    EXPECT_EQ(Typed(), "abc");
    EXPECT_EQ(EditBox_GetSelStart(), 3u);
    // This call comes while the plain field is still active, so it also shows that a new field
    // replaces the old one without a stop between.
    ImeInput.StartWithPrompt("Amount:", true, 8, nullptr);
    EXPECT_EQ(ImeInput.fieldId, kPromptEntryField);
    EXPECT_EQ(ImeInput.mode, kPromptEntryField);
    EXPECT_STREQ(ImeInput.prompt, "Amount:");
    ImeInput.SetActive(false, 255, nullptr);
    EXPECT_EQ(ImeInput.fieldId, kNoTextField);
    EXPECT_STREQ(ImeInput.typedText, "");
    EXPECT_STREQ(ImeInput.prompt, "");
    EXPECT_FALSE(platform::input::TextInputActive());
    // An overlong prompt is cut to its field.
    std::string longPrompt(400, 'p');
    ImeInput.StartWithPrompt(longPrompt.c_str(), true, 8, nullptr);
    // prompt is an array, so sizeof gives its full size; one byte is kept for the terminator.
    EXPECT_EQ(std::strlen(ImeInput.prompt), sizeof ImeInput.prompt - 1);
}

TEST_F(TextEntry, EnterEscapeAndPageKeysReachTheScene) {
    ImeInput.SetActive(true, 12, nullptr);
    // A and Left go in but must not come out at the scene; the other four arrive in the order
    // sent, and releases add nothing.
    for (SDL_Scancode k : {SDL_SCANCODE_A, SDL_SCANCODE_RETURN, SDL_SCANCODE_ESCAPE, SDL_SCANCODE_PAGEUP,
                           SDL_SCANCODE_PAGEDOWN, SDL_SCANCODE_LEFT})
        Send({Step::kKey, "", k});
    EditBox_ProcessInput();
    EXPECT_EQ(keys, (std::vector<uintptr_t>{0x0D, 0x1B, 0x21, 0x22}));
}

// Everything typed between two frames arrives in one batch; Enter still reads the whole line, as
// each frame's draw mirrors the line into the entry.
TEST_F(TextEntry, TextAndEnterBetweenTwoFramesSendTheWholeLine) {
    ImeInput.SetActive(true, 12, nullptr);
    for (const Step& s : {Step{Step::kCommit, "ab"}, Step{Step::kKey, "", SDL_SCANCODE_RETURN}, Step{Step::kCommit, "c"},
                          Step{Step::kKey, "", SDL_SCANCODE_RETURN}})
        Send(s);
    // The first Enter must read ab and not abc, so the text queued behind it has to wait until the
    // scene has seen the key. Four frames leave room for a batch that is worked off over several.
    for (int frame = 0; frame < 4; ++frame) Typed();
    EXPECT_EQ(keys, (std::vector<uintptr_t>{0x0D, 0x0D}));
    EXPECT_EQ(static_cast<KeyScene&>(*CurrentScene).entryAtKey, (std::vector<std::string>{"ab", "abc"}));
}

TEST(ComposeText, ModesRewriteTheLine) {
    struct Case { const char* name; std::string old; std::string text; uint32_t mode; std::string want; };
    // Mode 3 goes by the first space. In /w old hello there it keeps /w and puts the new name and
    // a space after it, dropping the rest; with no space nothing changes, and a space at the start
    // leaves an empty line.
    const Case cases[] = {
        {"mode 1 appends", "ab", "cd", 1, "abcd"},
        {"mode 2 replaces", "ab", "/w ", 2, "/w "},
        {"mode 3 replaces the whisper target", "/w old hello there", "new", 3, "/w new "},
        {"mode 3 without a space keeps the text", "hello", "new", 3, "hello"},
        {"mode 3 with a leading space empties", " hello", "new", 3, ""},
        {"other modes empty", "hello", "x", 7, ""},
        {"composed text is cut to the buffer", "", std::string(300, 'z'), 2, std::string(255, 'z')},
    };
    EditBox_Create(nullptr);
    for (const auto& c : cases) {
        EditBox_SetText(true, 255, c.old.c_str());
        EditBox_ComposeText(c.text.c_str(), c.mode);
        EXPECT_EQ(EditBox_Line().Text(), c.want) << c.name;
        EXPECT_EQ(EditBox_GetSelStart(), c.want.size()) << c.name;
    }
    EditBox_Destroy();
    platform::input::ResetForTests();
}

}  // namespace
