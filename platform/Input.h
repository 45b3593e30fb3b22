#pragma once
// Keyboard, mouse and text entry, fed by the SDL events of the pump. The keyboard is kept by
// DirectInput key code (scan-code positions, 0..255); key-downs become WM_KEYDOWN messages with
// virtual-key codes on the message queue (WM_SYSKEYDOWN while Alt is held, with the plain key). The
// pointer is in 640x480 picture coordinates. Typed text and the input method's composition arrive
// converted to the game's code page, and only while a text field has the keyboard; an Alt
// combination is then nobody's (an edit control takes no system keys), though the key state sees it.
#include <cstdint>
#include <string>
#include <vector>

union SDL_Event;

namespace platform::input {

// Virtual-key codes of the key-down messages, by their Windows names; a letter's or a digit's is its
// capital's or digit's ASCII code ('A', '1').
constexpr uint32_t
    VK_BACK = 0x08, VK_TAB = 0x09, VK_CLEAR = 0x0C, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11,
    VK_MENU = 0x12, VK_PAUSE = 0x13, VK_CAPITAL = 0x14, VK_KANA = 0x15, VK_HANGUL = 0x15, VK_HANJA = 0x19,
    VK_ESCAPE = 0x1B, VK_CONVERT = 0x1C, VK_NONCONVERT = 0x1D, VK_SPACE = 0x20, VK_PRIOR = 0x21, VK_NEXT = 0x22,
    VK_END = 0x23, VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28,
    VK_SNAPSHOT = 0x2C, VK_INSERT = 0x2D, VK_DELETE = 0x2E, VK_LWIN = 0x5B, VK_RWIN = 0x5C,
    VK_APPS = 0x5D, VK_SLEEP = 0x5F, VK_NUMPAD0 = 0x60, VK_NUMPAD1 = 0x61, VK_NUMPAD2 = 0x62,
    VK_NUMPAD3 = 0x63, VK_NUMPAD4 = 0x64, VK_NUMPAD5 = 0x65, VK_NUMPAD6 = 0x66, VK_NUMPAD7 = 0x67,
    VK_NUMPAD8 = 0x68, VK_NUMPAD9 = 0x69, VK_MULTIPLY = 0x6A, VK_ADD = 0x6B, VK_SUBTRACT = 0x6D,
    VK_DECIMAL = 0x6E, VK_DIVIDE = 0x6F, VK_F1 = 0x70, VK_F2 = 0x71, VK_F3 = 0x72, VK_F4 = 0x73,
    VK_F5 = 0x74, VK_F6 = 0x75, VK_F7 = 0x76, VK_F8 = 0x77, VK_F9 = 0x78, VK_F10 = 0x79, VK_F11 = 0x7A,
    VK_F12 = 0x7B, VK_F13 = 0x7C, VK_F14 = 0x7D, VK_F15 = 0x7E, VK_F16 = 0x7F, VK_F17 = 0x80,
    VK_F18 = 0x81, VK_F19 = 0x82, VK_F20 = 0x83, VK_F21 = 0x84, VK_F22 = 0x85, VK_F23 = 0x86,
    VK_F24 = 0x87, VK_NUMLOCK = 0x90, VK_SCROLL = 0x91, VK_OEM_NEC_EQUAL = 0x92, VK_BROWSER_BACK = 0xA6,
    VK_BROWSER_FORWARD = 0xA7, VK_BROWSER_REFRESH = 0xA8, VK_BROWSER_STOP = 0xA9,
    VK_BROWSER_SEARCH = 0xAA, VK_BROWSER_FAVORITES = 0xAB, VK_BROWSER_HOME = 0xAC,
    VK_VOLUME_MUTE = 0xAD, VK_VOLUME_DOWN = 0xAE, VK_VOLUME_UP = 0xAF, VK_MEDIA_NEXT_TRACK = 0xB0,
    VK_MEDIA_PREV_TRACK = 0xB1, VK_MEDIA_STOP = 0xB2, VK_MEDIA_PLAY_PAUSE = 0xB3, VK_LAUNCH_MAIL = 0xB4,
    VK_LAUNCH_MEDIA_SELECT = 0xB5, VK_LAUNCH_APP1 = 0xB6, VK_LAUNCH_APP2 = 0xB7, VK_OEM_1 = 0xBA,
    VK_OEM_PLUS = 0xBB, VK_OEM_COMMA = 0xBC, VK_OEM_MINUS = 0xBD, VK_OEM_PERIOD = 0xBE, VK_OEM_2 = 0xBF,
    VK_OEM_3 = 0xC0, VK_ABNT_C1 = 0xC1, VK_ABNT_C2 = 0xC2, VK_OEM_4 = 0xDB, VK_OEM_5 = 0xDC,
    VK_OEM_6 = 0xDD, VK_OEM_7 = 0xDE, VK_OEM_102 = 0xE2;

// DirectInput key codes, the indexes of ReadKeyboard's state: the set-1 scan code, 0x80 added for
// the E0-prefixed keys.
constexpr uint8_t
    DIK_ESCAPE = 0x01, DIK_1 = 0x02, DIK_2 = 0x03, DIK_3 = 0x04, DIK_4 = 0x05, DIK_5 = 0x06,
    DIK_6 = 0x07, DIK_7 = 0x08, DIK_8 = 0x09, DIK_9 = 0x0A, DIK_0 = 0x0B, DIK_MINUS = 0x0C,
    DIK_EQUALS = 0x0D, DIK_BACK = 0x0E, DIK_TAB = 0x0F, DIK_Q = 0x10, DIK_W = 0x11, DIK_E = 0x12,
    DIK_R = 0x13, DIK_T = 0x14, DIK_Y = 0x15, DIK_U = 0x16, DIK_I = 0x17, DIK_O = 0x18, DIK_P = 0x19,
    DIK_LBRACKET = 0x1A, DIK_RBRACKET = 0x1B, DIK_RETURN = 0x1C, DIK_LCONTROL = 0x1D, DIK_A = 0x1E,
    DIK_S = 0x1F, DIK_D = 0x20, DIK_F = 0x21, DIK_G = 0x22, DIK_H = 0x23, DIK_J = 0x24, DIK_K = 0x25,
    DIK_L = 0x26, DIK_SEMICOLON = 0x27, DIK_APOSTROPHE = 0x28, DIK_GRAVE = 0x29, DIK_LSHIFT = 0x2A,
    DIK_BACKSLASH = 0x2B, DIK_Z = 0x2C, DIK_X = 0x2D, DIK_C = 0x2E, DIK_V = 0x2F, DIK_B = 0x30,
    DIK_N = 0x31, DIK_M = 0x32, DIK_COMMA = 0x33, DIK_PERIOD = 0x34, DIK_SLASH = 0x35,
    DIK_RSHIFT = 0x36, DIK_MULTIPLY = 0x37, DIK_LMENU = 0x38, DIK_SPACE = 0x39, DIK_CAPITAL = 0x3A,
    DIK_F1 = 0x3B, DIK_F2 = 0x3C, DIK_F3 = 0x3D, DIK_F4 = 0x3E, DIK_F5 = 0x3F, DIK_F6 = 0x40,
    DIK_F7 = 0x41, DIK_F8 = 0x42, DIK_F9 = 0x43, DIK_F10 = 0x44, DIK_NUMLOCK = 0x45, DIK_SCROLL = 0x46,
    DIK_NUMPAD7 = 0x47, DIK_NUMPAD8 = 0x48, DIK_NUMPAD9 = 0x49, DIK_SUBTRACT = 0x4A, DIK_NUMPAD4 = 0x4B,
    DIK_NUMPAD5 = 0x4C, DIK_NUMPAD6 = 0x4D, DIK_ADD = 0x4E, DIK_NUMPAD1 = 0x4F, DIK_NUMPAD2 = 0x50,
    DIK_NUMPAD3 = 0x51, DIK_NUMPAD0 = 0x52, DIK_DECIMAL = 0x53, DIK_OEM_102 = 0x56, DIK_F11 = 0x57,
    DIK_F12 = 0x58, DIK_F13 = 0x64, DIK_F14 = 0x65, DIK_F15 = 0x66, DIK_KANA = 0x70, DIK_ABNT_C1 = 0x73,
    DIK_CONVERT = 0x79, DIK_NOCONVERT = 0x7B, DIK_YEN = 0x7D, DIK_ABNT_C2 = 0x7E,
    DIK_NUMPADEQUALS = 0x8D, DIK_PREVTRACK = 0x90, DIK_STOP = 0x95, DIK_NEXTTRACK = 0x99,
    DIK_NUMPADENTER = 0x9C, DIK_RCONTROL = 0x9D, DIK_MUTE = 0xA0, DIK_CALCULATOR = 0xA1,
    DIK_PLAYPAUSE = 0xA2, DIK_MEDIASTOP = 0xA4, DIK_VOLUMEDOWN = 0xAE, DIK_VOLUMEUP = 0xB0,
    DIK_WEBHOME = 0xB2, DIK_DIVIDE = 0xB5, DIK_SYSRQ = 0xB7, DIK_RMENU = 0xB8, DIK_PAUSE = 0xC5,
    DIK_HOME = 0xC7, DIK_UP = 0xC8, DIK_PRIOR = 0xC9, DIK_LEFT = 0xCB, DIK_RIGHT = 0xCD, DIK_END = 0xCF,
    DIK_DOWN = 0xD0, DIK_NEXT = 0xD1, DIK_INSERT = 0xD2, DIK_DELETE = 0xD3, DIK_LWIN = 0xDB,
    DIK_RWIN = 0xDC, DIK_APPS = 0xDD, DIK_POWER = 0xDE, DIK_SLEEP = 0xDF, DIK_WEBSEARCH = 0xE5,
    DIK_WEBFAVORITES = 0xE6, DIK_WEBREFRESH = 0xE7, DIK_WEBSTOP = 0xE8, DIK_WEBFORWARD = 0xE9,
    DIK_WEBBACK = 0xEA, DIK_MYCOMPUTER = 0xEB, DIK_MAIL = 0xEC, DIK_MEDIASELECT = 0xED;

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
// the composition and key-downs go to the field instead of the message queue.
void StartTextInput();
void StopTextInput();
bool TextInputActive();
// The input method's mode for the field: native (Hangul) entry, which drops a composition in
// progress, or Latin. Left as it is where the input method has no such mode.
void SetNativeMode(bool native);
// Where the entry line is, in picture coordinates, so that the input method's windows stand by it.
void SetTextInputRect(int x, int y, int width, int height);
// The pump's, each round before the keys: places the entry line once after each change (nothing
// when it has not changed or no video runs), its corners turned into window pixels by toWindow
// (the picture is scaled and letterboxed in the window).
using PictureToWindowFn = void (*)(int x, int y, int& windowX, int& windowY);
void PlaceTextInputRect(PictureToWindowFn toWindow);
std::vector<FieldEvent> TakeFieldEvents();
// What the desktop's input method sends on its own between keys; the pump calls it every round.
void PumpInputMethod();
const std::string& Composition();   // the composition being typed, "" when none

// The tables behind the key codes (0 where a key has none). The keypad's digits and point give the
// virtual keys of the keys printed under them (VK_HOME .. VK_DELETE, VK_CLEAR for 5) with NumLock off
// or Shift held, by SDL's key modifiers (SDL_Keymod); their DirectInput codes stay the keypad's.
uint8_t KeyCodeFromScancode(int sdlScancode);
uint32_t VirtualKeyFromScancode(int sdlScancode, uint16_t sdlKeyMod);

// Forgets every key, button, pending event and the text field (tests).
void ResetForTests();

}  // namespace platform::input
