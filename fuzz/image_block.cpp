// One image block decoded into a new image and into a fixed 16 x 16 target.
#include <cstddef>
#include <cstdint>
#include <span>

#include "gfx/ImageBlock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> block(data, size);
    ReadImageBlock(block, true);
    auto target = CreateImage16(16, 16);
    DecodeImageBlockAs(target.get(), block, false);
    return 0;
}
