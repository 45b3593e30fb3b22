// client.ini as the player may have edited it, and the launch settings read from it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/LaunchArgs.h"
#include "platform/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::settings::Clear();
    platform::settings::LoadFromText(std::string(reinterpret_cast<const char*>(data), size));
    LaunchCodecSettings s = LoadLaunchCodecSettings();
    uint32_t seen = 0;
    for (uint8_t v : s.forward) seen |= 1u << (v & 31);
    if (seen != 0xFFFFFFFFu) __builtin_trap();   // always a permutation
    return 0;
}
