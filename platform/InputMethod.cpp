#include "platform/InputMethod.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <ibus.h>

#include <cstring>
#include <utility>

namespace platform::input::ime {
namespace {

// A daemon that does not answer a key within this leaves the key to the field: a stuck input
// method must not stop the game.
constexpr int kCallMilliseconds = 500;
// ibus-hangul's Hangul/Latin mode: a toggle property, checked in Hangul mode. Activating it flips the
// mode whatever state is asked for, so it is activated only when the mode differs.
constexpr const char* kModeProperty = "InputMode";
// The engine tells its mode a few milliseconds after the focus comes (a tenth of a second on a busy
// machine); a key typed before that waits for it, up to this, so that it is typed in the mode the
// field asked for.
constexpr int kModeWaitMilliseconds = kCallMilliseconds;

enum class Mode : int8_t { kUnknown = -1, kLatin = 0, kNative = 1 };

struct State {
    bool tried = false;
    IBusBus* bus = nullptr;
    IBusInputContext* context = nullptr;
    std::vector<Event>* sink = nullptr;   // where the signals go while they are dispatched; none drops them
    std::string preedit;                  // the last composition sent, for a show after a hide
    bool focused = false;                 // between EnterField and LeaveField
    Mode mode = Mode::kUnknown;           // the engine's, while it holds our context and offers one
    Mode wanted = Mode::kUnknown;         // asked for and not yet seen
    bool activated = false;               // the mode switched, and the engine has not yet told the result
    bool taken = false;                   // another context took the engine while a field has the focus
    bool engineOffersMode = true;         // the last engine that told its properties had the mode
};
State& S() {
    static State state;
    return state;
}

// Runs the signals that have come so far, in the order they came.
void Dispatch(std::vector<Event>* sink) {
    S().sink = sink;
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    S().sink = nullptr;
}

void Send(Event event) {
    if (S().sink) S().sink->push_back(std::move(event));
}

std::string TextOf(const IBusText* text) {
    const gchar* s = text ? ibus_text_get_text(const_cast<IBusText*>(text)) : nullptr;
    return s ? s : "";
}

// What a key types in a text field: printable ASCII only (the keypad's too), and nothing with Ctrl
// or Alt held.
std::string TypedBy(unsigned long keysym, unsigned state) {
    if (state & (ControlMask | Mod1Mask)) return "";
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9) return std::string(1, char('0' + (keysym - XK_KP_0)));
    switch (keysym) {
    case XK_KP_Space: return " ";
    case XK_KP_Multiply: return "*";
    case XK_KP_Add: return "+";
    case XK_KP_Separator: return ",";
    case XK_KP_Subtract: return "-";
    case XK_KP_Decimal: return ".";
    case XK_KP_Divide: return "/";
    case XK_KP_Equal: return "=";
    default: break;
    }
    if (keysym < 0x20 || keysym > 0x7E) return "";
    return std::string(1, char(keysym));
}

int ScancodeOf(unsigned long keysym) {
    SDL_Keycode key = SDLK_UNKNOWN;
    switch (keysym) {
    case XK_Return: case XK_KP_Enter: key = SDLK_RETURN; break;
    case XK_BackSpace: key = SDLK_BACKSPACE; break;
    case XK_Tab: key = SDLK_TAB; break;
    case XK_Escape: key = SDLK_ESCAPE; break;
    // the keypad's keys with NumLock off as the keys they stand for
    case XK_Delete: case XK_KP_Delete: key = SDLK_DELETE; break;
    case XK_Insert: case XK_KP_Insert: key = SDLK_INSERT; break;
    case XK_Home: case XK_KP_Home: key = SDLK_HOME; break;
    case XK_End: case XK_KP_End: key = SDLK_END; break;
    case XK_Left: case XK_KP_Left: key = SDLK_LEFT; break;
    case XK_Right: case XK_KP_Right: key = SDLK_RIGHT; break;
    case XK_Up: case XK_KP_Up: key = SDLK_UP; break;
    case XK_Down: case XK_KP_Down: key = SDLK_DOWN; break;
    case XK_Prior: case XK_KP_Prior: key = SDLK_PAGEUP; break;
    case XK_Next: case XK_KP_Next: key = SDLK_PAGEDOWN; break;
    default:
        // SDL names a typing key by what it types unshifted
        if (keysym >= 0x20 && keysym <= 0x7E) key = SDL_Keycode(keysym >= 'A' && keysym <= 'Z' ? keysym + 32 : keysym);
        break;
    }
    return key == SDLK_UNKNOWN ? 0 : int(SDL_GetScancodeFromKey(key));
}

void OnCommit(IBusInputContext*, IBusText* text, gpointer) {
    S().preedit.clear();
    Send({Event::kCommit, TextOf(text), 0});
}
void OnUpdatePreedit(IBusInputContext*, IBusText* text, guint, gboolean visible, gpointer) {
    S().preedit = TextOf(text);
    Send({Event::kPreedit, visible ? S().preedit : std::string(), 0});
}
void OnShowPreedit(IBusInputContext*, gpointer) { Send({Event::kPreedit, S().preedit, 0}); }
void OnHidePreedit(IBusInputContext*, gpointer) { Send({Event::kPreedit, std::string(), 0}); }
// The engine hands a key back once it has dealt with it (committed the syllable before it): the
// key then is the field's, after that commit.
void OnForwardKey(IBusInputContext*, guint keyval, guint, guint state, gpointer) {
    if (state & IBUS_RELEASE_MASK) return;
    if ((state & Mod1Mask) && !(state & ControlMask)) return;   // Alt's keys are no field's
    Send({Event::kKey, TypedBy(keyval, state), ScancodeOf(keyval)});
}

// Switches to the mode asked for once the engine has told its own, and forgets the wish once the
// engine shows it. One switch at a time: a second would undo the first.
void ApplyMode() {
    State& st = S();
    if (!st.context || !st.focused || st.wanted == Mode::kUnknown || st.mode == Mode::kUnknown || st.activated) return;
    if (st.mode == st.wanted) {
        st.wanted = Mode::kUnknown;
        return;
    }
    ibus_input_context_property_activate(st.context, kModeProperty, st.wanted == Mode::kNative ? PROP_STATE_CHECKED : PROP_STATE_UNCHECKED);
    st.activated = true;
}

Mode ModeOf(IBusProperty* p) {
    return ibus_property_get_state(p) == PROP_STATE_CHECKED ? Mode::kNative : Mode::kLatin;
}

// The engine that takes the focus lists its properties (now and then twice); the context it leaves
// has an empty list sent, and a switch still on its way is lost with it.
void OnRegisterProperties(IBusInputContext*, IBusPropList* list, gpointer) {
    State& st = S();
    st.mode = Mode::kUnknown;
    guint n = 0;
    while (IBusProperty* p = list ? ibus_prop_list_get(list, n) : nullptr) {
        ++n;
        const gchar* key = ibus_property_get_key(p);
        if (key && std::strcmp(key, kModeProperty) == 0) st.mode = ModeOf(p);
    }
    if (n) {
        st.engineOffersMode = st.mode != Mode::kUnknown;
    } else {
        st.activated = false;
        st.taken = st.focused;
    }
    ApplyMode();
}
// The mode switched by the engine's own keys, or by our activation.
void OnUpdateProperty(IBusInputContext*, IBusProperty* p, gpointer) {
    const gchar* key = p ? ibus_property_get_key(p) : nullptr;
    if (!key || std::strcmp(key, kModeProperty) != 0) return;
    S().mode = ModeOf(p);
    S().activated = false;
    ApplyMode();
}

// A call that waits for the daemon's answer, so that the signals it caused have come before it.
GVariant* Call(const char* method, GVariant* parameters) {
    GError* error = nullptr;
    GVariant* reply = g_dbus_proxy_call_sync(G_DBUS_PROXY(S().context), method, parameters, G_DBUS_CALL_FLAGS_NONE,
                                             kCallMilliseconds, nullptr, &error);
    if (error) g_error_free(error);
    return reply;
}

// A key that comes before the engine has told its mode, while a mode is asked for, waits a little for
// it; an engine that does not tell it then is not waited for again (learn) until one does.
void AwaitMode(std::vector<Event>& events, bool learn) {
    State& st = S();
    if (st.wanted == Mode::kUnknown || st.mode != Mode::kUnknown || !st.engineOffersMode) return;
    Dispatch(&events);
    const gint64 end = g_get_monotonic_time() + gint64(kModeWaitMilliseconds) * 1000;
    while (st.mode == Mode::kUnknown && g_get_monotonic_time() < end) {
        if (std::exchange(st.taken, false)) ibus_input_context_focus_in(st.context);
        g_usleep(1000);
        Dispatch(&events);
    }
    if (learn && st.mode == Mode::kUnknown) st.engineOffersMode = false;
}

}  // namespace

bool Open() {
    State& st = S();
    if (st.tried) return st.context != nullptr;
    st.tried = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return false;
    ibus_init();
    st.bus = ibus_bus_new();
    if (!st.bus) return false;
    if (ibus_bus_is_connected(st.bus)) st.context = ibus_bus_create_input_context(st.bus, "orven");
    if (!st.context) {
        g_object_unref(st.bus);
        st.bus = nullptr;
        return false;
    }
    ibus_input_context_set_capabilities(st.context, IBUS_CAP_PREEDIT_TEXT | IBUS_CAP_FOCUS | IBUS_CAP_PROPERTY);
    g_signal_connect(st.context, "commit-text", G_CALLBACK(OnCommit), nullptr);
    g_signal_connect(st.context, "update-preedit-text", G_CALLBACK(OnUpdatePreedit), nullptr);
    g_signal_connect(st.context, "show-preedit-text", G_CALLBACK(OnShowPreedit), nullptr);
    g_signal_connect(st.context, "hide-preedit-text", G_CALLBACK(OnHidePreedit), nullptr);
    g_signal_connect(st.context, "forward-key-event", G_CALLBACK(OnForwardKey), nullptr);
    g_signal_connect(st.context, "register-properties", G_CALLBACK(OnRegisterProperties), nullptr);
    g_signal_connect(st.context, "update-property", G_CALLBACK(OnUpdateProperty), nullptr);
    return true;
}

void EnterField() {
    if (!S().context) return;
    S().preedit.clear();
    S().focused = true;
    S().taken = false;
    if (GVariant* reply = Call("FocusIn", nullptr)) g_variant_unref(reply);
    Dispatch(nullptr);
}

void LeaveField() {
    if (!S().context) return;
    // The daemon commits a composition on focus out before it answers; that commit is dropped here.
    // A mode set just before goes out first, so that the engine switches while it is still ours.
    if (GVariant* reply = Call("FocusOut", nullptr)) g_variant_unref(reply);
    Dispatch(nullptr);
    S().preedit.clear();
    S().focused = false;
    S().mode = Mode::kUnknown;
    S().activated = S().taken = false;
}

void SetNativeMode(bool native) {
    State& st = S();
    st.wanted = native ? Mode::kNative : Mode::kLatin;
    if (!st.context || !st.focused) return;   // set when the next field takes the focus
    // SDL's own context may have taken the engine since the last key: what comes meanwhile belongs
    // to a field that is starting again or ending, and is dropped.
    ibus_input_context_focus_in(st.context);
    std::vector<Event> dropped;
    AwaitMode(dropped, false);
    if (native) {
        // A composition in progress is cancelled: what the reset commits is dropped.
        if (GVariant* reply = Call("Reset", nullptr)) g_variant_unref(reply);
        Dispatch(nullptr);
        st.preedit.clear();
    }
    ApplyMode();
}

void SetCursorRect(int x, int y, int width, int height) {
    if (S().context) ibus_input_context_set_cursor_location(S().context, x, y, width, height);
}

bool ProcessSystemEvent(const SDL_Event& e, Key& key, std::vector<Event>& events) {
    if (e.type != SDL_SYSWMEVENT || !e.syswm.msg || e.syswm.msg->subsystem != SDL_SYSWM_X11) return false;
    XEvent x = e.syswm.msg->msg.x11.event;
    if (x.type != KeyPress && x.type != KeyRelease) return false;
    char typed[8] = {};
    KeySym keysym = NoSymbol;
    XLookupString(&x.xkey, typed, sizeof typed, &keysym, nullptr);
    key = Key();
    key.press = x.type == KeyPress;
    if (!S().context) return true;
    // SDL's own context takes ibus's focus when the window gets it, and its message may reach the
    // daemon after ours did: each key claims the focus again (nothing happens when it is ours).
    ibus_input_context_focus_in(S().context);
    AwaitMode(events, true);
    // ibus takes the evdev code, which X's numbering puts 8 higher
    uint32_t state = x.xkey.state | (key.press ? 0 : IBUS_RELEASE_MASK);
    gboolean taken = FALSE;
    if (GVariant* reply = Call("ProcessKeyEvent", g_variant_new("(uuu)", guint(keysym), guint(x.xkey.keycode - 8), state))) {
        g_variant_get(reply, "(b)", &taken);
        g_variant_unref(reply);
    }
    key.taken = taken;
    if (!taken) key.text = TypedBy(keysym, x.xkey.state);
    Dispatch(&events);
    return true;
}

void Pump(std::vector<Event>& events) {
    if (S().context) Dispatch(&events);
}

}  // namespace platform::input::ime
