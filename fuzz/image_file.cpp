// The bitmap and image-file decoders behind LoadBitmapSurface and LoadTextureFile.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/ImageFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    platform::imagefile::DecodeBmp(bytes);
    platform::imagefile::DecodeImage(bytes, "tga");
    return 0;
}
