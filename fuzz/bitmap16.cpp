// Any bytes as the compass picture: a bitmap when they start with "BM", else a Targa picture. What
// comes back is a whole image of the size it claims, converted for both target kinds.
#include <cstddef>
#include <cstdint>
#include <span>

#include "windows/items/CCompass.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    for (uint32_t selector : {0u, 1u}) {
        auto image = DecodeBitmapAs16Bit(bytes, selector);
        if (!image) continue;
        if (image->width == 0 || image->height == 0 || image->pitch != image->width * 2) __builtin_trap();
        if (image->owned.size() < size_t(image->width) * image->height) __builtin_trap();
        volatile uint16_t last = image->Row(image->height - 1)[image->width - 1];
        (void)last;
    }
    return 0;
}
