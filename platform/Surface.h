#pragma once
// Memory surfaces standing where DirectDraw surfaces stood: the back buffer, off-screen work and art
// surfaces, textures with their mip chains and the 16-bit z-buffer. Pixels live in one block, rows
// Pitch() bytes apart (the pitch may exceed width x bytes per pixel; always step rows by the pitch).
//
// Pixel format codes (the value of PixelFormat, also what GetPixelFormat answers):
//   0 RGB555   16 bits, red 0x7C00, green 0x03E0, blue 0x001F, top bit unused
//   1 RGB565   16 bits, red 0xF800, green 0x07E0, blue 0x001F
//   2 ARGB4444 16 bits, alpha 0xF000, red 0x0F00, green 0x00F0, blue 0x000F
//   3 ARGB1555 16 bits, alpha 0x8000, red 0x7C00, green 0x03E0, blue 0x001F
//   4 ARGB8888 32 bits, alpha 0xFF000000, red 0x00FF0000, green 0x0000FF00, blue 0x000000FF
//   5 Z16      16 bits of depth, 0 nearest, 0xFFFF farthest
// Codes 0 and 1 coincide with the display's pixel-format codes of the graphics device.
#include <cstdint>
#include <memory>
#include <vector>

enum class PixelFormat : uint8_t { RGB555 = 0, RGB565 = 1, ARGB4444 = 2, ARGB1555 = 3, ARGB8888 = 4, Z16 = 5 };

struct PixelMasks {
    int bitsPerPixel;
    uint32_t red, green, blue, alpha;
};
PixelMasks MasksOf(PixelFormat format);

// Right and bottom are exclusive.
struct Rect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// Flag values as the game passes them to BltFast and Blt.
constexpr uint32_t kBltFastNoColorKey = 0x0;
constexpr uint32_t kBltFastSrcColorKey = 0x1;
constexpr uint32_t kBltFastWait = 0x10;
constexpr uint32_t kBltColorFill = 0x400;
constexpr uint32_t kBltKeySrc = 0x8000;
constexpr uint32_t kBltWait = 0x1000000;

struct BltFx {
    uint32_t fillColor = 0;   // a raw pixel value of the destination's format
};

class Surface {
public:
    // A width x height surface (1..8192 each) with mipLevels levels (1 = no chain); null when the
    // size or level count is out of range. Level n+1 halves level n, at least 1 x 1.
    static std::unique_ptr<Surface> Create(int width, int height, PixelFormat format, int mipLevels = 1);
    ~Surface();

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Pitch() const { return pitch_; }
    PixelFormat Format() const { return format_; }
    int BytesPerPixel() const { return format_ == PixelFormat::ARGB8888 ? 4 : 2; }

    // The pixel memory and its pitch in bytes; null when the surface is locked already. The pointer
    // stays valid until Unlock; blits to or from a locked surface are refused.
    uint8_t* Lock(int* pitchBytes);
    void Unlock();

    // One source colour key (a raw pixel value); BltFast and Blt skip source pixels equal to it.
    void SetColorKey(uint32_t key);
    uint32_t ColorKey() const { return key_; }

    // Copies srcRect (null: all of src) to (x, y), opaque or with src's colour key
    // (kBltFastSrcColorKey). False, with nothing written, when a rectangle is empty or not wholly
    // inside its surface, the formats differ, the key is asked for but src has none, or either
    // surface is locked.
    bool BltFast(int x, int y, const Surface& src, const Rect* srcRect, uint32_t flags);
    // kBltColorFill: fills dst (null: the whole surface) with fx->fillColor. Otherwise copies srcRect
    // of src onto dst, stretched nearest-neighbour when the sizes differ, keyed with kBltKeySrc.
    // Refusals as BltFast.
    bool Blt(const Rect* dst, const Surface* src, const Rect* srcRect, uint32_t flags, const BltFx* fx);

    // Mip chain: level 0 is this surface; null past the last level.
    Surface* AttachedMip() { return next_.get(); }
    const Surface* AttachedMip() const { return next_.get(); }
    int MipLevelCount() const;

    // The pixels as ARGB8888 rows of Width() values, rebuilt after the surface changed (the raster
    // device samples textures through this copy). Not for Z16.
    const uint32_t* Texels() const;

private:
    Surface(int width, int height, PixelFormat format);
    uint8_t* Row(int y) { return Bytes() + static_cast<size_t>(y) * pitch_; }
    const uint8_t* Row(int y) const { return Bytes() + static_cast<size_t>(y) * pitch_; }
    uint8_t* Bytes() { return reinterpret_cast<uint8_t*>(pixels_.data()); }
    const uint8_t* Bytes() const { return reinterpret_cast<const uint8_t*>(pixels_.data()); }
    bool Inside(const Rect& r) const;
    void Fill(const Rect& r, uint32_t value);

    int width_, height_, pitch_;
    PixelFormat format_;
    std::vector<uint16_t> pixels_;   // 16-bit units: the target and z loops read them as such
    bool locked_ = false;
    bool hasKey_ = false;
    uint32_t key_ = 0;
    std::unique_ptr<Surface> next_;
    mutable std::vector<uint32_t> texels_;
    mutable bool texelsDirty_ = true;
};

// Called with each surface (and each of its mip levels) as it is destroyed, so that holders of
// plain pointers (the raster device's bound textures and target) can forget it. One hook.
using SurfaceDestroyHook = void (*)(const Surface*);
void SetSurfaceDestroyHook(SurfaceDestroyHook hook);

// Expands one pixel of a 16- or 32-bit colour format to ARGB8888 (alpha 255 for formats without).
uint32_t ExpandPixel(PixelFormat format, uint32_t value);
// Packs ARGB8888 into a colour format, truncating each channel.
uint32_t PackPixel(PixelFormat format, uint32_t argb);
