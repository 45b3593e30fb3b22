// The icon bank reader.
#include <cstddef>
#include <cstdint>
#include <span>

#include "gfx/ImageArchive.h"

// The parsed result is dropped, so an input fails only by crashing the parser.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ParseImageArchive(std::span<const uint8_t>(data, size), 0);
    return 0;
}
