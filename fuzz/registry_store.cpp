// The per-user store's file, which another program or a damaged disk may have written.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Registry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::registry::IsWellFormedStore(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
