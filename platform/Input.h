#pragma once
// Keyboard, mouse and text entry, fed by the window's SDL event pump. The keyboard is kept by
// DirectInput key code (scan-code positions, 0..255); key-downs become WM_KEYDOWN messages with
// virtual-key codes on the window queue (WM_SYSKEYDOWN while Alt is held, with the plain key). The
// pointer is in 640x480 picture coordinates. Typed text and the input method's composition arrive
// converted to the game's code page, and only while a text field has the keyboard.
#include <cstdint>
#include <string>
#include <vector>

union SDL_Event;

namespace input {

// Virtual-key codes of the key-down messages that the game tests by name.
constexpr uint32_t VK_BACK = 0x08;
constexpr uint32_t VK_TAB = 0x09;
constexpr uint32_t VK_RETURN = 0x0D;
constexpr uint32_t VK_SHIFT = 0x10;
constexpr uint32_t VK_CONTROL = 0x11;
constexpr uint32_t VK_MENU = 0x12;
constexpr uint32_t VK_ESCAPE = 0x1B;
constexpr uint32_t VK_SPACE = 0x20;
constexpr uint32_t VK_PRIOR = 0x21;
constexpr uint32_t VK_NEXT = 0x22;
constexpr uint32_t VK_END = 0x23;
constexpr uint32_t VK_HOME = 0x24;
constexpr uint32_t VK_LEFT = 0x25;
constexpr uint32_t VK_UP = 0x26;
constexpr uint32_t VK_RIGHT = 0x27;
constexpr uint32_t VK_DOWN = 0x28;
constexpr uint32_t VK_DELETE = 0x2E;
constexpr uint32_t VK_F1 = 0x70;

// Mouse buttons as ButtonsDown reports them.
constexpr uint32_t kLeftButton = 0x1;
constexpr uint32_t kRightButton = 0x2;
constexpr uint32_t kMiddleButton = 0x4;

constexpr uint32_t kDoubleClickMilliseconds = 500;
constexpr int32_t kWheelNotch = 120;

struct Point {
    int32_t x = 0, y = 0;
};

// One event for the text field that has the keyboard, in the order typed.
struct FieldEvent {
    enum Kind { kText, kKey } kind = kText;
    std::string text;          // kText: committed text in the code page
    uint32_t virtualKey = 0;   // kKey: the key that went down (repeats included)
};

// The pump hands every SDL event here; tests push synthetic ones the same way.
void HandleSdlEvent(const SDL_Event& event);

// Keys and buttons are read as samples, one a frame: each read takes one change that came since the
// last, so a press and release between two reads reads as down once and then as up, never as nothing.

// 256 bytes by DirectInput key code, 0x80 while the key is down; one sample.
void ReadKeyboard(uint8_t state[256]);
bool KeyDown(uint8_t keyCode);   // held now, whatever the samples have yet to report; takes nothing

Point CursorPos();          // may lie outside 0..639 x 0..479 (letterbox, or dragged out of the window)
uint32_t ButtonsDown();     // kLeftButton | kRightButton | kMiddleButton; one sample
bool ButtonHeld(uint32_t button);   // held now, whatever the samples have yet to report; takes nothing
int32_t TakeWheelDelta();   // movement since the last call, 120 a notch, positive away from the user
uint32_t DoubleClickTime(); // milliseconds

// A text field takes the keyboard (Start) or gives it back (Stop). While it has it, typed text,
// the composition and key-downs go to the field instead of the window queue.
void StartTextInput();
void StopTextInput();
bool TextInputActive();
// The input method's mode for the field: native (Hangul) entry, which drops a composition in
// progress, or Latin. Left as it is where the input method has no such mode.
void SetNativeMode(bool native);
// Where the entry line is, in picture coordinates, so that the input method's windows stand by it.
void SetTextInputRect(int x, int y, int width, int height);
std::vector<FieldEvent> TakeFieldEvents();
// What the desktop's input method sends on its own between keys; the pump calls it every round.
void PumpInputMethod();
const std::string& Composition();   // the composition being typed, "" when none

// The tables behind the key codes (0 where a key has none).
uint8_t KeyCodeFromScancode(int sdlScancode);
uint32_t VirtualKeyFromScancode(int sdlScancode);

// Forgets every key, button, pending event and the text field (tests).
void ResetForTests();

}  // namespace input
