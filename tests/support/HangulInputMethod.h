#pragma once
// ibus with its Hangul engine, as a Korean desktop runs it, for a test on its own X server: a
// private session bus, and settings, caches and the daemon's address in a folder of the test's
// own, never the user's. The engine's hand-back of keys (on by default) can be turned off.
#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "support/ScopedEnv.h"

class HangulInputMethod {
public:
    HangulInputMethod() = default;
    ~HangulInputMethod();
    HangulInputMethod(const HangulInputMethod&) = delete;
    HangulInputMethod& operator=(const HangulInputMethod&) = delete;

    // After the X server has started and before SDL's video; false with `why` where a piece is
    // missing or does not start.
    bool Start(bool handsKeysBack, std::string& why);
    // The engine's Hangul/Latin mode as another program finds it when it takes the focus: 1 Hangul,
    // 0 Latin, -1 when the engine does not tell. Only while the client has no field.
    int Mode() const;

private:
    std::string m_home;
    pid_t m_bus = -1, m_daemon = -1;
    std::vector<std::unique_ptr<ScopedEnv>> m_env;
};
