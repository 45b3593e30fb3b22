// The texture archive reader, plain and mip-mapped, for textures and for 2D surfaces.
#include <cstddef>
#include <cstdint>
#include <span>

#include "gfx/ImageArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> file(data, size);
    ParseTexArchive(file, 1);
    ParseMipTexArchive(file, 0);
    return 0;
}
