/*
 * Holds 16- and 32-bit pixel surfaces, converts pixels between formats and fills, copies, keys or
 * stretches rectangles. Blt makes all its checks before writing anything, and BltFast is a thin
 * front to it. Lock hands out the raw memory and keeps blits away until Unlock. Blits, fills and
 * locks mark the ARGB8888 copy stale through texelsDirty_, and Texels rebuilds it at the next
 * request.
 */
#include "platform/Surface.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kMaxSide = 8192;

// memcpy lets p have any alignment; a 16-bit pixel comes back with its upper half zero.
uint32_t ReadPixel(const uint8_t* p, int bytes) {
    if (bytes == 4) {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

void WritePixel(uint8_t* p, int bytes, uint32_t v) {
    if (bytes == 4) {
        std::memcpy(p, &v, 4);
    } else {
        const uint16_t s = static_cast<uint16_t>(v);
        std::memcpy(p, &s, 2);
    }
}

// An inverted rectangle counts as empty too, which keeps negative widths and heights out of the
// blit arithmetic.
bool Empty(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }

// One keyed 16-bit row: every source pixel that is not the key replaces the target's, eight at a
// time (the windows' art is blitted whole every frame).
void KeyedRow16(uint16_t* dp, const uint16_t* sp, int n, uint16_t key) {
    typedef uint16_t Lanes __attribute__((vector_size(16)));
    constexpr int kLanes = 8;
    int col = 0;
    // Whole groups of eight only, so nothing past n is touched: with n = 19 two rounds cover 16
    // pixels and the loop below does the last 3.
    for (; col + kLanes <= n; col += kLanes) {
        Lanes from, to;
        std::memcpy(&from, sp + col, sizeof from);
        std::memcpy(&to, dp + col, sizeof to);
        const Lanes keep = from == key;   // all ones where the target stays
        // Each lane of keep is 0xFFFF or 0, so the two halves never overlap and the OR picks one
        // pixel whole.
        to = (to & keep) | (from & ~keep);
        std::memcpy(dp + col, &to, sizeof to);
    }
    for (; col < n; ++col)
        if (sp[col] != key) dp[col] = sp[col];
}

SurfaceDestroyHook destroyHook = nullptr;

}  // namespace

PixelMasks MasksOf(PixelFormat format) {
    switch (format) {
    case PixelFormat::RGB555: return {16, 0x7C00, 0x03E0, 0x001F, 0};
    case PixelFormat::RGB565: return {16, 0xF800, 0x07E0, 0x001F, 0};
    case PixelFormat::ARGB4444: return {16, 0x0F00, 0x00F0, 0x000F, 0xF000};
    case PixelFormat::ARGB1555: return {16, 0x7C00, 0x03E0, 0x001F, 0x8000};
    case PixelFormat::ARGB8888: return {32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000};
    case PixelFormat::Z16: return {16, 0, 0, 0, 0};
    }
    return {0, 0, 0, 0, 0};
}

uint32_t ExpandPixel(PixelFormat format, uint32_t v) {
    // Repeats the top three bits at the bottom so that the full range is reached: 31 becomes 248 |
    // 7 = 255, and 16 becomes 128 | 4 = 132.
    auto five = [](uint32_t x) { return (x << 3) | (x >> 2); };
    switch (format) {
    case PixelFormat::RGB565:
        // Green has six bits, so its top two, bits 10 and 9 of the pixel, fill the gap: 63 becomes
        // 252 | 3 = 255.
        return 0xFF000000u | five((v >> 11) & 31) << 16 | (((v >> 5) & 63) << 2 | ((v >> 9) & 3)) << 8 |
               five(v & 31);
    case PixelFormat::RGB555:
        return 0xFF000000u | five((v >> 10) & 31) << 16 | five((v >> 5) & 31) << 8 | five(v & 31);
    case PixelFormat::ARGB1555:
        return ((v & 0x8000) ? 0xFF000000u : 0u) | five((v >> 10) & 31) << 16 | five((v >> 5) & 31) << 8 |
               five(v & 31);
    case PixelFormat::ARGB4444:
        // Multiplying by 0x11 repeats the four bits: 0xA becomes 0xAA.
        return ((v >> 12) & 15) * 0x11u << 24 | ((v >> 8) & 15) * 0x11u << 16 | ((v >> 4) & 15) * 0x11u << 8 |
               (v & 15) * 0x11u;
    case PixelFormat::ARGB8888: return v;
    case PixelFormat::Z16: return 0;
    }
    return 0;
}

// Keeps the top bits of each channel, which undoes ExpandPixel exactly for the colour formats,
// apart from the unused top bit of RGB555. In ARGB1555 an alpha of 128 or more sets the alpha bit.
uint32_t PackPixel(PixelFormat format, uint32_t argb) {
    const uint32_t a = argb >> 24, r = (argb >> 16) & 255, g = (argb >> 8) & 255, b = argb & 255;
    switch (format) {
    case PixelFormat::RGB565: return (r >> 3) << 11 | (g >> 2) << 5 | b >> 3;
    case PixelFormat::RGB555: return (r >> 3) << 10 | (g >> 3) << 5 | b >> 3;
    case PixelFormat::ARGB1555: return (a >> 7) << 15 | (r >> 3) << 10 | (g >> 3) << 5 | b >> 3;
    case PixelFormat::ARGB4444: return (a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | b >> 4;
    case PixelFormat::ARGB8888: return argb;
    case PixelFormat::Z16: return 0;
    }
    return 0;
}

Surface::Surface(int width, int height, PixelFormat format)
    : width_(width), height_(height), pitch_(0), format_(format) {
    // Rows are padded to 16 bytes, so callers that step by width instead of pitch show up at once.
    pitch_ = (width * BytesPerPixel() + 15) & ~15;
    pixels_.assign(static_cast<size_t>(pitch_ / 2) * height, 0);
}

// The hook runs while the members are still whole. The next mip level is destroyed after this
// body, so the hook hears of a parent before its smaller levels.
Surface::~Surface() {
    if (destroyHook) destroyHook(this);
}

void SetSurfaceDestroyHook(SurfaceDestroyHook hook) { destroyHook = hook; }

std::unique_ptr<Surface> Surface::Create(int width, int height, PixelFormat format, int mipLevels) {
    // 14 levels are what the largest side needs: 8192 is 2 to the 13th, so 13 halvings reach 1.
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide || mipLevels < 1 || mipLevels > 14)
        return nullptr;
    std::unique_ptr<Surface> top(new Surface(width, height, format));
    Surface* level = top.get();
    for (int i = 1; i < mipLevels; ++i) {
        // The floor of 1 matters for uneven sides: 4 x 1 is followed by 2 x 1 and 1 x 1, never by
        // a height of 0. Further levels stay at 1 x 1.
        level->next_.reset(new Surface(std::max(1, level->width_ / 2), std::max(1, level->height_ / 2), format));
        level = level->next_.get();
    }
    return top;
}

int Surface::MipLevelCount() const {
    int n = 0;
    for (const Surface* s = this; s; s = s->next_.get()) ++n;
    return n;
}

// The lock covers this level only; each mip level has its own flag.
uint8_t* Surface::Lock(int* pitchBytes) {
    if (locked_) return nullptr;
    locked_ = true;
    texelsDirty_ = true;   // whoever locks may write
    if (pitchBytes) *pitchBytes = pitch_;
    return Bytes();
}

void Surface::Unlock() { locked_ = false; }

void Surface::SetColorKey(uint32_t key) {
    hasKey_ = true;
    key_ = key;
}

bool Surface::Inside(const Rect& r) const {
    return r.left >= 0 && r.top >= 0 && r.right <= width_ && r.bottom <= height_ && !Empty(r);
}

// Checks nothing itself: Blt has already made sure that r is not empty and lies inside, without
// which the row copies would run out of the block.
void Surface::Fill(const Rect& r, uint32_t value) {
    // The first row pixel by pixel, the others copied from it.
    const int bytes = BytesPerPixel();
    const size_t rowBytes = static_cast<size_t>(r.right - r.left) * bytes;
    uint8_t* first = Row(r.top) + r.left * bytes;
    if (bytes == 2) {
        uint16_t* p = pixels_.data() + static_cast<size_t>(r.top) * (pitch_ / 2) + r.left;
        std::fill(p, p + (r.right - r.left), static_cast<uint16_t>(value));
    } else {
        for (int x = r.left; x < r.right; ++x) WritePixel(first + (x - r.left) * bytes, bytes, value);
    }
    for (int y = r.top + 1; y < r.bottom; ++y) std::memcpy(Row(y) + r.left * bytes, first, rowBytes);
    texelsDirty_ = true;
}

bool Surface::BltFast(int x, int y, const Surface& src, const Rect* srcRect, uint32_t flags) {
    const Rect s = srcRect ? *srcRect : Rect{0, 0, src.width_, src.height_};
    // The target takes the size of the source rectangle, so Blt never stretches here; flags other
    // than the key are dropped.
    const Rect d{x, y, x + (s.right - s.left), y + (s.bottom - s.top)};
    return Blt(&d, &src, &s, (flags & kBltFastSrcColorKey) ? kBltKeySrc : 0, nullptr);
}

bool Surface::Blt(const Rect* dstRect, const Surface* src, const Rect* srcRect, uint32_t flags, const BltFx* fx) {
    const Rect d = dstRect ? *dstRect : Rect{0, 0, width_, height_};
    if (locked_ || !Inside(d)) return false;
    // Comes before the source checks, because a fill needs no src.
    if (flags & kBltColorFill) {
        if (!fx) return false;
        Fill(d, fx->fillColor);
        return true;
    }
    if (!src || src->locked_ || src->format_ != format_) return false;
    const Rect s = srcRect ? *srcRect : Rect{0, 0, src->width_, src->height_};
    if (!src->Inside(s)) return false;
    const bool keyed = (flags & kBltKeySrc) != 0;
    if (keyed && !src->hasKey_) return false;

    const int bytes = BytesPerPixel();
    const int sw = s.right - s.left, sh = s.bottom - s.top;
    const int dw = d.right - d.left, dh = d.bottom - d.top;
    // A blit within one surface may overlap itself: read from a copy of the source rows.
    std::vector<uint8_t> copy;
    const uint8_t* srcBase = src->Bytes();
    int srcPitch = src->pitch_;
    int sx0 = s.left, sy0 = s.top;
    // The copy holds just the rectangle, tightly packed, so the pitch shrinks to its row length
    // and the origin moves to 0, 0. Without it, rows or pixels already overwritten would be read
    // back as source.
    if (src == this) {
        srcPitch = sw * bytes;
        copy.resize(static_cast<size_t>(srcPitch) * sh);
        for (int row = 0; row < sh; ++row)
            std::memcpy(copy.data() + static_cast<size_t>(row) * srcPitch, src->Row(s.top + row) + s.left * bytes,
                        srcPitch);
        srcBase = copy.data();
        sx0 = 0;
        sy0 = 0;
    }
    const uint32_t key = src->key_;
    if (keyed && bytes == 2 && sw == dw && sh == dh) {
        // The sprite path of every window: unscaled 16-bit keyed rows.
        for (int row = 0; row < dh; ++row) {
            const uint16_t* sp = reinterpret_cast<const uint16_t*>(srcBase + static_cast<size_t>(sy0 + row) * srcPitch) + sx0;
            uint16_t* dp = reinterpret_cast<uint16_t*>(Row(d.top + row)) + d.left;
            KeyedRow16(dp, sp, dw, static_cast<uint16_t>(key));
        }
        texelsDirty_ = true;
        return true;
    }
    for (int row = 0; row < dh; ++row) {
        // Nearest neighbour: the source pixel under the centre of each destination pixel.
        const int sy = sy0 + (sw == dw && sh == dh ? row : static_cast<int>((2LL * row + 1) * sh / (2LL * dh)));
        const uint8_t* srow = srcBase + static_cast<size_t>(sy) * srcPitch;
        uint8_t* drow = Row(d.top + row) + d.left * bytes;
        // Only the widths must match for a whole-row copy; a change of height is already settled
        // by the choice of sy.
        if (sw == dw && !keyed) {
            std::memcpy(drow, srow + sx0 * bytes, static_cast<size_t>(dw) * bytes);
            continue;
        }
        for (int col = 0; col < dw; ++col) {
            const int sx = sx0 + (sw == dw ? col : static_cast<int>((2LL * col + 1) * sw / (2LL * dw)));
            const uint32_t v = ReadPixel(srow + sx * bytes, bytes);
            if (keyed && v == key) continue;
            WritePixel(drow + col * bytes, bytes, v);
        }
    }
    texelsDirty_ = true;
    return true;
}

// The size of a surface is fixed, so later rebuilds write into the same memory: a pointer from an
// earlier call stays valid while the surface lives, but its contents change.
const uint32_t* Surface::Texels() const {
    if (texelsDirty_ || texels_.empty()) {
        texels_.resize(static_cast<size_t>(width_) * height_);
        const int bytes = BytesPerPixel();
        for (int y = 0; y < height_; ++y) {
            const uint8_t* p = Row(y);
            uint32_t* out = texels_.data() + static_cast<size_t>(y) * width_;
            for (int x = 0; x < width_; ++x) out[x] = ExpandPixel(format_, ReadPixel(p + x * bytes, bytes));
        }
        // A surface still locked may be written further: rebuild again next time.
        texelsDirty_ = locked_;
    }
    return texels_.data();
}
