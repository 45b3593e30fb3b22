// The client's command line: checked, split and decoded.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/LaunchArgs.h"

// Any line may be refused, but an accepted one must keep its address length and port in bounds.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string line(reinterpret_cast<const char*>(data), size);
    LaunchFields fields;
    if (ParseLaunchCommandLine(line, 0x5A3C96E1u, fields)) {
        if (fields.address.size() > 51 || fields.port < 0 || fields.port > 65535) __builtin_trap();
    }
    // Without a NUL, find returns npos and substr keeps the whole line.
    std::string noNul = line.substr(0, line.find('\0'));
    DecodeLaunchArg(noNul.c_str(), 0);
    EncodeLaunchArg(noNul.c_str(), 0);
    return 0;
}
