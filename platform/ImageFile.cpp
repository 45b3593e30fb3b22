/*
 * Turns the bytes of an image file held in memory into 32-bit ARGB pixels. Both decoders check the
 * header's claimed size before any SDL loader sees the data, wrap the bytes in a read-only stream,
 * and pass the loaded surface to one shared routine that converts, copies and frees it. No state
 * is kept between calls, and every failure comes back as an empty optional.
 */
#include "platform/ImageFile.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cctype>
#include <climits>

namespace platform::imagefile {
namespace {

// Takes ownership of the surface and frees it on every path; a null one, from a failed load, gives
// nothing.
std::optional<Decoded> FromSurface(SDL_Surface* loaded) {
    if (!loaded) return std::nullopt;
    Decoded out;
    // Read before the conversion, since ARGB8888 has an alpha mask whatever the source had.
    out.hasAlpha = SDL_ISPIXELFORMAT_ALPHA(loaded->format->format) || loaded->format->Amask != 0;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) return std::nullopt;
    out.width = argb->w;
    out.height = argb->h;
    bool ok = out.width > 0 && out.height > 0 && SDL_LockSurface(argb) == 0;
    if (ok) {
        out.argb.resize(size_t(out.width) * size_t(out.height));
        for (int y = 0; y < out.height; ++y) {
            const auto* row = static_cast<const uint8_t*>(argb->pixels) + size_t(y) * size_t(argb->pitch);
            // Copied row by row because a surface's pitch may be wider than width * 4, while the
            // output has no padding.
            SDL_memcpy(out.argb.data() + size_t(y) * size_t(out.width), row, size_t(out.width) * 4);
        }
        SDL_UnlockSurface(argb);
    }
    SDL_FreeSurface(argb);
    if (!ok) return std::nullopt;
    return out;
}

// The libraries allocate a header's size before reading pixels, so a short file claiming a huge
// image is refused first: every side within 8192, and no more pixels than the file could encode.
constexpr int64_t kMaxSide = 8192;

// Negative sides count by magnitude, as a bitmap stored top-down has a negative height. With 54
// bytes at 256 pixels each the limit is 13824: 117 x 117 passes, 118 x 118 does not.
bool Plausible(int64_t w, int64_t h, size_t fileSize, int64_t pixelsPerByte) {
    if (w < 0) w = -w;
    if (h < 0) h = -h;
    return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide && w * h <= int64_t(fileSize) * pixelsPerByte;
}

// Little-endian read: bytes 80 02 give 0x0280, 640. It checks no bounds, so callers test the size
// first.
uint32_t Le(std::span<const uint8_t> b, size_t at, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = v << 8 | b[at + size_t(i)];
    return v;
}

bool IsBmp(std::span<const uint8_t> b) { return b.size() >= 2 && b[0] == 'B' && b[1] == 'M'; }
bool IsJpeg(std::span<const uint8_t> b) { return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF; }

bool BmpPlausible(std::span<const uint8_t> b) {
    if (b.size() < 26) return false;
    // A 12-byte info header holds unsigned 16-bit sides; the later ones hold signed 32-bit sides.
    if (Le(b, 14, 4) == 12) return Plausible(Le(b, 18, 2), Le(b, 20, 2), b.size(), 256);
    return Plausible(int32_t(Le(b, 18, 4)), int32_t(Le(b, 22, 4)), b.size(), 256);   // run-length: 255 per 2 bytes
}

bool TargaPlausible(std::span<const uint8_t> b) {
    return b.size() >= 18 && Plausible(Le(b, 12, 2), Le(b, 14, 2), b.size(), 128);
}

// The frame size from the first start-of-frame marker.
bool JpegPlausible(std::span<const uint8_t> b) {
    size_t at = 2;
    while (at + 4 <= b.size()) {
        if (b[at] != 0xFF) return false;
        uint8_t marker = b[at + 1];
        size_t length = size_t(b[at + 2]) << 8 | b[at + 3];
        // C4, C8 and CC lie within the range but start no frame.
        bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 9 > b.size()) return false;
            // Compressed data can stand for far more pixels than it has bytes; a bound per byte stays.
            return Plausible(int64_t(b[at + 7]) << 8 | b[at + 8], int64_t(b[at + 5]) << 8 | b[at + 6], b.size(), 4096);
        }
        if (length < 2) return false;
        // The length counts its own two bytes but not the marker's: a segment at 2 with length 16
        // leads to 20.
        at += 2 + length;
    }
    return false;
}

// The stream does not copy the bytes, so they must outlive it.
SDL_RWops* Open(std::span<const uint8_t> bytes) {
    if (bytes.empty() || bytes.size() > size_t(INT_MAX)) return nullptr;
    return SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
}

}  // namespace

std::optional<Decoded> DecodeBmp(std::span<const uint8_t> bytes) {
    if (!IsBmp(bytes) || !BmpPlausible(bytes)) return std::nullopt;
    SDL_RWops* rw = Open(bytes);
    if (!rw) return std::nullopt;
    return FromSurface(SDL_LoadBMP_RW(rw, 1));
}

std::optional<Decoded> DecodeImage(std::span<const uint8_t> bytes, const std::string& typeHint) {
    std::string type = typeHint;
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    // Only the three kinds the game's files use are decoded, each by its own loader.
    SDL_Surface* (*load)(SDL_RWops*) = nullptr;
    // Signatures outrank the hint, and a bitmap or JPEG with an implausible header is refused,
    // never retried as Targa.
    if (IsBmp(bytes)) {
        if (BmpPlausible(bytes)) load = IMG_LoadBMP_RW;
    } else if (IsJpeg(bytes)) {
        if (JpegPlausible(bytes)) load = IMG_LoadJPG_RW;
    } else if (type == "TGA" && TargaPlausible(bytes)) {
        load = IMG_LoadTGA_RW;
    }
    if (!load) return std::nullopt;
    SDL_RWops* rw = Open(bytes);
    if (!rw) return std::nullopt;
    SDL_Surface* loaded = load(rw);
    // These loaders leave the stream open, unlike SDL_LoadBMP_RW above, whose argument 1 closes
    // it.
    SDL_RWclose(rw);
    return FromSurface(loaded);
}

}  // namespace platform::imagefile
