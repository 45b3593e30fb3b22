/*
 * Drives the input module with hand-made SDL events and checks what each kind of reader gets from
 * them. The key table tests call the lookups directly and need no window. The others push events
 * into SDL's queue and drain the message pump, which updates the polled keys, buttons and cursor,
 * and sends key-downs to the window's messages or, while text input is on, to the field's queue.
 * That state is global to the process, so the fixture resets it around each test, and the tables
 * whose rows could disturb each other reset it per row as well.
 */
#include "platform/Input.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/CodePage.h"
#include "platform/MessagePump.h"
#include "platform/Window.h"

namespace {

// Registering the class needs a window procedure, but these tests read messages straight from the
// pump and dispatch none, so what it returns plays no part.
intptr_t IgnoreMessages(WindowHandle, uint32_t, uintptr_t, intptr_t) { return 0; }

// A headless window whose pump feeds the input module, driven by synthetic SDL events.
class InputTest : public ::testing::Test {
protected:
    // A failed ASSERT here makes gtest skip the test's body but still run TearDown, so TearDown
    // has to work after a half-finished set-up too.
    void SetUp() override {
        platform::window::ResetForTests();
        ASSERT_TRUE(platform::window::RegisterClass("InputTest", IgnoreMessages));
        ASSERT_NE(platform::window::CreateWindow("InputTest", "input", 0, 0, 640, 480), nullptr);
        platform::input::ResetForTests();
        platform::codepage::SetGameCodePage(platform::codepage::kCp949);
    }
    // The code page is put back because the text entry table switches it to GBK for one row, and
    // it would otherwise carry over into whatever runs next in this process.
    void TearDown() override {
        platform::input::ResetForTests();
        platform::window::ResetForTests();
        platform::codepage::SetGameCodePage(platform::codepage::kCp949);
    }
    // Pushes the events and pumps them; the messages the queue received come back.
    std::vector<platform::messagequeue::Message> Feed(std::vector<SDL_Event> events) {
        // SDL_PushEvent answers 1 when the event was queued, 0 when a filter dropped it and a
        // negative number on failure, so a lost event shows here and not as a puzzling state
        // later. EXPECT is used because ASSERT cannot return from a function that has a result.
        for (SDL_Event& e : events) EXPECT_EQ(SDL_PushEvent(&e), 1);
        std::vector<platform::messagequeue::Message> out;
        // The queue is drained to its end, so events that post no message are handled too and
        // nothing is left for the next call. An empty list of events still runs the pump once.
        platform::messagequeue::Message m;
        while (platform::messagepump::PeekMessage(m)) out.push_back(m);
        return out;
    }
    // The modifiers travel in the event itself, so a test can have Alt held for one key without
    // sending Alt's own key-down first. keysym.sym stays 0, so the codes the tests expect come
    // from the scancode and the modifiers alone.
    static SDL_Event Key(SDL_Scancode sc, bool down, uint16_t mod = KMOD_NONE, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat;
        e.key.keysym.scancode = sc;
        e.key.keysym.mod = mod;
        return e;
    }
    // A button event carries its own position, and the cursor is expected to follow it without a
    // motion event before it.
    static SDL_Event Button(uint8_t button, bool down, int x, int y) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event Motion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        return e;
    }
    // SDL marks a wheel that reports the opposite direction as flipped and leaves y as it came;
    // the receiver has to turn the sign back.
    static SDL_Event Wheel(int y, bool flipped = false) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = y;
        e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
        return e;
    }
    // SDL's text field is a fixed array. Copying at most its size less one into a zeroed event
    // keeps the final zero, but longer text would be cut, perhaps inside a UTF-8 character, so the
    // samples must stay short.
    static SDL_Event Typed(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
        return e;
    }
    // An empty string stands for a composition that was cancelled. The cursor and length of the
    // edit stay 0, so only the text is under test.
    static SDL_Event Composing(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTEDITING;
        std::strncpy(e.edit.text, utf8, sizeof e.edit.text - 1);
        return e;
    }
};

// Each row is looked up with NumLock on, which is why keypad 8 is expected as the digit 0x68 and
// not as Up. Extended keys have the plain key's code with 0x80 added: left Alt is 0x38 and right
// Alt 0xB8, while both share the virtual key 0x12.
TEST(InputKeyTable, KeysHaveTheirDirectInputAndVirtualCodes) {
    struct Case { const char* name; SDL_Scancode sc; uint8_t code; uint32_t vk; };
    const Case kCases[] = {
        {"escape is code 1", SDL_SCANCODE_ESCAPE, 0x01, 0x1B},
        {"digit row starts at 2", SDL_SCANCODE_1, 0x02, '1'},
        {"zero ends the digit row", SDL_SCANCODE_0, 0x0B, '0'},
        {"letters follow the rows, not the alphabet", SDL_SCANCODE_R, 0x13, 'R'},
        {"X on the bottom row", SDL_SCANCODE_X, 0x2D, 'X'},
        {"P ends the top row", SDL_SCANCODE_P, 0x19, 'P'},
        {"left bracket", SDL_SCANCODE_LEFTBRACKET, 0x1A, 0xDB},
        {"right bracket", SDL_SCANCODE_RIGHTBRACKET, 0x1B, 0xDD},
        {"L", SDL_SCANCODE_L, 0x26, 'L'},
        {"semicolon", SDL_SCANCODE_SEMICOLON, 0x27, 0xBA},
        {"apostrophe", SDL_SCANCODE_APOSTROPHE, 0x28, 0xDE},
        {"B", SDL_SCANCODE_B, 0x30, 'B'},
        {"left alt", SDL_SCANCODE_LALT, 0x38, 0x12},
        {"right alt is the extended alt", SDL_SCANCODE_RALT, 0xB8, 0x12},
        {"print screen is SysRq", SDL_SCANCODE_PRINTSCREEN, 0xB7, 0x2C},
        {"keypad enter is extended, still Return", SDL_SCANCODE_KP_ENTER, 0x9C, 0x0D},
        {"right control is extended", SDL_SCANCODE_RCTRL, 0x9D, 0x11},
        {"arrow up is extended, not keypad 8", SDL_SCANCODE_UP, 0xC8, 0x26},
        {"keypad 8 keeps its own code with NumLock on", SDL_SCANCODE_KP_8, 0x48, 0x68},
        {"page up", SDL_SCANCODE_PAGEUP, 0xC9, 0x21},
        {"page down", SDL_SCANCODE_PAGEDOWN, 0xD1, 0x22},
        {"end", SDL_SCANCODE_END, 0xCF, 0x23},
        {"F11 is not after F10", SDL_SCANCODE_F11, 0x57, 0x7A},
        {"keypad divide is extended", SDL_SCANCODE_KP_DIVIDE, 0xB5, 0x6F},
        {"ISO key beside left shift", SDL_SCANCODE_NONUSBACKSLASH, 0x56, 0xE2},
        {"Hangul key has a virtual key only", SDL_SCANCODE_LANG1, 0x00, 0x15},
        {"an unknown scancode has neither", SDL_SCANCODE_UNKNOWN, 0x00, 0},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(platform::input::KeyCodeFromScancode(c.sc), c.code) << c.name;
        EXPECT_EQ(platform::input::VirtualKeyFromScancode(c.sc, KMOD_NUM), c.vk) << c.name;
    }
    // -1 and SDL_NUM_SCANCODES lie just outside the range on either side. They must give 0, the
    // answer for a key that has no code, and not read past a table.
    EXPECT_EQ(platform::input::KeyCodeFromScancode(-1), 0);
    EXPECT_EQ(platform::input::KeyCodeFromScancode(SDL_NUM_SCANCODES), 0);
    EXPECT_EQ(platform::input::VirtualKeyFromScancode(-1, KMOD_NONE), 0u);
    EXPECT_EQ(platform::input::VirtualKeyFromScancode(SDL_NUM_SCANCODES, KMOD_NONE), 0u);
}

// The keypad's digits and point by NumLock and Shift: the key printed under each with NumLock off
// or Shift held, the digit otherwise; the DirectInput code is the keypad's whatever the state.
TEST(InputKeyTable, KeypadKeysFollowNumLockAndShift) {
    // digit is the virtual key with NumLock in effect, printed the one without it. Keys that
    // NumLock does not change, such as minus and Enter, have the same value in both, so the same
    // loop covers them.
    struct Case { const char* name; SDL_Scancode sc; uint8_t code; uint32_t digit, printed; };
    const Case kCases[] = {
        {"keypad 7 is Home", SDL_SCANCODE_KP_7, 0x47, 0x67, 0x24},
        {"keypad 8 is Up", SDL_SCANCODE_KP_8, 0x48, 0x68, 0x26},
        {"keypad 9 is Page Up", SDL_SCANCODE_KP_9, 0x49, 0x69, 0x21},
        {"keypad 4 is Left", SDL_SCANCODE_KP_4, 0x4B, 0x64, 0x25},
        {"keypad 5 is Clear", SDL_SCANCODE_KP_5, 0x4C, 0x65, 0x0C},
        {"keypad 6 is Right", SDL_SCANCODE_KP_6, 0x4D, 0x66, 0x27},
        {"keypad 1 is End", SDL_SCANCODE_KP_1, 0x4F, 0x61, 0x23},
        {"keypad 2 is Down", SDL_SCANCODE_KP_2, 0x50, 0x62, 0x28},
        {"keypad 3 is Page Down", SDL_SCANCODE_KP_3, 0x51, 0x63, 0x22},
        {"keypad 0 is Insert", SDL_SCANCODE_KP_0, 0x52, 0x60, 0x2D},
        {"keypad point is Delete", SDL_SCANCODE_KP_PERIOD, 0x53, 0x6E, 0x2E},
        {"keypad minus has nothing under it", SDL_SCANCODE_KP_MINUS, 0x4A, 0x6D, 0x6D},
        {"keypad Enter is Return either way", SDL_SCANCODE_KP_ENTER, 0x9C, 0x0D, 0x0D},
    };
    // digit tells which column of the key's row is expected. It is true only with NumLock on and
    // neither Shift held: Shift turns NumLock's digit into the printed key, but with NumLock off
    // it does not bring the digit back.
    struct State { const char* name; uint16_t mod; bool digit; };
    const State kStates[] = {
        {"NumLock off", KMOD_NONE, false},
        {"NumLock on", KMOD_NUM, true},
        {"NumLock on with the left Shift", KMOD_NUM | KMOD_LSHIFT, false},
        {"NumLock on with the right Shift", KMOD_NUM | KMOD_RSHIFT, false},
        {"NumLock off with Shift", KMOD_LSHIFT, false},
        {"NumLock on with Ctrl, which is no Shift", KMOD_NUM | KMOD_LCTRL, true},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(platform::input::KeyCodeFromScancode(c.sc), c.code) << c.name << ": the keypad's own code";
        for (const State& st : kStates)
            EXPECT_EQ(platform::input::VirtualKeyFromScancode(c.sc, st.mod), st.digit ? c.digit : c.printed)
                << c.name << ", " << st.name;
    }
    // The arrow and keypad 4 can both give 0x25, but only the keypad's answer depends on NumLock;
    // the arrow must keep 0x25 when it is on.
    EXPECT_EQ(platform::input::VirtualKeyFromScancode(SDL_SCANCODE_LEFT, KMOD_NUM), 0x25u) << "the arrow is no keypad key";
}

// The polled keyboard is an array with one byte per code, so two keys with the same code could not
// be told apart there. This walks the scancodes from A to the application key and the eight
// modifiers, which stand in a separate range.
TEST(InputKeyTable, EveryKeyOfAFullKeyboardHasItsOwnCode) {
    std::vector<int> keys;
    for (int sc = SDL_SCANCODE_A; sc <= SDL_SCANCODE_APPLICATION; ++sc)
        if (sc != SDL_SCANCODE_NONUSHASH) keys.push_back(sc);   // the ISO key in the backslash's place
    for (int sc = SDL_SCANCODE_LCTRL; sc <= SDL_SCANCODE_RGUI; ++sc) keys.push_back(sc);
    std::map<uint8_t, int> owner;
    for (int sc : keys) {
        uint8_t code = platform::input::KeyCodeFromScancode(sc);
        EXPECT_NE(code, 0) << SDL_GetScancodeName(SDL_Scancode(sc));
        EXPECT_NE(platform::input::VirtualKeyFromScancode(sc, KMOD_NUM), 0u) << SDL_GetScancodeName(SDL_Scancode(sc));
        // emplace leaves the map alone when the code is taken and hands back the earlier entry, so
        // the failure can name both keys that share it.
        auto [it, fresh] = owner.emplace(code, sc);
        EXPECT_TRUE(fresh) << SDL_GetScancodeName(SDL_Scancode(sc)) << " shares code " << int(code) << " with "
                           << SDL_GetScancodeName(SDL_Scancode(it->second));
    }
}

TEST_F(InputTest, KeyStateFollowsDownAndUp) {
    uint8_t state[256];
    // The array is indexed by the key's code: A is 0x1E, and right Alt is 0xB8, which must leave
    // left Alt's 0x38 up. A key that is down reads 0x80, the high bit.
    Feed({Key(SDL_SCANCODE_A, true), Key(SDL_SCANCODE_RALT, true)});
    platform::input::ReadKeyboard(state);
    EXPECT_EQ(state[0x1E], 0x80);
    EXPECT_EQ(state[0xB8], 0x80);
    EXPECT_EQ(state[0x38], 0x00);
    Feed({Key(SDL_SCANCODE_A, false)});
    platform::input::ReadKeyboard(state);
    EXPECT_EQ(state[0x1E], 0x00);
    EXPECT_TRUE(platform::input::KeyDown(0xB8));
    // KeyDown tells how the key stands now, while ReadKeyboard also shows a press that came and
    // went since the last read. KeyDown is asked first here, and the read after it still finds the
    // tap, so asking does not use it up.
    Feed({Key(SDL_SCANCODE_B, true), Key(SDL_SCANCODE_B, false)});
    EXPECT_FALSE(platform::input::KeyDown(0x30)) << "not held now";
    platform::input::ReadKeyboard(state);
    EXPECT_EQ(state[0x30], 0x80) << "a tap between reads is down for one read";
    EXPECT_EQ(state[0xB8], 0x80) << "a key held throughout stays down";
    platform::input::ReadKeyboard(state);
    EXPECT_EQ(state[0x30], 0x00) << "and up on the next";
}

// lParam is built as in a Windows key message: repeat count 1 in the low word, the scan code in
// bits 16 to 23, bit 24 for an extended key, bit 29 for Alt and bit 30 for a key already down.
// Page Down has the code 0xD1, so it becomes scan code 0x51 with bit 24, 0x01510001. A with Alt is
// 0x20000000 + 0x001E0000 + 1 = 0x201E0001. AltGr, as Ctrl and Alt together, leaves bit 29 clear.
TEST_F(InputTest, KeyDownsBecomeWindowMessages) {
    struct Case {
        const char* name; SDL_Event event; size_t messages; uint32_t message; uintptr_t vk; intptr_t lParam;
    };
    const Case kCases[] = {
        {"plain letter", Key(SDL_SCANCODE_A, true), 1, platform::messagequeue::WM_KEYDOWN, 'A', 0x001E0001},
        {"Alt with a letter arrives as the plain letter", Key(SDL_SCANCODE_A, true, KMOD_LALT), 1,
         platform::messagequeue::WM_SYSKEYDOWN, 'A', 0x201E0001},
        {"Alt itself is a system key", Key(SDL_SCANCODE_LALT, true, KMOD_LALT), 1, platform::messagequeue::WM_SYSKEYDOWN,
         platform::input::VK_MENU, 0x20380001},
        {"AltGr (Ctrl and Alt) is an ordinary key", Key(SDL_SCANCODE_Q, true, KMOD_RALT | KMOD_LCTRL), 1,
         platform::messagequeue::WM_KEYDOWN, 'Q', 0x00100001},
        {"auto-repeat is marked as already down", Key(SDL_SCANCODE_RETURN, true, KMOD_NONE, true), 1,
         platform::messagequeue::WM_KEYDOWN, platform::input::VK_RETURN, 0x401C0001},
        {"extended key sets bit 24", Key(SDL_SCANCODE_PAGEDOWN, true), 1, platform::messagequeue::WM_KEYDOWN, platform::input::VK_NEXT,
         0x01510001},
        {"keypad 4 without NumLock is Left, by the keypad's scan code", Key(SDL_SCANCODE_KP_4, true), 1,
         platform::messagequeue::WM_KEYDOWN, platform::input::VK_LEFT, 0x004B0001},
        {"keypad 4 with NumLock is its digit", Key(SDL_SCANCODE_KP_4, true, KMOD_NUM), 1, platform::messagequeue::WM_KEYDOWN,
         platform::input::VK_NUMPAD4, 0x004B0001},
        {"key-up posts nothing", Key(SDL_SCANCODE_A, false), 0, 0, 0, 0},
        {"a key without a virtual key posts nothing", Key(SDL_SCANCODE_LANG3, true), 0, 0, 0, 0},
    };
    // The rows run on without a reset, so A is still held from the first row when the second
    // presses it again. Bit 30 is expected clear there all the same: it follows the event's repeat
    // flag, not the key state that was kept.
    for (const Case& c : kCases) {
        std::vector<platform::messagequeue::Message> got = Feed({c.event});
        // This has to be an ASSERT, as got[0] is read below and an empty list would be read out of
        // bounds.
        ASSERT_EQ(got.size(), c.messages) << c.name;
        if (!c.messages) continue;
        EXPECT_EQ(got[0].window, platform::window::TheWindow()) << c.name;
        EXPECT_EQ(got[0].message, c.message) << c.name;
        EXPECT_EQ(got[0].wParam, c.vk) << c.name;
        EXPECT_EQ(got[0].lParam, c.lParam) << c.name;
    }
}

TEST_F(InputTest, ButtonsAreSampledAndTheCursorFollows) {
    Feed({Motion(100, 200)});
    EXPECT_EQ(platform::input::CursorPos().x, 100);
    EXPECT_EQ(platform::input::CursorPos().y, 200);
    Feed({Button(SDL_BUTTON_LEFT, true, 101, 201), Button(SDL_BUTTON_RIGHT, true, 101, 201)});
    // Each call to ButtonsDown is one sample and may use up a pending change, so calling it twice
    // is not the same as calling it once. Another call put in here would shift what the checks
    // below read.
    EXPECT_EQ(platform::input::ButtonsDown(), platform::input::kLeftButton | platform::input::kRightButton);
    EXPECT_EQ(platform::input::CursorPos().x, 101);
    // The left release and the whole middle click fall between two samples. The next one shows
    // left up and middle down, and the one after it shows middle up.
    Feed({Button(SDL_BUTTON_LEFT, false, 102, 202), Button(SDL_BUTTON_MIDDLE, true, 102, 202),
          Button(SDL_BUTTON_MIDDLE, false, 102, 202)});
    EXPECT_EQ(platform::input::ButtonsDown(), platform::input::kRightButton | platform::input::kMiddleButton)
        << "a middle click between samples is down for one sample";
    EXPECT_EQ(platform::input::ButtonsDown(), platform::input::kRightButton) << "and up in the next";
    Feed({Motion(-30, 700)});
    EXPECT_EQ(platform::input::CursorPos().x, -30) << "outside the picture is reported as it is";
    EXPECT_EQ(platform::input::CursorPos().y, 700);
    EXPECT_EQ(platform::input::DoubleClickTime(), 500u);
}

// Each row: the button events before a sample and what that sample reads, sample after sample.
TEST_F(InputTest, ButtonChangesBetweenSamplesAreEachReadOnce) {
    // L and R are bits that can be joined in one sample; kL and kR below are SDL's button numbers,
    // which go into the events. The two must not be swapped.
    const uint32_t L = platform::input::kLeftButton, R = platform::input::kRightButton;
    auto down = [](uint8_t b) { return Button(b, true, 10, 10); };
    auto up = [](uint8_t b) { return Button(b, false, 10, 10); };
    const uint8_t kL = SDL_BUTTON_LEFT, kR = SDL_BUTTON_RIGHT;
    struct Sample { std::vector<SDL_Event> events; uint32_t reads; };
    struct Case { const char* name; std::vector<Sample> samples; };
    // A sample takes at most one change per button. Down, up, down, up before the first sample
    // reads L, 0, L, 0 over four samples, and then stays 0. The burst has seven changes, yet it
    // reads as down, up, down and then held: presses are dropped together with their releases, so
    // the reads still alternate and end with the button's real state.
    const std::vector<Case> kCases = {
        {"a tap-to-click is down once, then up", {{{down(kL), up(kL)}, L}, {{}, 0}, {{}, 0}}},
        {"a held button reads down until let go", {{{down(kL)}, L}, {{}, L}, {{up(kL)}, 0}}},
        {"let go and pressed again between samples shows the gap", {{{down(kL)}, L}, {{up(kL), down(kL)}, 0}, {{}, L}}},
        {"two clicks between samples are two clicks",
         {{{down(kL), up(kL), down(kL), up(kL)}, L}, {{}, 0}, {{}, L}, {{}, 0}, {{}, 0}}},
        {"a longer burst drops its oldest clicks but ends as the button is",
         {{{down(kL), up(kL), down(kL), up(kL), down(kL), up(kL), down(kL)}, L}, {{}, 0}, {{}, L}, {{}, L}}},
        {"a second down is no second press", {{{down(kL), down(kL)}, L}, {{}, L}}},
        {"a release of what was never pressed is nothing", {{{up(kL)}, 0}, {{down(kL)}, L}}},
        {"each button queues on its own", {{{down(kL), up(kL), down(kR)}, L | R}, {{}, R}}},
    };
    for (const Case& c : kCases) {
        // The burst row ends with the left button still held, so without a reset the next row
        // would start from a pressed button.
        platform::input::ResetForTests();
        for (size_t i = 0; i < c.samples.size(); ++i) {
            // Rows with no events for a sample still pump and sample, which is how the later reads
            // of a queued click are reached.
            Feed(c.samples[i].events);
            EXPECT_EQ(platform::input::ButtonsDown(), c.samples[i].reads) << c.name << ", sample " << i;
        }
    }
}

TEST_F(InputTest, WheelCountsNotchesOf120UntilTaken) {
    EXPECT_EQ(platform::input::TakeWheelDelta(), 0);
    // Two notches add up to 2 * 120 = 240 before anything takes them. The flipped notch further
    // down is 1 * -1 * 120 = -120.
    Feed({Wheel(1), Wheel(1)});
    EXPECT_EQ(platform::input::TakeWheelDelta(), 240);
    EXPECT_EQ(platform::input::TakeWheelDelta(), 0) << "taking it resets it";
    Feed({Wheel(-1)});
    EXPECT_EQ(platform::input::TakeWheelDelta(), -120);
    Feed({Wheel(1, true)});
    EXPECT_EQ(platform::input::TakeWheelDelta(), -120) << "a flipped wheel is turned back";
}

TEST_F(InputTest, FocusLossLetsGoOfKeysAndButtons) {
    // Neither the key nor the button is let go by an event of its own: once the focus is gone the
    // release may reach another window, and the key would stay down for good.
    Feed({Key(SDL_SCANCODE_W, true), Button(SDL_BUTTON_LEFT, true, 5, 5)});
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Feed({lost});
    EXPECT_FALSE(platform::input::KeyDown(0x11));
    // The press had not been sampled when the focus went, yet the first sample reads 0. Losing the
    // focus drops pending changes as well, unlike a click, which would still be read down once.
    EXPECT_EQ(platform::input::ButtonsDown(), 0u);
}

TEST_F(InputTest, TextInputIsOnOnlyWhileAFieldIsActive) {
    // SDL 2 turns text input on by itself when video starts on systems without a screen keyboard,
    // so it is off here only because it was turned off again.
    EXPECT_FALSE(SDL_IsTextInputActive()) << "the window must not start with text input on";
    platform::input::StartTextInput();
    EXPECT_TRUE(SDL_IsTextInputActive());
    EXPECT_TRUE(platform::input::TextInputActive());
    platform::input::SetTextInputRect(67, 466, 392, 12);
    platform::input::StopTextInput();
    EXPECT_FALSE(SDL_IsTextInputActive());
    EXPECT_FALSE(platform::input::TextInputActive());
}

// The picture points the entry line was turned into window pixels from, in order.
std::vector<std::pair<int, int>> g_placedCorners;
// Stands in for the mapping from picture to window, at a scale of 2. It notes each point it is
// asked for in a global, as the call passes it nothing else to write to; the test compares these
// picture points, not the doubled results.
void RecordCorner(int x, int y, int& windowX, int& windowY) {
    g_placedCorners.push_back({x, y});
    windowX = 2 * x, windowY = 2 * y;
}

// One placement asks for two corners, the top left and the bottom right: 67 + 392 = 459 and 466 +
// 12 = 478. Four calls to place the line must give only two placements, the first and the one
// after x became 70, so four points are recorded.
TEST_F(InputTest, TheEntryLineIsPlacedByItsCornersOnceAfterEachChange) {
    platform::input::StartTextInput();
    // The list is global and would keep the points of an earlier run when the tests are repeated
    // in one process.
    g_placedCorners.clear();
    platform::input::SetTextInputRect(67, 466, 392, 12);
    platform::input::PlaceTextInputRect(RecordCorner);
    platform::input::PlaceTextInputRect(RecordCorner);     // nothing new: not placed again
    platform::input::SetTextInputRect(67, 466, 392, 12);   // the same line: no change
    platform::input::PlaceTextInputRect(RecordCorner);
    platform::input::SetTextInputRect(70, 466, 392, 12);
    platform::input::PlaceTextInputRect(RecordCorner);
    const std::vector<std::pair<int, int>> expected = {{67, 466}, {459, 478}, {70, 466}, {462, 478}};
    EXPECT_EQ(g_placedCorners, expected);
    platform::input::StopTextInput();
}

// One row per sequence of events: what the field receives and what remains in composition.
TEST_F(InputTest, TextEntryStateMachine) {
    const std::string han = platform::codepage::FromUtf8("한", platform::codepage::kCp949);
    const std::string hieut = platform::codepage::FromUtf8("ㅎ", platform::codepage::kCp949);
    // A key is written as "#" and its virtual key in decimal, so "#8" is Backspace, "#13" Return,
    // "#37" Left and "#100" the keypad's 4. Text and keys share one list because their order
    // matters to an edit line. windowMessages counts what reached the window instead.
    struct Case {
        const char* name;
        bool active;
        platform::codepage::CodePage cp;
        std::vector<SDL_Event> events;
        std::vector<std::string> field;   // "text" for typed text, "#vk" for a key
        std::string composition;
        size_t windowMessages;
    };
    // SDL's text event carries no modifiers, so whether "a" came from Alt+A must be known from the
    // key-down before it; that is why these rows send both. The right Alt alone keeps its text but
    // not its key, while Ctrl with the right Alt keeps both. The literal is split before "b"
    // because C++ would otherwise read b as one more hex digit of \x80.
    const std::vector<Case> kCases = {
        {"no field: typing reaches nobody, keys reach the window", false, platform::codepage::kCp949,
         {Typed("a"), Composing("ㅎ"), Key(SDL_SCANCODE_A, true)}, {}, "", 1},
        {"composition is shown while it is typed", true, platform::codepage::kCp949, {Composing("ㅎ")}, {}, hieut, 0},
        {"a composition update replaces the last", true, platform::codepage::kCp949, {Composing("ㅎ"), Composing("한")},
         {}, han, 0},
        {"commit ends the composition; Hangul is two CP949 bytes", true, platform::codepage::kCp949,
         {Composing("ㅎ"), Composing("한"), Typed("한")}, {"\xC7\xD1"}, "", 0},
        {"an empty composition cancels it", true, platform::codepage::kCp949, {Composing("한"), Composing("")}, {}, "", 0},
        {"keys go to the field, in order with the text", true, platform::codepage::kCp949,
         {Typed("ab"), Key(SDL_SCANCODE_BACKSPACE, true), Typed("c"), Key(SDL_SCANCODE_RETURN, true)},
         {"ab", "#8", "c", "#13"}, "", 0},
        {"a character the code page lacks is left out", true, platform::codepage::kCp949, {Typed("a\xF0\x9F\x98\x80" "b")},
         {"ab"}, "", 0},
        {"text of nothing but such characters is no event", true, platform::codepage::kCp949, {Typed("\xF0\x9F\x98\x80")},
         {}, "", 0},
        {"Chinese is typed in GBK", true, platform::codepage::kGbk, {Typed("中")}, {"\xD6\xD0"}, "", 0},
        {"key-ups are no field events", true, platform::codepage::kCp949, {Key(SDL_SCANCODE_LEFT, false)}, {}, "", 0},
        {"Alt with Enter neither reaches the field nor the window", true, platform::codepage::kCp949,
         {Key(SDL_SCANCODE_LALT, true, KMOD_LALT), Key(SDL_SCANCODE_RETURN, true, KMOD_LALT)}, {}, "", 0},
        {"Alt with the editing keys edits nothing", true, platform::codepage::kCp949,
         {Key(SDL_SCANCODE_LEFT, true, KMOD_LALT), Key(SDL_SCANCODE_HOME, true, KMOD_RALT),
          Key(SDL_SCANCODE_DELETE, true, KMOD_LALT), Key(SDL_SCANCODE_BACKSPACE, true, KMOD_LALT)},
         {}, "", 0},
        {"Alt with a letter types nothing", true, platform::codepage::kCp949,
         {Key(SDL_SCANCODE_A, true, KMOD_LALT), Typed("a")}, {}, "", 0},
        {"a letter after Alt is let go types again", true, platform::codepage::kCp949,
         {Key(SDL_SCANCODE_A, true, KMOD_LALT), Typed("a"), Key(SDL_SCANCODE_A, false, KMOD_LALT),
          Key(SDL_SCANCODE_LALT, false), Key(SDL_SCANCODE_B, true), Typed("b")},
         {"#66", "b"}, "", 0},
        {"AltGr as Ctrl and Alt types what it types", true, platform::codepage::kCp949,
         {Key(SDL_SCANCODE_Q, true, KMOD_LCTRL | KMOD_RALT), Typed("@")}, {"#81", "@"}, "", 0},
        {"AltGr as the right Alt types what it types, and its key is no field's", true, platform::codepage::kCp949,
         {Key(SDL_SCANCODE_Q, true, KMOD_RALT), Typed("@")}, {"@"}, "", 0},
        {"the keypad without NumLock is an editing key", true, platform::codepage::kCp949,
         {Typed("ab"), Key(SDL_SCANCODE_KP_4, true), Typed("x")}, {"ab", "#37", "x"}, "", 0},
        {"the keypad with NumLock types its digit", true, platform::codepage::kCp949,
         {Key(SDL_SCANCODE_KP_4, true, KMOD_NUM), Typed("4")}, {"#100", "4"}, "", 0},
    };
    for (const Case& c : kCases) {
        // The reset comes first, since it would undo what follows: it clears the last row's field
        // and composition, and text input is then turned on only for rows that want a field. The
        // code page must be set before the events are fed, as the expected bytes depend on it.
        platform::input::ResetForTests();
        platform::codepage::SetGameCodePage(c.cp);
        if (c.active) platform::input::StartTextInput();
        size_t messages = Feed(c.events).size();
        std::vector<std::string> field;
        // Taking the events hands them over and empties the queue, so this one call has to collect
        // the whole row; the last check of the loop proves that a second call finds nothing.
        for (const platform::input::FieldEvent& f : platform::input::TakeFieldEvents())
            field.push_back(f.kind == platform::input::FieldEvent::kText ? f.text : "#" + std::to_string(f.virtualKey));
        EXPECT_EQ(field, c.field) << c.name;
        EXPECT_EQ(platform::input::Composition(), c.composition) << c.name;
        EXPECT_EQ(messages, c.windowMessages) << c.name;
        EXPECT_TRUE(platform::input::TakeFieldEvents().empty()) << c.name << ": taking empties the queue";
    }
}

// The polled keys read the key state whoever takes the key-downs: Alt with R or X while a field
// has the keyboard, and the keypad by its own code whatever NumLock makes of its virtual key.
TEST_F(InputTest, TheKeyStateSeesWhatTheFieldDoesNotTake) {
    platform::input::StartTextInput();
    // Alt+R and Alt+X are refused by the field and post no window message either, so the key state
    // is the only place where they can be seen. Keypad 4 is sent without NumLock: the field gets
    // it as Left, but the state marks the keypad's own code, not the arrow's.
    size_t messages = Feed({Key(SDL_SCANCODE_LALT, true, KMOD_LALT), Key(SDL_SCANCODE_R, true, KMOD_LALT),
                            Key(SDL_SCANCODE_X, true, KMOD_LALT), Key(SDL_SCANCODE_KP_4, true)})
                          .size();
    uint8_t state[256];
    platform::input::ReadKeyboard(state);
    EXPECT_EQ(state[platform::input::DIK_LMENU], 0x80);
    EXPECT_EQ(state[platform::input::DIK_R], 0x80);
    EXPECT_EQ(state[platform::input::DIK_X], 0x80);
    EXPECT_EQ(state[platform::input::DIK_NUMPAD4], 0x80);
    EXPECT_EQ(state[platform::input::DIK_LEFT], 0x00) << "the keypad's 4 is no arrow key for the camera";
    std::vector<platform::input::FieldEvent> field = platform::input::TakeFieldEvents();
    ASSERT_EQ(field.size(), 1u) << "only the keypad's key is the field's";
    EXPECT_EQ(field[0].virtualKey, platform::input::VK_LEFT);
    EXPECT_EQ(messages, 0u);
}

TEST_F(InputTest, StoppingDropsWhatTheFieldHadNotTaken) {
    platform::input::StartTextInput();
    // Leaves one thing in each place that has to be emptied: finished text waiting in the queue
    // and a syllable still in composition.
    Feed({Typed("abc"), Composing("한")});
    platform::input::StopTextInput();
    EXPECT_TRUE(platform::input::TakeFieldEvents().empty());
    EXPECT_EQ(platform::input::Composition(), "");
    // Text that arrives after the field has closed must be dropped at once. If it were queued, the
    // next field to open would start with it.
    Feed({Typed("late")});
    EXPECT_TRUE(platform::input::TakeFieldEvents().empty());
}

}  // namespace
