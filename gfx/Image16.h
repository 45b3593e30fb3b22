#pragma once
// A 16-bit memory image: row y starts pitch x y bytes after pixels. Images from CreateImage16 own
// their pixels; images from GetSurfaceImage point into a locked surface and own nothing. Pixel value
// 0 is transparent for keyed copies.
#include <cstdint>
#include <memory>
#include <vector>

struct Image16 {
    uint16_t width = 0;
    uint16_t height = 0;
    uint16_t pitch = 0;            // bytes
    uint16_t* pixels = nullptr;
    std::vector<uint16_t> owned;   // the pixels of an image that owns them

    Image16() = default;
    Image16(Image16&&) = default;  // the vector's buffer moves with it, so pixels stays valid
    Image16& operator=(Image16&&) = default;
    Image16(const Image16&) = delete;
    Image16& operator=(const Image16&) = delete;

    uint16_t* Row(int y) { return reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(pixels) + size_t(y) * pitch); }
    const uint16_t* Row(int y) const {
        return reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(pixels) + size_t(y) * pitch);
    }
};

// Largest side an Image16 can have: its pitch in bytes is a u16.
constexpr int kImage16MaxSide = 32767;

// A width x height image with pitch 2 x width, pixels zeroed; null for a side above kImage16MaxSide
// or when memory runs out.
std::unique_ptr<Image16> CreateImage16(uint16_t width, uint16_t height);

// Copies columns x0..x1-1 and rows y0..y1-1 of source to target at (tx, ty); keyed skips source
// pixels of 0. A rectangle that is empty or does not lie wholly inside both images copies nothing.
void BlitImage16(const Image16* source, uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1, Image16* target,
                 int32_t tx, int32_t ty, uint8_t keyed);

class Surface;
// Locks the whole 16-bit surface and describes its pixels in out; the caller unlocks it when its
// copy is done. False, with out untouched, when the surface is missing, not 16-bit, too wide for a
// u16 pitch or cannot be locked: callers then skip their copy.
bool GetSurfaceImage(Image16* out, Surface* surface);
