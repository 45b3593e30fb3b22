#include "platform/Input.h"

#include <SDL2/SDL.h>

#include <array>
#include <cstring>
#include <utility>

#include "platform/CodePage.h"
#include "platform/InputMethod.h"
#include "platform/Window.h"

namespace input {
namespace {

struct KeyRow {
    SDL_Scancode scancode;
    uint8_t keyCode;       // DirectInput: the set-1 scan code, 0x80 added for the E0-prefixed keys
    uint32_t virtualKey;
};

// Every key of the PC keyboards (US, ISO, Korean, Japanese, Brazilian) and the media keys
// DirectInput names. Virtual keys follow the US layout by position, as the Korean layout does.
constexpr KeyRow kKeys[] = {
    {SDL_SCANCODE_ESCAPE, 0x01, 0x1B},
    {SDL_SCANCODE_1, 0x02, '1'}, {SDL_SCANCODE_2, 0x03, '2'}, {SDL_SCANCODE_3, 0x04, '3'},
    {SDL_SCANCODE_4, 0x05, '4'}, {SDL_SCANCODE_5, 0x06, '5'}, {SDL_SCANCODE_6, 0x07, '6'},
    {SDL_SCANCODE_7, 0x08, '7'}, {SDL_SCANCODE_8, 0x09, '8'}, {SDL_SCANCODE_9, 0x0A, '9'},
    {SDL_SCANCODE_0, 0x0B, '0'},
    {SDL_SCANCODE_MINUS, 0x0C, 0xBD}, {SDL_SCANCODE_EQUALS, 0x0D, 0xBB},
    {SDL_SCANCODE_BACKSPACE, 0x0E, 0x08}, {SDL_SCANCODE_TAB, 0x0F, 0x09},
    {SDL_SCANCODE_Q, 0x10, 'Q'}, {SDL_SCANCODE_W, 0x11, 'W'}, {SDL_SCANCODE_E, 0x12, 'E'},
    {SDL_SCANCODE_R, 0x13, 'R'}, {SDL_SCANCODE_T, 0x14, 'T'}, {SDL_SCANCODE_Y, 0x15, 'Y'},
    {SDL_SCANCODE_U, 0x16, 'U'}, {SDL_SCANCODE_I, 0x17, 'I'}, {SDL_SCANCODE_O, 0x18, 'O'},
    {SDL_SCANCODE_P, 0x19, 'P'},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A, 0xDB}, {SDL_SCANCODE_RIGHTBRACKET, 0x1B, 0xDD},
    {SDL_SCANCODE_RETURN, 0x1C, 0x0D}, {SDL_SCANCODE_LCTRL, 0x1D, 0x11},
    {SDL_SCANCODE_A, 0x1E, 'A'}, {SDL_SCANCODE_S, 0x1F, 'S'}, {SDL_SCANCODE_D, 0x20, 'D'},
    {SDL_SCANCODE_F, 0x21, 'F'}, {SDL_SCANCODE_G, 0x22, 'G'}, {SDL_SCANCODE_H, 0x23, 'H'},
    {SDL_SCANCODE_J, 0x24, 'J'}, {SDL_SCANCODE_K, 0x25, 'K'}, {SDL_SCANCODE_L, 0x26, 'L'},
    {SDL_SCANCODE_SEMICOLON, 0x27, 0xBA}, {SDL_SCANCODE_APOSTROPHE, 0x28, 0xDE},
    {SDL_SCANCODE_GRAVE, 0x29, 0xC0}, {SDL_SCANCODE_LSHIFT, 0x2A, 0x10},
    {SDL_SCANCODE_BACKSLASH, 0x2B, 0xDC}, {SDL_SCANCODE_NONUSHASH, 0x2B, 0xDC},
    {SDL_SCANCODE_Z, 0x2C, 'Z'}, {SDL_SCANCODE_X, 0x2D, 'X'}, {SDL_SCANCODE_C, 0x2E, 'C'},
    {SDL_SCANCODE_V, 0x2F, 'V'}, {SDL_SCANCODE_B, 0x30, 'B'}, {SDL_SCANCODE_N, 0x31, 'N'},
    {SDL_SCANCODE_M, 0x32, 'M'},
    {SDL_SCANCODE_COMMA, 0x33, 0xBC}, {SDL_SCANCODE_PERIOD, 0x34, 0xBE}, {SDL_SCANCODE_SLASH, 0x35, 0xBF},
    {SDL_SCANCODE_RSHIFT, 0x36, 0x10}, {SDL_SCANCODE_KP_MULTIPLY, 0x37, 0x6A},
    {SDL_SCANCODE_LALT, 0x38, 0x12}, {SDL_SCANCODE_SPACE, 0x39, 0x20}, {SDL_SCANCODE_CAPSLOCK, 0x3A, 0x14},
    {SDL_SCANCODE_F1, 0x3B, 0x70}, {SDL_SCANCODE_F2, 0x3C, 0x71}, {SDL_SCANCODE_F3, 0x3D, 0x72},
    {SDL_SCANCODE_F4, 0x3E, 0x73}, {SDL_SCANCODE_F5, 0x3F, 0x74}, {SDL_SCANCODE_F6, 0x40, 0x75},
    {SDL_SCANCODE_F7, 0x41, 0x76}, {SDL_SCANCODE_F8, 0x42, 0x77}, {SDL_SCANCODE_F9, 0x43, 0x78},
    {SDL_SCANCODE_F10, 0x44, 0x79},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45, 0x90}, {SDL_SCANCODE_SCROLLLOCK, 0x46, 0x91},
    {SDL_SCANCODE_KP_7, 0x47, 0x67}, {SDL_SCANCODE_KP_8, 0x48, 0x68}, {SDL_SCANCODE_KP_9, 0x49, 0x69},
    {SDL_SCANCODE_KP_MINUS, 0x4A, 0x6D},
    {SDL_SCANCODE_KP_4, 0x4B, 0x64}, {SDL_SCANCODE_KP_5, 0x4C, 0x65}, {SDL_SCANCODE_KP_6, 0x4D, 0x66},
    {SDL_SCANCODE_KP_PLUS, 0x4E, 0x6B},
    {SDL_SCANCODE_KP_1, 0x4F, 0x61}, {SDL_SCANCODE_KP_2, 0x50, 0x62}, {SDL_SCANCODE_KP_3, 0x51, 0x63},
    {SDL_SCANCODE_KP_0, 0x52, 0x60}, {SDL_SCANCODE_KP_PERIOD, 0x53, 0x6E},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56, 0xE2},
    {SDL_SCANCODE_F11, 0x57, 0x7A}, {SDL_SCANCODE_F12, 0x58, 0x7B},
    {SDL_SCANCODE_F13, 0x64, 0x7C}, {SDL_SCANCODE_F14, 0x65, 0x7D}, {SDL_SCANCODE_F15, 0x66, 0x7E},
    {SDL_SCANCODE_F16, 0x00, 0x7F}, {SDL_SCANCODE_F17, 0x00, 0x80}, {SDL_SCANCODE_F18, 0x00, 0x81},
    {SDL_SCANCODE_F19, 0x00, 0x82}, {SDL_SCANCODE_F20, 0x00, 0x83}, {SDL_SCANCODE_F21, 0x00, 0x84},
    {SDL_SCANCODE_F22, 0x00, 0x85}, {SDL_SCANCODE_F23, 0x00, 0x86}, {SDL_SCANCODE_F24, 0x00, 0x87},
    {SDL_SCANCODE_INTERNATIONAL2, 0x70, 0x15},   // Kana
    {SDL_SCANCODE_INTERNATIONAL1, 0x73, 0xC1},   // Ro, Brazilian /?
    {SDL_SCANCODE_INTERNATIONAL4, 0x79, 0x1C},   // Convert
    {SDL_SCANCODE_INTERNATIONAL5, 0x7B, 0x1D},   // No convert
    {SDL_SCANCODE_INTERNATIONAL3, 0x7D, 0xDC},   // Yen
    {SDL_SCANCODE_KP_COMMA, 0x7E, 0xC2},         // Brazilian keypad '.'
    {SDL_SCANCODE_KP_EQUALS, 0x8D, 0x92}, {SDL_SCANCODE_KP_EQUALSAS400, 0x8D, 0x92},
    {SDL_SCANCODE_LANG1, 0x00, 0x15},            // Hangul/English: no DirectInput code
    {SDL_SCANCODE_LANG2, 0x00, 0x19},            // Hanja
    {SDL_SCANCODE_AUDIOPREV, 0x90, 0xB1}, {SDL_SCANCODE_STOP, 0x95, 0x00},
    {SDL_SCANCODE_AUDIONEXT, 0x99, 0xB0},
    {SDL_SCANCODE_KP_ENTER, 0x9C, 0x0D}, {SDL_SCANCODE_RCTRL, 0x9D, 0x11},
    {SDL_SCANCODE_MUTE, 0xA0, 0xAD}, {SDL_SCANCODE_AUDIOMUTE, 0xA0, 0xAD},
    {SDL_SCANCODE_CALCULATOR, 0xA1, 0xB7}, {SDL_SCANCODE_AUDIOPLAY, 0xA2, 0xB3},
    {SDL_SCANCODE_AUDIOSTOP, 0xA4, 0xB2},
    {SDL_SCANCODE_VOLUMEDOWN, 0xAE, 0xAE}, {SDL_SCANCODE_VOLUMEUP, 0xB0, 0xAF},
    {SDL_SCANCODE_AC_HOME, 0xB2, 0xAC},
    {SDL_SCANCODE_KP_DIVIDE, 0xB5, 0x6F}, {SDL_SCANCODE_PRINTSCREEN, 0xB7, 0x2C},
    {SDL_SCANCODE_RALT, 0xB8, 0x12},
    {SDL_SCANCODE_PAUSE, 0xC5, 0x13}, {SDL_SCANCODE_HOME, 0xC7, 0x24}, {SDL_SCANCODE_UP, 0xC8, 0x26},
    {SDL_SCANCODE_PAGEUP, 0xC9, 0x21}, {SDL_SCANCODE_LEFT, 0xCB, 0x25}, {SDL_SCANCODE_RIGHT, 0xCD, 0x27},
    {SDL_SCANCODE_END, 0xCF, 0x23}, {SDL_SCANCODE_DOWN, 0xD0, 0x28}, {SDL_SCANCODE_PAGEDOWN, 0xD1, 0x22},
    {SDL_SCANCODE_INSERT, 0xD2, 0x2D}, {SDL_SCANCODE_DELETE, 0xD3, 0x2E},
    {SDL_SCANCODE_LGUI, 0xDB, 0x5B}, {SDL_SCANCODE_RGUI, 0xDC, 0x5C}, {SDL_SCANCODE_APPLICATION, 0xDD, 0x5D},
    {SDL_SCANCODE_POWER, 0xDE, 0x00}, {SDL_SCANCODE_SLEEP, 0xDF, 0x5F},
    {SDL_SCANCODE_AC_SEARCH, 0xE5, 0xAA}, {SDL_SCANCODE_AC_BOOKMARKS, 0xE6, 0xAB},
    {SDL_SCANCODE_AC_REFRESH, 0xE7, 0xA8}, {SDL_SCANCODE_AC_STOP, 0xE8, 0xA9},
    {SDL_SCANCODE_AC_FORWARD, 0xE9, 0xA7}, {SDL_SCANCODE_AC_BACK, 0xEA, 0xA6},
    {SDL_SCANCODE_COMPUTER, 0xEB, 0xB6}, {SDL_SCANCODE_MAIL, 0xEC, 0xB4},
    {SDL_SCANCODE_MEDIASELECT, 0xED, 0xB5},
};

struct Tables {
    std::array<uint8_t, SDL_NUM_SCANCODES> keyCode{};
    std::array<uint32_t, SDL_NUM_SCANCODES> virtualKey{};
    Tables() {
        for (const KeyRow& k : kKeys) {
            keyCode[k.scancode] = k.keyCode;
            virtualKey[k.scancode] = k.virtualKey;
        }
    }
};
const Tables& T() {
    static const Tables tables;
    return tables;
}

// A key or button as the game samples it once a frame. Changes between two reads queue up and each
// read takes one, so a tap shorter than a frame (a touchpad's tap-to-click) still reads as down once
// and as up on the next read.
class Sampled {
public:
    void Set(bool down) {
        if (down == Latest()) return;   // auto-repeat, or a release of what was never pressed
        if (m_pending == kMaxPending) m_pending -= 2;   // a burst: the oldest press and release go
        ++m_pending;
    }
    bool Read() {
        if (m_pending) {
            m_read = !m_read;
            --m_pending;
        }
        return m_read;
    }
    bool Latest() const { return m_read != ((m_pending & 1) != 0); }

private:
    static constexpr uint8_t kMaxPending = 4;   // two whole clicks between reads; more only adds lag
    bool m_read = false;     // what the last read gave
    uint8_t m_pending = 0;   // changes since then, each the opposite of the one before
};

constexpr uint32_t kButtons[3] = {kLeftButton, kRightButton, kMiddleButton};

struct State {
    std::array<Sampled, 256> keys{};
    Point cursor;
    Sampled buttons[3];   // in the order of kButtons
    int32_t wheel = 0;
    bool textInput = false;
    int rect[4] = {0, 0, 0, 0};
    std::vector<FieldEvent> field;
    std::string composition;
    // While ibus serves the field, each key-down follows the window system's event for the same
    // key, which has said whether the input method kept it and what it types otherwise.
    bool imeField = false;
    enum class Next : uint8_t { kUnknown, kField, kTaken } nextKey = Next::kUnknown;
    std::string nextText;
};
State& S() {
    static State state;
    return state;
}

// Text from SDL in the code page, one character at a time so that a character the code page cannot
// hold (an emoji) is left out rather than typed as '?'.
std::string ToGameText(const char* utf8) {
    std::string out, one, converted;
    size_t n = std::strlen(utf8);
    for (size_t i = 0; i < n;) {
        uint8_t c = uint8_t(utf8[i]);
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        if (len > n - i) len = n - i;
        one.assign(utf8 + i, len);
        i += len;
        if (codepage::FromUtf8(one, codepage::GameCodePage(), converted) && !converted.empty()) out += converted;
    }
    return out;
}

bool VideoUp() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

Sampled* Button(uint8_t sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return &S().buttons[0];
    case SDL_BUTTON_RIGHT: return &S().buttons[1];
    case SDL_BUTTON_MIDDLE: return &S().buttons[2];
    default: return nullptr;
    }
}

void OnKey(const SDL_KeyboardEvent& e) {
    State& st = S();
    int sc = e.keysym.scancode;
    if (sc < 0 || sc >= SDL_NUM_SCANCODES) return;
    uint8_t code = T().keyCode[size_t(sc)];
    bool down = e.type == SDL_KEYDOWN;
    if (code) st.keys[code].Set(down);
    uint32_t vk = T().virtualKey[size_t(sc)];
    if (!down) return;
    if (st.textInput && st.imeField) {
        State::Next next = std::exchange(st.nextKey, State::Next::kUnknown);
        if (next == State::Next::kTaken) return;
        if (vk) st.field.push_back({FieldEvent::kKey, std::string(), vk});
        if (next == State::Next::kField && !st.nextText.empty()) st.field.push_back({FieldEvent::kText, st.nextText, 0});
        return;
    }
    if (!vk) return;
    if (st.textInput) {
        st.field.push_back({FieldEvent::kKey, std::string(), vk});
        return;
    }
    // Alt held (not AltGr, which arrives with Ctrl) makes it a system key, as Windows reports it.
    bool alt = (e.keysym.mod & KMOD_ALT) && !(e.keysym.mod & KMOD_CTRL);
    if (vk == VK_MENU) alt = true;
    intptr_t lParam = 1 | intptr_t(code & 0x7F) << 16 | intptr_t(code & 0x80 ? 1 : 0) << 24 |
                      intptr_t(alt ? 1 : 0) << 29 | intptr_t(e.repeat ? 1 : 0) << 30;
    window::PostMessage(window::MainWindow(), alt ? window::WM_SYSKEYDOWN : window::WM_KEYDOWN, vk, lParam);
}

// What the input method did, applied to the field in the order it happened.
void Apply(const std::vector<ime::Event>& events) {
    State& st = S();
    for (const ime::Event& ev : events) {
        if (!st.textInput) return;
        switch (ev.kind) {
        case ime::Event::kCommit:
            st.composition.clear();
            if (std::string text = ToGameText(ev.utf8.c_str()); !text.empty())
                st.field.push_back({FieldEvent::kText, std::move(text), 0});
            break;
        case ime::Event::kPreedit:
            st.composition = ToGameText(ev.utf8.c_str());
            break;
        case ime::Event::kKey:
            if (ev.sdlScancode > 0 && ev.sdlScancode < SDL_NUM_SCANCODES)
                if (uint32_t vk = T().virtualKey[size_t(ev.sdlScancode)]) st.field.push_back({FieldEvent::kKey, std::string(), vk});
            if (!ev.utf8.empty()) st.field.push_back({FieldEvent::kText, ev.utf8, 0});
            break;
        }
    }
}

void OnSystemEvent(const SDL_Event& e) {
    State& st = S();
    ime::Key key;
    std::vector<ime::Event> events;
    if (!ime::ProcessSystemEvent(e, key, events)) return;
    if (key.press) {
        st.nextKey = key.taken ? State::Next::kTaken : State::Next::kField;
        st.nextText = ToGameText(key.text.c_str());
    }
    Apply(events);
}

}  // namespace

void HandleSdlEvent(const SDL_Event& e) {
    State& st = S();
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        OnKey(e.key);
        break;
    case SDL_MOUSEMOTION:
        st.cursor = {e.motion.x, e.motion.y};
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        st.cursor = {e.button.x, e.button.y};
        if (Sampled* b = Button(e.button.button)) b->Set(e.type == SDL_MOUSEBUTTONDOWN);
        break;
    case SDL_MOUSEWHEEL: {
        int32_t notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        st.wheel += notches * kWheelNotch;
        break;
    }
    case SDL_TEXTINPUT:
        if (!st.textInput) break;
        st.composition.clear();
        if (std::string text = ToGameText(e.text.text); !text.empty())
            st.field.push_back({FieldEvent::kText, std::move(text), 0});
        break;
    case SDL_TEXTEDITING:
        if (st.textInput) st.composition = ToGameText(e.edit.text);
        break;
    case SDL_SYSWMEVENT:
        if (st.textInput && st.imeField) OnSystemEvent(e);
        break;
    case SDL_WINDOWEVENT:
        // SDL's own input-method support takes ibus's focus whenever the window gets it
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && st.textInput && st.imeField) ime::EnterField();
        // keys and buttons let go while another window has the focus would stay down for ever
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            st.keys.fill(Sampled());
            for (Sampled& b : st.buttons) b = Sampled();
        }
        break;
    default:
        break;
    }
}

void ReadKeyboard(uint8_t state[256]) {
    for (size_t i = 0; i < 256; ++i) state[i] = S().keys[i].Read() ? 0x80 : 0;
}
bool KeyDown(uint8_t keyCode) { return S().keys[keyCode].Latest(); }

Point CursorPos() { return S().cursor; }

uint32_t ButtonsDown() {
    uint32_t down = 0;
    for (size_t b = 0; b < 3; ++b)
        if (S().buttons[b].Read()) down |= kButtons[b];
    return down;
}

bool ButtonHeld(uint32_t button) {
    for (size_t b = 0; b < 3; ++b)
        if (kButtons[b] == button) return S().buttons[b].Latest();
    return false;
}

int32_t TakeWheelDelta() {
    int32_t d = S().wheel;
    S().wheel = 0;
    return d;
}

uint32_t DoubleClickTime() { return kDoubleClickMilliseconds; }

namespace {
// The field gives the keyboard back: what it had pending goes, with a syllable still composing.
void EndField() {
    State& st = S();
    if (st.imeField) {
        ime::LeaveField();
        SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
        st.imeField = false;
    }
    st.field.clear();
    st.composition.clear();
    st.nextKey = State::Next::kUnknown;
    st.nextText.clear();
    st.textInput = false;
}
}  // namespace

void StartTextInput() {
    State& st = S();
    EndField();
    st.textInput = true;
    if (!VideoUp()) return;
    // ibus spoken to directly where it runs; SDL's text events otherwise
    if (ime::Open()) {
        st.imeField = true;
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
        ime::EnterField();
    } else {
        SDL_StartTextInput();
    }
}

void StopTextInput() {
    EndField();
    if (VideoUp()) SDL_StopTextInput();
}

void PumpInputMethod() {
    if (!S().textInput || !S().imeField) return;
    std::vector<ime::Event> events;
    ime::Pump(events);
    Apply(events);
}

bool TextInputActive() { return S().textInput; }

void SetNativeMode(bool native) {
    if (native && S().imeField) S().composition.clear();
    ime::SetNativeMode(native);
}

void SetTextInputRect(int x, int y, int width, int height) {
    int* r = S().rect;
    if (r[0] == x && r[1] == y && r[2] == width && r[3] == height) return;
    r[0] = x, r[1] = y, r[2] = width, r[3] = height;
    if (!VideoUp()) return;
    int left, top, right, bottom;
    window::PictureToWindow(x, y, left, top);
    window::PictureToWindow(x + width, y + height, right, bottom);
    SDL_Rect rect{left, top, right - left, bottom - top};
    if (S().imeField) {
        int windowX = 0, windowY = 0;
        if (SDL_Window* w = SDL_GetKeyboardFocus()) SDL_GetWindowPosition(w, &windowX, &windowY);
        ime::SetCursorRect(windowX + rect.x, windowY + rect.y, rect.w, rect.h);
    } else {
        SDL_SetTextInputRect(&rect);
    }
}

std::vector<FieldEvent> TakeFieldEvents() {
    std::vector<FieldEvent> out;
    out.swap(S().field);
    return out;
}

const std::string& Composition() { return S().composition; }

uint8_t KeyCodeFromScancode(int sdlScancode) {
    return sdlScancode >= 0 && sdlScancode < SDL_NUM_SCANCODES ? T().keyCode[size_t(sdlScancode)] : 0;
}

uint32_t VirtualKeyFromScancode(int sdlScancode) {
    return sdlScancode >= 0 && sdlScancode < SDL_NUM_SCANCODES ? T().virtualKey[size_t(sdlScancode)] : 0;
}

void ResetForTests() {
    bool wasActive = S().textInput;
    EndField();
    S() = State();
    if (wasActive && VideoUp()) SDL_StopTextInput();
}

}  // namespace input
