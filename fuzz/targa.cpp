// The Targa reader.
#include <cstddef>
#include <cstdint>
#include <span>

#include "gfx/TargaImage.h"

// Gives ReadTarga the whole input; only a crash or sanitizer stops it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ReadTarga(std::span<const uint8_t>(data, size));
    return 0;
}
