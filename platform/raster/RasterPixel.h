#pragma once
// Pixel arithmetic of the raster device's inner loops: 8-bit channel products, comparisons,
// target pixel packing, texture addressing, bilinear filtering in sixteenths of a texel and the
// blend factors. Colours in flight are ARGB8888, or Px lanes where a vector unit exists.
#include <algorithm>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/raster/RasterTypes.h"

namespace platform::raster::pixel {

[[gnu::always_inline]] inline uint32_t Mul255(uint32_t a, uint32_t b) { return (a * b + 255) >> 8; }   // exact for 0 and 255

[[gnu::always_inline]] inline bool Compare(uint32_t func, uint32_t value, uint32_t ref) {
    switch (func) {
    case kCmpNever: return false;
    case kCmpLess: return value < ref;
    case kCmpEqual: return value == ref;
    case kCmpLessEqual: return value <= ref;
    case kCmpGreater: return value > ref;
    case kCmpNotEqual: return value != ref;
    case kCmpGreaterEqual: return value >= ref;
    default: return true;
    }
}

[[gnu::always_inline]] inline uint32_t Pack(uint32_t argb, bool rgb565) {
    if (rgb565) return ((argb >> 8) & 0xF800) | ((argb >> 5) & 0x07E0) | ((argb >> 3) & 0x1F);
    return ((argb >> 9) & 0x7C00) | ((argb >> 6) & 0x03E0) | ((argb >> 3) & 0x1F);
}

[[gnu::always_inline]] inline uint32_t Unpack(uint32_t p, bool rgb565) {
    uint32_t r, g, b;
    if (rgb565) {
        r = (p >> 11) & 31; g = (p >> 5) & 63; b = p & 31;
        g = (g << 2) | (g >> 4);
    } else {
        r = (p >> 10) & 31; g = (p >> 5) & 31; b = p & 31;
        g = (g << 3) | (g >> 2);
    }
    r = (r << 3) | (r >> 2);
    b = (b << 3) | (b >> 2);
    return 0xFF000000u | r << 16 | g << 8 | b;
}

[[gnu::always_inline]] inline int AddressOf(int i, int n, int mask, uint32_t mode) {
    switch (mode) {
    case kAddressClamp: return i < 0 ? 0 : (i >= n ? n - 1 : i);
    case kAddressMirror: {
        const int period = 2 * n;
        int m = mask >= 0 ? (i & (2 * mask + 1)) : ((i % period) + period) % period;
        return m < n ? m : period - 1 - m;
    }
    default: return mask >= 0 ? (i & mask) : ((i % n) + n) % n;
    }
}


// Bilinear weights in sixteenths of a texel: (16 - fx)(16 - fy), fx (16 - fy), (16 - fx) fy and
// fx fy add up to exactly 256, so four products of 8-bit channels fit 16-bit lanes.
struct alignas(16) WeightTable {
    int16_t w[16][16][2][8];   // [fy][fx][upper, lower row][left texel x4, right texel x4]
    WeightTable() {
        for (int fy = 0; fy < 16; ++fy)
            for (int fx = 0; fx < 16; ++fx)
                for (int k = 0; k < 8; ++k) {
                    const int wx = k < 4 ? 16 - fx : fx;
                    w[fy][fx][0][k] = static_cast<int16_t>(wx * (16 - fy));
                    w[fy][fx][1][k] = static_cast<int16_t>(wx * fy);
                }
    }
};
inline const WeightTable kWeights;

// The byte offset of the weights for the sixteenths under 16.16 coordinates (u, v).
[[gnu::always_inline]] inline uint32_t WeightOffset(int32_t u, int32_t v) {
    return ((static_cast<uint32_t>(v) >> 3) & 0x1E00) | ((static_cast<uint32_t>(u) >> 7) & 0x1E0);
}
[[gnu::always_inline]] inline const int16_t* WeightsAt(uint32_t offset) {
    return reinterpret_cast<const int16_t*>(reinterpret_cast<const char*>(kWeights.w) + offset);
}

// How a colour in lanes becomes a target pixel.
struct PackRule {
    int16_t shift[8];   // multipliers that shift each channel down to its width
    int16_t place[8];   // multipliers that move the channels to their places
};
inline constexpr PackRule kPack565 = {{1 << 13, 1 << 14, 1 << 13, 0, 0, 0, 0, 0}, {1, 32, 2048, 0, 0, 0, 0, 0}};
inline constexpr PackRule kPack555 = {{1 << 13, 1 << 13, 1 << 13, 0, 0, 0, 0, 0}, {1, 32, 1024, 0, 0, 0, 0, 0}};

#if defined(__SSE2__)
// A colour as four 16-bit lanes: blue, green, red, alpha.
using Px = __m128i;

[[gnu::always_inline]] inline Px ToPx(uint32_t c) {
    return _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(c)), _mm_setzero_si128());
}
[[gnu::always_inline]] inline uint32_t FromPx(Px p) {
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(p, p)));
}
[[gnu::always_inline]] inline uint32_t AlphaOf(Px p) { return static_cast<uint32_t>(_mm_extract_epi16(p, 3)); }

// Two texel pairs (upper row left and right, lower row left and right), each in 64 bits.
[[gnu::always_inline]] inline Px BilerpPairs(__m128i upper, __m128i lower, uint32_t weights) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i* w = reinterpret_cast<const __m128i*>(WeightsAt(weights));
    const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(upper, zero), _mm_load_si128(w)),
                                      _mm_mullo_epi16(_mm_unpacklo_epi8(lower, zero), _mm_load_si128(w + 1)));
    return _mm_srli_epi16(_mm_add_epi16(sum, _mm_srli_si128(sum, 8)), 8);
}
[[gnu::always_inline]] inline Px Bilerp(uint32_t t00, uint32_t t01, uint32_t t10, uint32_t t11, uint32_t weights) {
    const __m128i upper = _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(t00)), _mm_cvtsi32_si128(static_cast<int>(t01)));
    const __m128i lower = _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(t10)), _mm_cvtsi32_si128(static_cast<int>(t11)));
    return BilerpPairs(upper, lower, weights);
}
// Inner texels: both pairs are adjacent in memory.
[[gnu::always_inline]] inline Px BilerpInterior(const uint32_t* p, int pitch, uint32_t weights) {
    return BilerpPairs(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)),
                       _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + pitch)), weights);
}
// (t x d + 255) / 256 per channel: exact when either side is 0 or 255.
[[gnu::always_inline]] inline Px ModulatePx(Px t, Px d) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(t, d), _mm_set1_epi16(255)), 8);
}
// src x alpha + dst x (1 - alpha), the alpha taken from src.
[[gnu::always_inline]] inline Px BlendAlphaPx(Px src, Px dst) {
    const __m128i a = _mm_shufflelo_epi16(src, _MM_SHUFFLE(3, 3, 3, 3));
    const __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), a);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(src, a), _mm_mullo_epi16(dst, ia)), _mm_set1_epi16(255)), 8);
}
[[gnu::always_inline]] inline uint32_t PackPx(Px p, const PackRule& rule) {
    const __m128i narrowed = _mm_mulhi_epu16(p, _mm_loadu_si128(reinterpret_cast<const __m128i*>(rule.shift)));
    const __m128i placed = _mm_madd_epi16(narrowed, _mm_loadu_si128(reinterpret_cast<const __m128i*>(rule.place)));
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_add_epi32(placed, _mm_srli_si128(placed, 4))));
}
#else
using Px = uint32_t;   // packed ARGB8888 where no vector unit is known

[[gnu::always_inline]] inline Px ToPx(uint32_t c) { return c; }
[[gnu::always_inline]] inline uint32_t FromPx(Px p) { return p; }
[[gnu::always_inline]] inline uint32_t AlphaOf(Px p) { return p >> 24; }
[[gnu::always_inline]] inline Px Bilerp(uint32_t t00, uint32_t t01, uint32_t t10, uint32_t t11, uint32_t weights) {
    const int16_t* up = WeightsAt(weights);
    const int16_t* lo = up + 8;
    uint32_t out = 0;
    for (int shift = 0; shift <= 24; shift += 8) {
        const uint32_t v = ((t00 >> shift) & 255) * up[0] + ((t01 >> shift) & 255) * up[4] +
                           ((t10 >> shift) & 255) * lo[0] + ((t11 >> shift) & 255) * lo[4];
        out |= (v >> 8) << shift;
    }
    return out;
}
[[gnu::always_inline]] inline Px BilerpInterior(const uint32_t* p, int pitch, uint32_t weights) {
    return Bilerp(p[0], p[1], p[pitch], p[pitch + 1], weights);
}
[[gnu::always_inline]] inline Px ModulatePx(Px t, Px d) {
    uint32_t out = 0;
    for (int shift = 0; shift <= 24; shift += 8) out |= Mul255((t >> shift) & 255, (d >> shift) & 255) << shift;
    return out;
}
[[gnu::always_inline]] inline Px BlendAlphaPx(Px src, Px dst) {
    const uint32_t a = src >> 24, ia = 255 - a;
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) out |= ((((src >> shift) & 255) * a + ((dst >> shift) & 255) * ia + 255) >> 8) << shift;
    return out;
}
[[gnu::always_inline]] inline uint32_t PackPx(Px p, const PackRule& rule) {
    const uint32_t b = p & 255, g = (p >> 8) & 255, r = (p >> 16) & 255;
    return ((b * rule.shift[0]) >> 16) * rule.place[0] + ((g * rule.shift[1]) >> 16) * rule.place[1] +
           ((r * rule.shift[2]) >> 16) * rule.place[2];
}
#endif


[[gnu::always_inline]] inline uint32_t Channel(uint32_t c, int shift) { return (c >> shift) & 255; }

// Stage 0: CURRENT is the diffuse colour.
[[gnu::always_inline]] inline uint32_t Arg(uint32_t arg, uint32_t texel, uint32_t diffuse) {
    return arg == kTaTexture ? texel : diffuse;
}

[[gnu::always_inline]] inline uint32_t Op(uint32_t op, uint32_t a, uint32_t b, int shift) {
    const uint32_t x = Channel(a, shift), y = Channel(b, shift);
    switch (op) {
    case kTopSelectArg1: return x;
    case kTopSelectArg2: return y;
    case kTopModulate: return Mul255(x, y);
    default: return y;
    }
}

[[gnu::always_inline]] inline uint32_t Factor(uint32_t f, uint32_t src, uint32_t dst, int shift) {
    const uint32_t sa = src >> 24;
    switch (f) {
    case kBlendZero: return 0;
    case kBlendOne: return 255;
    case kBlendSrcColor: return Channel(src, shift);
    case kBlendInvSrcColor: return 255 - Channel(src, shift);
    case kBlendSrcAlpha: return sa;
    case kBlendInvSrcAlpha: return 255 - sa;
    case kBlendDestAlpha: return 255;      // the target has no alpha: it reads as opaque
    case kBlendInvDestAlpha: return 0;
    case kBlendDestColor: return Channel(dst, shift);
    case kBlendInvDestColor: return 255 - Channel(dst, shift);
    case kBlendSrcAlphaSat: return 0;      // min(As, 1 - Ad) with Ad = 1
    default: return 0;
    }
}

[[gnu::always_inline]] inline uint32_t BlendAny(uint32_t srcBlend, uint32_t destBlend, uint32_t src, uint32_t dst) {
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const uint32_t v = Mul255(Channel(src, shift), Factor(srcBlend, src, dst, shift)) +
                           Mul255(Channel(dst, shift), Factor(destBlend, src, dst, shift));
        out |= std::min(255u, v) << shift;
    }
    return out;
}

[[gnu::always_inline]] inline uint32_t AddSaturate(uint32_t a, uint32_t b) {
    uint32_t out = a & 0xFF000000u;
    for (int shift = 0; shift <= 16; shift += 8) out |= std::min(255u, Channel(a, shift) + Channel(b, shift)) << shift;
    return out;
}

// src x alpha + dst x (1 - alpha), per channel, on packed ARGB.
[[gnu::always_inline]] inline uint32_t BlendAlpha(uint32_t src, uint32_t dst) {
    const uint32_t a = src >> 24, ia = 255 - a;
    const uint32_t rb = ((src & 0xFF00FF) * a + (dst & 0xFF00FF) * ia + 0xFF00FF) >> 8 & 0xFF00FF;
    const uint32_t g = ((src & 0xFF00) * a + (dst & 0xFF00) * ia + 0xFF00) >> 8 & 0xFF00;
    return rb | g;
}

}  // namespace platform::raster::pixel
