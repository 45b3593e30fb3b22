#include "platform/Input.h"

#include <SDL2/SDL.h>

#include <array>
#include <cstring>
#include <utility>

#include "platform/CodePage.h"
#include "platform/InputMethod.h"
#include "platform/MessageQueue.h"

namespace platform::input {
namespace {

struct KeyRow {
    SDL_Scancode scancode;
    uint8_t keyCode;       // DirectInput: the set-1 scan code, 0x80 added for the E0-prefixed keys
    uint32_t virtualKey;
    uint32_t withoutNumLock = 0;   // the keypad's digits and point: the key printed under them
};

// Every key of the PC keyboards (US, ISO, Korean, Japanese, Brazilian) and the media keys
// DirectInput names. Virtual keys follow the US layout by position, as the Korean layout does.
constexpr KeyRow kKeys[] = {
    {SDL_SCANCODE_ESCAPE, DIK_ESCAPE, VK_ESCAPE},
    {SDL_SCANCODE_1, DIK_1, '1'}, {SDL_SCANCODE_2, DIK_2, '2'}, {SDL_SCANCODE_3, DIK_3, '3'},
    {SDL_SCANCODE_4, DIK_4, '4'}, {SDL_SCANCODE_5, DIK_5, '5'}, {SDL_SCANCODE_6, DIK_6, '6'},
    {SDL_SCANCODE_7, DIK_7, '7'}, {SDL_SCANCODE_8, DIK_8, '8'}, {SDL_SCANCODE_9, DIK_9, '9'},
    {SDL_SCANCODE_0, DIK_0, '0'},
    {SDL_SCANCODE_MINUS, DIK_MINUS, VK_OEM_MINUS}, {SDL_SCANCODE_EQUALS, DIK_EQUALS, VK_OEM_PLUS},
    {SDL_SCANCODE_BACKSPACE, DIK_BACK, VK_BACK}, {SDL_SCANCODE_TAB, DIK_TAB, VK_TAB},
    {SDL_SCANCODE_Q, DIK_Q, 'Q'}, {SDL_SCANCODE_W, DIK_W, 'W'}, {SDL_SCANCODE_E, DIK_E, 'E'},
    {SDL_SCANCODE_R, DIK_R, 'R'}, {SDL_SCANCODE_T, DIK_T, 'T'}, {SDL_SCANCODE_Y, DIK_Y, 'Y'},
    {SDL_SCANCODE_U, DIK_U, 'U'}, {SDL_SCANCODE_I, DIK_I, 'I'}, {SDL_SCANCODE_O, DIK_O, 'O'},
    {SDL_SCANCODE_P, DIK_P, 'P'},
    {SDL_SCANCODE_LEFTBRACKET, DIK_LBRACKET, VK_OEM_4}, {SDL_SCANCODE_RIGHTBRACKET, DIK_RBRACKET, VK_OEM_6},
    {SDL_SCANCODE_RETURN, DIK_RETURN, VK_RETURN}, {SDL_SCANCODE_LCTRL, DIK_LCONTROL, VK_CONTROL},
    {SDL_SCANCODE_A, DIK_A, 'A'}, {SDL_SCANCODE_S, DIK_S, 'S'}, {SDL_SCANCODE_D, DIK_D, 'D'},
    {SDL_SCANCODE_F, DIK_F, 'F'}, {SDL_SCANCODE_G, DIK_G, 'G'}, {SDL_SCANCODE_H, DIK_H, 'H'},
    {SDL_SCANCODE_J, DIK_J, 'J'}, {SDL_SCANCODE_K, DIK_K, 'K'}, {SDL_SCANCODE_L, DIK_L, 'L'},
    {SDL_SCANCODE_SEMICOLON, DIK_SEMICOLON, VK_OEM_1}, {SDL_SCANCODE_APOSTROPHE, DIK_APOSTROPHE, VK_OEM_7},
    {SDL_SCANCODE_GRAVE, DIK_GRAVE, VK_OEM_3}, {SDL_SCANCODE_LSHIFT, DIK_LSHIFT, VK_SHIFT},
    {SDL_SCANCODE_BACKSLASH, DIK_BACKSLASH, VK_OEM_5}, {SDL_SCANCODE_NONUSHASH, DIK_BACKSLASH, VK_OEM_5},
    {SDL_SCANCODE_Z, DIK_Z, 'Z'}, {SDL_SCANCODE_X, DIK_X, 'X'}, {SDL_SCANCODE_C, DIK_C, 'C'},
    {SDL_SCANCODE_V, DIK_V, 'V'}, {SDL_SCANCODE_B, DIK_B, 'B'}, {SDL_SCANCODE_N, DIK_N, 'N'},
    {SDL_SCANCODE_M, DIK_M, 'M'},
    {SDL_SCANCODE_COMMA, DIK_COMMA, VK_OEM_COMMA}, {SDL_SCANCODE_PERIOD, DIK_PERIOD, VK_OEM_PERIOD},
    {SDL_SCANCODE_SLASH, DIK_SLASH, VK_OEM_2},
    {SDL_SCANCODE_RSHIFT, DIK_RSHIFT, VK_SHIFT}, {SDL_SCANCODE_KP_MULTIPLY, DIK_MULTIPLY, VK_MULTIPLY},
    {SDL_SCANCODE_LALT, DIK_LMENU, VK_MENU}, {SDL_SCANCODE_SPACE, DIK_SPACE, VK_SPACE},
    {SDL_SCANCODE_CAPSLOCK, DIK_CAPITAL, VK_CAPITAL},
    {SDL_SCANCODE_F1, DIK_F1, VK_F1}, {SDL_SCANCODE_F2, DIK_F2, VK_F2}, {SDL_SCANCODE_F3, DIK_F3, VK_F3},
    {SDL_SCANCODE_F4, DIK_F4, VK_F4}, {SDL_SCANCODE_F5, DIK_F5, VK_F5}, {SDL_SCANCODE_F6, DIK_F6, VK_F6},
    {SDL_SCANCODE_F7, DIK_F7, VK_F7}, {SDL_SCANCODE_F8, DIK_F8, VK_F8}, {SDL_SCANCODE_F9, DIK_F9, VK_F9},
    {SDL_SCANCODE_F10, DIK_F10, VK_F10},
    {SDL_SCANCODE_NUMLOCKCLEAR, DIK_NUMLOCK, VK_NUMLOCK}, {SDL_SCANCODE_SCROLLLOCK, DIK_SCROLL, VK_SCROLL},
    {SDL_SCANCODE_KP_7, DIK_NUMPAD7, VK_NUMPAD7, VK_HOME}, {SDL_SCANCODE_KP_8, DIK_NUMPAD8, VK_NUMPAD8, VK_UP},
    {SDL_SCANCODE_KP_9, DIK_NUMPAD9, VK_NUMPAD9, VK_PRIOR},
    {SDL_SCANCODE_KP_MINUS, DIK_SUBTRACT, VK_SUBTRACT},
    {SDL_SCANCODE_KP_4, DIK_NUMPAD4, VK_NUMPAD4, VK_LEFT}, {SDL_SCANCODE_KP_5, DIK_NUMPAD5, VK_NUMPAD5, VK_CLEAR},
    {SDL_SCANCODE_KP_6, DIK_NUMPAD6, VK_NUMPAD6, VK_RIGHT},
    {SDL_SCANCODE_KP_PLUS, DIK_ADD, VK_ADD},
    {SDL_SCANCODE_KP_1, DIK_NUMPAD1, VK_NUMPAD1, VK_END}, {SDL_SCANCODE_KP_2, DIK_NUMPAD2, VK_NUMPAD2, VK_DOWN},
    {SDL_SCANCODE_KP_3, DIK_NUMPAD3, VK_NUMPAD3, VK_NEXT},
    {SDL_SCANCODE_KP_0, DIK_NUMPAD0, VK_NUMPAD0, VK_INSERT},
    {SDL_SCANCODE_KP_PERIOD, DIK_DECIMAL, VK_DECIMAL, VK_DELETE},
    {SDL_SCANCODE_NONUSBACKSLASH, DIK_OEM_102, VK_OEM_102},
    {SDL_SCANCODE_F11, DIK_F11, VK_F11}, {SDL_SCANCODE_F12, DIK_F12, VK_F12},
    {SDL_SCANCODE_F13, DIK_F13, VK_F13}, {SDL_SCANCODE_F14, DIK_F14, VK_F14},
    {SDL_SCANCODE_F15, DIK_F15, VK_F15},
    {SDL_SCANCODE_F16, 0, VK_F16}, {SDL_SCANCODE_F17, 0, VK_F17}, {SDL_SCANCODE_F18, 0, VK_F18},
    {SDL_SCANCODE_F19, 0, VK_F19}, {SDL_SCANCODE_F20, 0, VK_F20}, {SDL_SCANCODE_F21, 0, VK_F21},
    {SDL_SCANCODE_F22, 0, VK_F22}, {SDL_SCANCODE_F23, 0, VK_F23}, {SDL_SCANCODE_F24, 0, VK_F24},
    {SDL_SCANCODE_INTERNATIONAL2, DIK_KANA, VK_KANA},   // Kana
    {SDL_SCANCODE_INTERNATIONAL1, DIK_ABNT_C1, VK_ABNT_C1},   // Ro, Brazilian /?
    {SDL_SCANCODE_INTERNATIONAL4, DIK_CONVERT, VK_CONVERT},   // Convert
    {SDL_SCANCODE_INTERNATIONAL5, DIK_NOCONVERT, VK_NONCONVERT},   // No convert
    {SDL_SCANCODE_INTERNATIONAL3, DIK_YEN, VK_OEM_5},   // Yen
    {SDL_SCANCODE_KP_COMMA, DIK_ABNT_C2, VK_ABNT_C2},   // Brazilian keypad '.'
    {SDL_SCANCODE_KP_EQUALS, DIK_NUMPADEQUALS, VK_OEM_NEC_EQUAL},
    {SDL_SCANCODE_KP_EQUALSAS400, DIK_NUMPADEQUALS, VK_OEM_NEC_EQUAL},
    {SDL_SCANCODE_LANG1, 0, VK_HANGUL},   // Hangul/English: no DirectInput code
    {SDL_SCANCODE_LANG2, 0, VK_HANJA},   // Hanja
    {SDL_SCANCODE_AUDIOPREV, DIK_PREVTRACK, VK_MEDIA_PREV_TRACK}, {SDL_SCANCODE_STOP, DIK_STOP, 0},
    {SDL_SCANCODE_AUDIONEXT, DIK_NEXTTRACK, VK_MEDIA_NEXT_TRACK},
    {SDL_SCANCODE_KP_ENTER, DIK_NUMPADENTER, VK_RETURN}, {SDL_SCANCODE_RCTRL, DIK_RCONTROL, VK_CONTROL},
    {SDL_SCANCODE_MUTE, DIK_MUTE, VK_VOLUME_MUTE}, {SDL_SCANCODE_AUDIOMUTE, DIK_MUTE, VK_VOLUME_MUTE},
    {SDL_SCANCODE_CALCULATOR, DIK_CALCULATOR, VK_LAUNCH_APP2},
    {SDL_SCANCODE_AUDIOPLAY, DIK_PLAYPAUSE, VK_MEDIA_PLAY_PAUSE},
    {SDL_SCANCODE_AUDIOSTOP, DIK_MEDIASTOP, VK_MEDIA_STOP},
    {SDL_SCANCODE_VOLUMEDOWN, DIK_VOLUMEDOWN, VK_VOLUME_DOWN},
    {SDL_SCANCODE_VOLUMEUP, DIK_VOLUMEUP, VK_VOLUME_UP},
    {SDL_SCANCODE_AC_HOME, DIK_WEBHOME, VK_BROWSER_HOME},
    {SDL_SCANCODE_KP_DIVIDE, DIK_DIVIDE, VK_DIVIDE}, {SDL_SCANCODE_PRINTSCREEN, DIK_SYSRQ, VK_SNAPSHOT},
    {SDL_SCANCODE_RALT, DIK_RMENU, VK_MENU},
    {SDL_SCANCODE_PAUSE, DIK_PAUSE, VK_PAUSE}, {SDL_SCANCODE_HOME, DIK_HOME, VK_HOME},
    {SDL_SCANCODE_UP, DIK_UP, VK_UP},
    {SDL_SCANCODE_PAGEUP, DIK_PRIOR, VK_PRIOR}, {SDL_SCANCODE_LEFT, DIK_LEFT, VK_LEFT},
    {SDL_SCANCODE_RIGHT, DIK_RIGHT, VK_RIGHT},
    {SDL_SCANCODE_END, DIK_END, VK_END}, {SDL_SCANCODE_DOWN, DIK_DOWN, VK_DOWN},
    {SDL_SCANCODE_PAGEDOWN, DIK_NEXT, VK_NEXT},
    {SDL_SCANCODE_INSERT, DIK_INSERT, VK_INSERT}, {SDL_SCANCODE_DELETE, DIK_DELETE, VK_DELETE},
    {SDL_SCANCODE_LGUI, DIK_LWIN, VK_LWIN}, {SDL_SCANCODE_RGUI, DIK_RWIN, VK_RWIN},
    {SDL_SCANCODE_APPLICATION, DIK_APPS, VK_APPS},
    {SDL_SCANCODE_POWER, DIK_POWER, 0}, {SDL_SCANCODE_SLEEP, DIK_SLEEP, VK_SLEEP},
    {SDL_SCANCODE_AC_SEARCH, DIK_WEBSEARCH, VK_BROWSER_SEARCH},
    {SDL_SCANCODE_AC_BOOKMARKS, DIK_WEBFAVORITES, VK_BROWSER_FAVORITES},
    {SDL_SCANCODE_AC_REFRESH, DIK_WEBREFRESH, VK_BROWSER_REFRESH},
    {SDL_SCANCODE_AC_STOP, DIK_WEBSTOP, VK_BROWSER_STOP},
    {SDL_SCANCODE_AC_FORWARD, DIK_WEBFORWARD, VK_BROWSER_FORWARD},
    {SDL_SCANCODE_AC_BACK, DIK_WEBBACK, VK_BROWSER_BACK},
    {SDL_SCANCODE_COMPUTER, DIK_MYCOMPUTER, VK_LAUNCH_APP1}, {SDL_SCANCODE_MAIL, DIK_MAIL, VK_LAUNCH_MAIL},
    {SDL_SCANCODE_MEDIASELECT, DIK_MEDIASELECT, VK_LAUNCH_MEDIA_SELECT},
};

struct Tables {
    std::array<uint8_t, SDL_NUM_SCANCODES> keyCode{};
    std::array<uint32_t, SDL_NUM_SCANCODES> virtualKey{};
    std::array<uint32_t, SDL_NUM_SCANCODES> withoutNumLock{};
    Tables() {
        for (const KeyRow& k : kKeys) {
            keyCode[k.scancode] = k.keyCode;
            virtualKey[k.scancode] = k.virtualKey;
            withoutNumLock[k.scancode] = k.withoutNumLock;
        }
    }
};
const Tables& T() {
    static const Tables tables;
    return tables;
}

// Shift turns NumLock off for the keypad while it is held, as Windows has it.
uint32_t VirtualKeyOf(size_t scancode, uint16_t mod) {
    const Tables& t = T();
    if (t.withoutNumLock[scancode] && (!(mod & KMOD_NUM) || (mod & KMOD_SHIFT))) return t.withoutNumLock[scancode];
    return t.virtualKey[scancode];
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
    bool rectToPlace = false;   // changed since the pump last placed it
    std::vector<FieldEvent> field;
    std::string composition;
    // The key that went down last was an Alt combination, whose letter SDL types too. SDL reports
    // AltGr as the right Alt, so only the left Alt's letters go.
    bool altText = false;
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
    if (code) st.keys[code].Set(down);   // whoever takes the key-down: the polled keys see every key
    uint32_t vk = VirtualKeyOf(size_t(sc), e.keysym.mod);
    // SDL's text for a key comes just after its key-down.
    st.altText = down && (e.keysym.mod & KMOD_LALT) && !(e.keysym.mod & KMOD_CTRL);
    if (!down) return;
    // Alt held (not AltGr, which arrives with Ctrl) makes it a system key, as Windows reports it.
    // A text field's edit control takes no system keys: they edit nothing and go nowhere.
    bool alt = ((e.keysym.mod & KMOD_ALT) && !(e.keysym.mod & KMOD_CTRL)) || vk == VK_MENU;
    if (st.textInput && st.imeField) {
        State::Next next = std::exchange(st.nextKey, State::Next::kUnknown);
        if (next == State::Next::kTaken) return;
        if (vk && !alt) st.field.push_back({FieldEvent::kKey, std::string(), vk});
        // ibus read the text from the window system's event, where AltGr is no Alt
        if (next == State::Next::kField && !st.nextText.empty()) st.field.push_back({FieldEvent::kText, st.nextText, 0});
        return;
    }
    if (!vk) return;
    if (st.textInput) {
        if (!alt) st.field.push_back({FieldEvent::kKey, std::string(), vk});
        return;
    }
    intptr_t lParam = 1 | intptr_t(code & 0x7F) << 16 | intptr_t(code & 0x80 ? 1 : 0) << 24 |
                      intptr_t(alt ? 1 : 0) << 29 | intptr_t(e.repeat ? 1 : 0) << 30;
    const uint32_t message = alt ? messagequeue::WM_SYSKEYDOWN : messagequeue::WM_KEYDOWN;
    messagequeue::PostMessage(messagequeue::GetFocus(), message, vk, lParam);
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
        if (!st.textInput || st.altText) break;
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
    S().rectToPlace = VideoUp();
}

void PlaceTextInputRect(PictureToWindowFn toWindow) {
    if (!std::exchange(S().rectToPlace, false) || !VideoUp()) return;
    const int* r = S().rect;
    int left, top, right, bottom;
    toWindow(r[0], r[1], left, top);
    toWindow(r[0] + r[2], r[1] + r[3], right, bottom);
    SDL_Rect rect{left, top, right - left, bottom - top};
    if (S().imeField) {
        int screenX = 0, screenY = 0;
        if (SDL_Window* w = SDL_GetKeyboardFocus()) SDL_GetWindowPosition(w, &screenX, &screenY);
        ime::SetCursorRect(screenX + rect.x, screenY + rect.y, rect.w, rect.h);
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

uint32_t VirtualKeyFromScancode(int sdlScancode, uint16_t sdlKeyMod) {
    return sdlScancode >= 0 && sdlScancode < SDL_NUM_SCANCODES ? VirtualKeyOf(size_t(sdlScancode), sdlKeyMod) : 0;
}

void ResetForTests() {
    bool wasActive = S().textInput;
    EndField();
    S() = State();
    if (wasActive && VideoUp()) SDL_StopTextInput();
}

}  // namespace platform::input
