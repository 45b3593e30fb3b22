#pragma once
// The desktop's input method (ibus) spoken to directly while a text field has the keyboard. SDL's
// own support misses a key that the engine hands back once it has committed its syllable (Enter,
// space or a digit typed in Hangul mode), and with hand-back off it lets that key through before
// the commit it caused; here each key is asked about in turn and what it caused comes back in order.
// Only on SDL's X11 video, where the window system's key events carry what ibus needs.
#include <cstdint>
#include <string>
#include <vector>

union SDL_Event;

namespace platform::input::ime {

// One outcome of a key, or of the input method on its own, in the order they happened.
struct Event {
    enum Kind { kCommit, kPreedit, kKey } kind = kCommit;
    std::string utf8;       // kCommit, kPreedit: the text; kKey: the key's character, when it types one
    int sdlScancode = 0;    // kKey: the key handed back (0 when no key of the keyboard types it)
};

// Connects once a process; whether ibus serves the text fields of this window.
bool Open();
// The field takes the keyboard, or gives it back: a syllable still composing is dropped, so that
// it never turns up in the next field.
void EnterField();
void LeaveField();
// The engine's own entry mode, where it offers one (ibus-hangul's Hangul/Latin "InputMode"): set
// now while a field has the focus, else when the next one takes it. Native entry also drops a
// composition in progress.
void SetNativeMode(bool native);
// Where the entry line stands on the screen, so that the input method's windows stand by it.
void SetCursorRect(int x, int y, int width, int height);

struct Key {
    bool press = false;
    bool taken = false;   // the input method kept the key; otherwise it is the field's
    std::string text;     // what the key types when it is the field's (printable ASCII), else ""
};
// A window-system event (SDL_SYSWMEVENT): false when it is not a key. Outcomes are appended.
bool ProcessSystemEvent(const SDL_Event& event, Key& key, std::vector<Event>& events);
// Outcomes the input method sends on its own, between keys.
void Pump(std::vector<Event>& events);

}  // namespace platform::input::ime
