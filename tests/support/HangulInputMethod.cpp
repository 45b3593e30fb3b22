/*
 * Brings up a private session bus and an ibus daemon with its Hangul engine, and asks that engine
 * for its mode. Start works in dependency order: a temporary folder, the environment that points
 * at it, the engine's settings file, the bus, then ibus on that bus. After a failed step, what
 * already runs stays in the members, where the destructor stops it. Mode connects as a client of
 * its own and learns the mode from the properties the engine registers on focus.
 */
#include "support/HangulInputMethod.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <ibus.h>

#include <cstring>

#include "support/ChildProcess.h"

namespace {

// Runs during Mode's main-loop passes, with data pointing at its local variable. The getter gives
// null past the last property, which ends the loop; without an InputMode property the value stays
// -1.
void OnProbeProperties(IBusInputContext*, IBusPropList* list, gpointer data) {
    int& mode = *static_cast<int*>(data);
    for (guint i = 0; IBusProperty* p = ibus_prop_list_get(list, i); ++i)
        if (std::strcmp(ibus_property_get_key(p), "InputMode") == 0)
            mode = ibus_property_get_state(p) == PROP_STATE_CHECKED ? 1 : 0;
}

}  // namespace

HangulInputMethod::~HangulInputMethod() {
    // ibus is a client of the bus, so it is stopped first; the folder both use goes last.
    Stop(m_daemon);
    Stop(m_bus);
    m_env.clear();
    if (!m_home.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_home, ignored);
    }
}

bool HangulInputMethod::Start(bool handsKeysBack, std::string& why) {
    for (const char* tool : {"/usr/bin/dbus-daemon", "/usr/bin/ibus-daemon", "/usr/bin/ibus"})
        if (!FileExists(tool)) {
            why = std::string(tool) + " is not installed: no input method to test";
            return false;
        }
    if (!FileExists("/usr/lib/ibus/ibus-engine-hangul") && !FileExists("/usr/libexec/ibus-engine-hangul")) {
        why = "ibus-hangul is not installed";
        return false;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "orven-ibus-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        why = "no folder for the input method's settings";
        return false;
    }
    m_home = pattern;
    auto set = [&](const char* name, const std::string& value) {
        m_env.push_back(std::make_unique<ScopedEnv>(name, value.c_str()));
    };
    set("HOME", m_home);
    set("XDG_CONFIG_HOME", m_home + "/config");
    set("XDG_CACHE_HOME", m_home + "/cache");
    set("XDG_RUNTIME_DIR", m_home);
    // settings in a plain file of that folder: no settings daemon, nothing of the user's
    set("GSETTINGS_BACKEND", "keyfile");
    std::filesystem::create_directories(m_home + "/config/glib-2.0/settings");
    std::ofstream(m_home + "/config/glib-2.0/settings/keyfile")
        << "[org/freedesktop/ibus/engine/hangul]\nuse-event-forwarding=" << (handsKeysBack ? "true" : "false") << "\n";
    // what a desktop that runs ibus sets for its programs
    set("XMODIFIERS", "@im=ibus");
    set("SDL_IM_MODULE", "ibus");
    const std::string busPath = m_home + "/bus";
    // With --nofork the spawned process is the bus itself, so m_bus is the pid to stop later. Its
    // socket file appearing tells that it is up.
    m_bus = Spawn({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=unix:path=" + busPath});
    if (m_bus <= 0 || !Eventually([&] { return FileExists(busPath); })) {
        why = "the session bus did not start";
        return false;
    }
    set("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + busPath);
    m_daemon = Spawn({"ibus-daemon", "--panel", "disable", "--replace", "--xim"});
    // Repeating the command both waits for the daemon to answer and selects the Hangul engine.
    if (m_daemon <= 0 || !Eventually([] { return RunToEnd({"ibus", "engine", "hangul"}); })) {
        why = "ibus or its Hangul engine did not start";
        return false;
    }
    return true;
}

int HangulInputMethod::Mode() const {
    ibus_init();
    IBusBus* bus = ibus_bus_new();
    if (!bus) return -1;
    int mode = -1;
    if (IBusInputContext* probe = ibus_bus_is_connected(bus) ? ibus_bus_create_input_context(bus, "orven-test-probe") : nullptr) {
        ibus_input_context_set_capabilities(probe, IBUS_CAP_FOCUS | IBUS_CAP_PROPERTY);
        // Connected before the focus moves in, so that the properties registered on focus are not
        // missed.
        gulong handler = g_signal_connect(probe, "register-properties", G_CALLBACK(OnProbeProperties), &mode);
        ibus_input_context_focus_in(probe);
        Eventually([&] {
            while (g_main_context_iteration(nullptr, FALSE)) {
            }
            return mode != -1;
        });
        ibus_input_context_focus_out(probe);
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        // The handler holds the address of the local mode, so it must go before this function
        // returns.
        g_signal_handler_disconnect(probe, handler);
        ibus_proxy_destroy(IBUS_PROXY(probe));
        g_object_unref(probe);
    }
    g_object_unref(bus);
    return mode;
}
