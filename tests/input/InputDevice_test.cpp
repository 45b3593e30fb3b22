/*
 * Feeds synthetic SDL events into the platform input layer and checks what CInputDevice::Poll
 * makes of them, one poll standing for one frame. Button and key edges last a single poll, while a
 * held bit stays as long as the button is down. A press and release that arrive between two polls
 * are spread over successive polls. The platform input state outlives a device, so the tests that
 * poll reset it before and after.
 */
#include "input/CInputDevice.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/Input.h"

namespace {

// One frame of the mouse: where it is and which buttons are down when the frame samples it.
struct Frame {
    int x, y;
    uint8_t buttons;   // SDL_BUTTON_LMASK ...
    uint32_t atMs;
};

// Turns a wanted button mask into SDL events: a press or release for each bit that differs from
// current, then one motion event. current is updated, so the next call sends edges only for what
// changed since this one.
void Move(int x, int y, uint8_t buttons, uint8_t& current) {
    SDL_Event e{};
    for (uint8_t b : {uint8_t(SDL_BUTTON_LEFT), uint8_t(SDL_BUTTON_MIDDLE), uint8_t(SDL_BUTTON_RIGHT)}) {
        // Bits compared as bytes: GCC 12.2 at -O2 folded the comparison of the two bools into a
        // test of the old state alone, and no press was ever sent.
        const uint8_t bit = uint8_t(SDL_BUTTON(b));
        if (((buttons ^ current) & bit) == 0) continue;
        e = {};
        e.type = (buttons & bit) ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = b;
        e.button.x = x;
        e.button.y = y;
        platform::input::HandleSdlEvent(e);
    }
    current = buttons;
    e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    platform::input::HandleSdlEvent(e);
}

// A fresh device with its own frame clock, for one row of a table.
struct ClockedDevice {
    // The reset comes first so that no earlier events reach this device, and the hook is set
    // before Init so that a time read there already comes from now.
    ClockedDevice() {
        platform::input::ResetForTests();
        platform::sys::SetTickCountHook([this] { return now; });
        device.Init(nullptr);
    }
    ~ClockedDevice() { platform::sys::SetTickCountHook(nullptr); }
    // The hook holds this, so a copy would leave the clock tied to the first object.
    ClockedDevice(const ClockedDevice&) = delete;
    ClockedDevice& operator=(const ClockedDevice&) = delete;

    uint32_t now = 1000;
    CInputDevice device;
};

struct PollCase {
    const char* name;
    std::vector<Frame> frames;
    uint32_t lastFlags;
    InputPoint lastCursor;
};

const uint8_t L = SDL_BUTTON_LMASK, R = SDL_BUTTON_RMASK;

TEST(InputPoll, MouseWordsAsATable) {
    // Only the word and cursor of the last poll in a row are checked. The double-click gap runs
    // from release to release: 100 to 400 is 300 ms and counts, 100 to 700 is 600 ms and does not.
    // A cursor at 700, 500 is capped to 640, 480, while -5 is kept as it is.
    const PollCase cases[] = {
        {"press edge then held", {{10, 10, 0, 0}, {10, 10, L, 16}}, kMouseLeftDown | kMouseLeftHeld, {10, 10}},
        {"releases 300 ms apart are a double click",
         {{5, 5, L, 0}, {5, 5, 0, 100}, {5, 5, L, 200}, {5, 5, 0, 400}}, kMouseLeftUp | kMouseLeftDouble, {5, 5}},
        {"releases 600 ms apart are not", {{5, 5, L, 0}, {5, 5, 0, 100}, {5, 5, L, 200}, {5, 5, 0, 700}},
         kMouseLeftUp, {5, 5}},
        {"no double click in the first 500 ms of the run", {{5, 5, L, 0}, {5, 5, 0, 100}}, kMouseLeftUp, {5, 5}},
        {"right press with left release combine", {{1, 1, L, 0}, {1, 1, R, 16}},
         kMouseRightDown | kMouseRightHeld | kMouseLeftUp, {1, 1}},
        {"outside keeps held bits but no edges", {{10, 10, 0, 0}, {10, 10, L, 16}, {700, 500, L, 32}, {700, 500, L, 48}},
         kMouseLeftHeld, {640, 480}},
        {"outside at the left keeps the position", {{10, 10, 0, 0}, {-5, 20, 0, 16}}, 0, {-5, 20}},
    };
    for (const auto& c : cases) {
        ClockedDevice at;
        uint8_t buttons = 0;
        for (const Frame& f : c.frames) {
            Move(f.x, f.y, f.buttons, buttons);
            // The clock moves after the events and before the poll, so the poll reads the time of
            // its own frame.
            at.now = 1000 + f.atMs;
            at.device.Poll();
        }
        EXPECT_EQ(at.device.mouseFlags, c.lastFlags) << c.name;
        EXPECT_EQ(at.device.cursor.x, c.lastCursor.x) << c.name;
        EXPECT_EQ(at.device.cursor.y, c.lastCursor.y) << c.name;
    }
    platform::input::ResetForTests();
}

// Clicks as a touchpad's tap-to-click sends them: press and release together, no frame between.
TEST(InputPoll, TapsBetweenPollsAreClicks) {
    struct Poll { int taps; uint32_t atMs; uint32_t flags; };   // taps sent before the poll at atMs
    struct Case { const char* name; std::vector<Poll> polls; };
    // A press sets both bits in its first poll, even if the button is up again by then; the
    // release waits for the next poll. Two taps in one frame thus take four polls: press, release,
    // press, release.
    const uint32_t press = kMouseLeftDown | kMouseLeftHeld;
    const Case kCases[] = {
        {"a tap is a press, then a release", {{1, 0, press}, {0, 16, kMouseLeftUp}, {0, 32, 0}}},
        {"two taps 50 ms apart are a double click",
         {{1, 0, press}, {0, 16, kMouseLeftUp}, {0, 33, 0}, {1, 50, press}, {0, 66, kMouseLeftUp | kMouseLeftDouble}}},
        {"two taps within one frame are still a double click",
         {{2, 0, press}, {0, 16, kMouseLeftUp}, {0, 33, press}, {0, 50, kMouseLeftUp | kMouseLeftDouble}}},
        {"taps 600 ms apart are two clicks", {{1, 0, press}, {0, 16, kMouseLeftUp}, {1, 600, press}, {0, 616, kMouseLeftUp}}},
    };
    for (const Case& c : kCases) {
        ClockedDevice at;
        uint8_t buttons = 0;
        for (size_t i = 0; i < c.polls.size(); ++i) {
            for (int t = 0; t < c.polls[i].taps; ++t) {
                Move(20, 20, L, buttons);
                Move(20, 20, 0, buttons);
            }
            at.now = 1000 + c.polls[i].atMs;
            at.device.Poll();
            EXPECT_EQ(at.device.mouseFlags, c.polls[i].flags) << c.name << ", poll " << i;
        }
    }
    platform::input::ResetForTests();
}

TEST(InputPoll, KeyEdgesLastOneFrame) {
    platform::input::ResetForTests();
    CInputDevice device;
    device.Init(nullptr);
    auto key = [](bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = SDL_SCANCODE_R;
        platform::input::HandleSdlEvent(e);
    };
    const uint8_t kR = 0x13;   // the DirectInput code of R
    key(true);
    device.Poll();
    EXPECT_EQ(device.keyPressed[kR], 1u);
    EXPECT_NE(device.keyState[kR], 0);
    // The key is still down, yet the pressed edge is gone.
    device.Poll();
    EXPECT_EQ(device.keyPressed[kR], 0u);
    key(false);
    device.Poll();
    EXPECT_EQ(device.keyReleased[kR], 1u);
    device.Poll();
    EXPECT_EQ(device.keyReleased[kR], 0u);
    key(true);
    key(false);
    device.Poll();
    EXPECT_EQ(device.keyPressed[kR], 1u) << "a tap between polls is pressed in one frame";
    device.Poll();
    EXPECT_EQ(device.keyReleased[kR], 1u) << "and released in the next";
    platform::input::ResetForTests();
}

TEST(InputPoll, SetMousePosKeepsCoordinatesPositive) {
    CInputDevice device;
    // Zero is raised too: 1 is the lowest value kept.
    device.SetMousePos(0, -5);
    EXPECT_EQ(device.cursor.x, 1);
    EXPECT_EQ(device.cursor.y, 1);
    device.SetMousePos(320, 240);
    EXPECT_EQ(device.cursor.x, 320);
}

TEST(InputPoll, WheelIsTheFramesMovement) {
    platform::input::ResetForTests();
    CInputDevice device;
    device.Init(nullptr);
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = 2;
    platform::input::HandleSdlEvent(e);
    device.Poll();
    // Two notches at 120 each make 240; the next poll has no wheel event and brings the global
    // back to 0.
    EXPECT_EQ(MouseWheelDelta, 240);
    device.Poll();
    EXPECT_EQ(MouseWheelDelta, 0);
    platform::input::ResetForTests();
}

}  // namespace
