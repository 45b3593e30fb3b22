/*
 * Creates, copies and borrows 16-bit pixel images. CreateImage16 gives an image its own buffer,
 * while GetSurfaceImage points the same structure at a locked surface, so BlitImage16 works on
 * either through Row and its byte pitch.
 */
#include "gfx/Image16.h"

#include <cstring>
#include <new>

#include "platform/Surface.h"

std::unique_ptr<Image16> CreateImage16(uint16_t width, uint16_t height) {
    // 32767 pixels make a pitch of 65534 bytes; 32768 would wrap it to 0.
    if (width > kImage16MaxSide || height > kImage16MaxSide) return nullptr;
    try {
        auto image = std::make_unique<Image16>();
        image->width = width;
        image->height = height;
        image->pitch = uint16_t(width * 2);
        image->owned.assign(size_t(width) * height, 0);
        image->pixels = image->owned.data();
        return image;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void BlitImage16(const Image16* source, uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1, Image16* target,
                 int32_t tx, int32_t ty, uint8_t keyed) {
    if (!source || !target || !source->pixels || !target->pixels) return;
    if (x1 <= x0 || y1 <= y0 || x1 > source->width || y1 > source->height) return;
    const int w = x1 - x0, h = y1 - y0;
    // The sums are made in 64 bits, so a tx or ty near the int32 limit cannot overflow past the
    // check.
    if (tx < 0 || ty < 0 || int64_t(tx) + w > target->width || int64_t(ty) + h > target->height) return;
    for (int y = 0; y < h; ++y) {
        const uint16_t* s = source->Row(y0 + y) + x0;
        uint16_t* d = target->Row(ty + y) + tx;
        if (!keyed) {
            std::memmove(d, s, size_t(w) * 2);
            continue;
        }
        for (int x = 0; x < w; ++x)
            if (s[x]) d[x] = s[x];
    }
}

bool GetSurfaceImage(Image16* out, Surface* surface) {
    // These checks come before Lock, so a refusal here leaves no surface locked.
    if (!out || !surface || surface->BytesPerPixel() != 2 || surface->Pitch() > 0xFFFF) return false;
    int pitch = 0;
    uint8_t* bytes = surface->Lock(&pitch);
    if (!bytes) return false;
    // Drops pixels left from an earlier use, as pixels now points at surface memory.
    out->owned.clear();
    out->width = uint16_t(surface->Width());
    out->height = uint16_t(surface->Height());
    out->pitch = uint16_t(pitch);
    out->pixels = reinterpret_cast<uint16_t*>(bytes);
    return true;
}
