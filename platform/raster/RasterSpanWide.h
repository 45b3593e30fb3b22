// The span loops 8 or 16 pixels an iteration, written once over GCC vector types and compiled once
// per form. A form's source defines RASTER_WIDE_NS (its own namespace), RASTER_WIDE_TARGET (the
// attribute that enables its instructions), RASTER_WIDE_LANES (8 or 16) and RASTER_WIDE_ISA (0 for
// SSE2, 1 for AVX2, 2 for AVX-512: 1 and up have texel gathers), then includes this file (through
// RasterSpanSse2.h, RasterSpanAvx2.h or RasterSpanAvx512.h). Every step is the scalar loop's integer
// arithmetic done lane by lane, two 8-bit channels a 32-bit lane where products must stay within 16
// bits, so the pixels are the same.
// Not a header of its own: no include guard, and included only by the forms' sources.
#include <cstring>
#if RASTER_WIDE_ISA >= 1
#include <immintrin.h>
#endif

#include "platform/raster/RasterSpan.h"

namespace platform::raster::span::RASTER_WIDE_NS {

namespace {

constexpr int kLanes = RASTER_WIDE_LANES;
typedef uint32_t U32 __attribute__((vector_size(4 * kLanes)));   // a pixel a lane
typedef int32_t I32 __attribute__((vector_size(4 * kLanes)));    // pixels, or their masks (all ones: on)
typedef uint16_t U16 __attribute__((vector_size(4 * kLanes)));   // two channels of a pixel a lane pair
typedef int16_t I16 __attribute__((vector_size(4 * kLanes)));
typedef uint16_t H8 __attribute__((vector_size(2 * kLanes)));    // target pixels or depths
typedef int16_t HI8 __attribute__((vector_size(2 * kLanes)));
typedef float F32 __attribute__((vector_size(4 * kLanes)));

#define RASTER_WIDE [[gnu::always_inline]] RASTER_WIDE_TARGET inline

RASTER_WIDE U32 Splat(uint32_t x) { return U32{} + x; }
// C in every lane. The AVX2 loops read it from memory at each use: GCC 12 otherwise builds a
// constant from a general register (three instructions) wherever registers run short, which in
// these loops is in every group. The wider forms have registers enough.
template <uint32_t C>
RASTER_WIDE U32 K() {
#if RASTER_WIDE_ISA == 1
    static constexpr uint32_t kValue = C;
    __m256i v;
    asm("vpbroadcastd %1, %0" : "=x"(v) : "m"(kValue));
    return (U32)v;
#else
    return Splat(C);
#endif
}

RASTER_WIDE U32 Lanes() {
#if RASTER_WIDE_LANES == 16
    return U32{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
#else
    return U32{0, 1, 2, 3, 4, 5, 6, 7};
#endif
}
RASTER_WIDE U32 Select(I32 mask, U32 on, U32 off) { return (on & (U32)mask) | (off & ~(U32)mask); }

RASTER_WIDE bool Any(I32 mask) {
#if RASTER_WIDE_ISA == 2
    return _mm512_test_epi32_mask((__m512i)mask, (__m512i)mask) != 0;
#elif RASTER_WIDE_ISA == 1
    return !_mm256_testz_si256((__m256i)mask, (__m256i)mask);
#else
    uint64_t w[sizeof(I32) / 8];
    std::memcpy(w, &mask, sizeof w);
    uint64_t any = 0;
    for (uint64_t x : w) any |= x;
    return any != 0;
#endif
}

RASTER_WIDE I32 Max(I32 a, I32 b) {
#if RASTER_WIDE_ISA == 1
    return (I32)_mm256_max_epi32((__m256i)a, (__m256i)b);
#else
    return (I32)Select((I32)(a > b), (U32)a, (U32)b);
#endif
}

RASTER_WIDE I32 Min(I32 a, I32 b) {
#if RASTER_WIDE_ISA == 1
    return (I32)_mm256_min_epi32((__m256i)a, (__m256i)b);
#else
    return (I32)Select((I32)(a < b), (U32)a, (U32)b);
#endif
}

// The lanes below n on; n may exceed kLanes.
RASTER_WIDE I32 FirstLanes(int n) { return (I32)Lanes() < n; }

// The partial forms of Load and StoreGroup, out of line: their lane subscripts would otherwise keep the
// loop's vectors in memory.
[[gnu::noinline]] RASTER_WIDE_TARGET U32 LoadPart(const uint16_t* p, int n) {
    U32 r{};
    for (int i = 0; i < n; ++i) r[i] = p[i];
    return r;
}

[[gnu::noinline]] RASTER_WIDE_TARGET void StorePart(uint16_t* p, int n, U32 value, I32 mask) {
    for (int i = 0; i < n; ++i)
        if (mask[i]) p[i] = static_cast<uint16_t>(value[i]);
}

// `n` pixels from p, or a whole group where the row holds it (`whole`): the lanes past the span are read, but
// only ever written back unchanged.
RASTER_WIDE U32 Load(const uint16_t* p, int n, bool whole) {
    if (!whole) return LoadPart(p, n);
#if RASTER_WIDE_ISA == 1
    return (U32)_mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
#else
    H8 h;
    std::memcpy(&h, p, sizeof h);
    return __builtin_convertvector(h, U32);
#endif
}

// Whether every lane is on.
RASTER_WIDE bool AllOn(I32 mask) {
#if RASTER_WIDE_ISA == 2
    return _mm512_test_epi32_mask((__m512i)mask, (__m512i)mask) == 0xFFFF;
#elif RASTER_WIDE_ISA == 1
    return _mm256_testc_si256((__m256i)mask, _mm256_set1_epi32(-1));
#else
    uint64_t w[sizeof(I32) / 8];
    std::memcpy(w, &mask, sizeof w);
    uint64_t all = ~uint64_t(0);
    for (uint64_t x : w) all &= x;
    return all == ~uint64_t(0);
#endif
}

// The low 16 bits of each lane. Every value and mask lies in 16 bits signed or unsigned: the
// saturating packs keep them.
RASTER_WIDE H8 Narrow(U32 value) {
#if RASTER_WIDE_ISA == 1
    return (H8)_mm256_castsi256_si128(_mm256_permute4x64_epi64(_mm256_packus_epi32((__m256i)value, (__m256i)value), 0x08));
#else
    return __builtin_convertvector(value, H8);
#endif
}
RASTER_WIDE H8 NarrowMask(I32 mask) {
#if RASTER_WIDE_ISA == 1
    return (H8)_mm256_castsi256_si128(_mm256_permute4x64_epi64(_mm256_packs_epi32((__m256i)mask, (__m256i)mask), 0x08));
#else
    return (H8)__builtin_convertvector(mask, HI8);
#endif
}

// value where m is on, the pixels at p elsewhere.
RASTER_WIDE void BlendInto(uint16_t* p, H8 value, H8 m) {
    H8 old;
    std::memcpy(&old, p, sizeof old);
#if RASTER_WIDE_ISA == 1
    // The blend by hand: GCC turns the intrinsic into a compare of the mask with 0 before the blend.
    H8 out;
    asm("vpblendvb %3, %2, %1, %0" : "=x"(out) : "x"(old), "x"(value), "x"(m));
#else
    const H8 out = (value & m) | (old & ~m);
#endif
    std::memcpy(p, &out, sizeof out);
}

// Writes the low 16 bits of the lanes that are on, of c at `colour` and, with `depths`, of z at
// `depth`. With `whole` the group's other lanes get their own pixels back, and with every lane on
// nothing is read; otherwise nothing past the n-th pixel is touched.
RASTER_WIDE void StoreGroup(uint16_t* colour, uint16_t* depth, bool depths, int n, bool whole, U32 c, U32 z, I32 mask) {
    if (!whole) {
        StorePart(colour, n, c, mask);
        if (depths) StorePart(depth, n, z, mask);
        return;
    }
    const H8 cn = Narrow(c);
    if (AllOn(mask)) {
        std::memcpy(colour, &cn, sizeof cn);
        if (depths) {
            const H8 zn = Narrow(z);
            std::memcpy(depth, &zn, sizeof zn);
        }
        return;
    }
    const H8 m = NarrowMask(mask);
    BlendInto(colour, cn, m);
    if (depths) BlendInto(depth, Narrow(z), m);
}

RASTER_WIDE U32 Gather(const uint32_t* base, U32 index) {
#if RASTER_WIDE_ISA == 2
    return (U32)_mm512_mask_i32gather_epi32(_mm512_setzero_si512(), 0xFFFF, (__m512i)index, base, 4);
#elif RASTER_WIDE_ISA == 1
    return (U32)_mm256_i32gather_epi32(reinterpret_cast<const int*>(base), (__m256i)index, 4);
#else
    U32 r;
    for (int i = 0; i < kLanes; ++i) r[i] = base[index[i]];
    return r;
#endif
}

// Only the lanes that are on are read (the others give 0): their addresses may lie anywhere.
RASTER_WIDE U32 Gather(const uint32_t* base, U32 index, I32 on) {
#if RASTER_WIDE_ISA == 2
    return (U32)_mm512_mask_i32gather_epi32(_mm512_setzero_si512(), _mm512_test_epi32_mask((__m512i)on, (__m512i)on),
                                            (__m512i)index, base, 4);
#elif RASTER_WIDE_ISA == 1
    return (U32)_mm256_mask_i32gather_epi32(_mm256_setzero_si256(), reinterpret_cast<const int*>(base), (__m256i)index,
                                            (__m256i)on, 4);
#else
    U32 r{};
    for (int i = 0; i < kLanes; ++i)
        if (on[i]) r[i] = base[index[i]];
    return r;
#endif
}

RASTER_WIDE I32 CompareMask(uint32_t func, U32 value, U32 ref) {
    switch (func) {
    case kCmpNever: return I32{};
    case kCmpLess: return (I32)(value < ref);
    case kCmpEqual: return (I32)(value == ref);
    case kCmpLessEqual: return (I32)(value <= ref);
    case kCmpGreater: return (I32)(value > ref);
    case kCmpNotEqual: return (I32)(value != ref);
    case kCmpGreaterEqual: return (I32)(value >= ref);
    default: return (I32)(Splat(0) == Splat(0));
    }
}

// Channel pairs: blue and red, or green and alpha, each in the low byte of a 16-bit half.
RASTER_WIDE U32 BlueRed(U32 c) { return c & K<0x00FF00FFu>(); }
RASTER_WIDE U32 GreenAlpha(U32 c) { return (c >> 8) & K<0x00FF00FFu>(); }
RASTER_WIDE U32 Join(U32 blueRed, U32 greenAlpha) { return blueRed | (greenAlpha << 8); }
RASTER_WIDE U32 Both(U32 x) { return x | (x << 16); }   // a factor below 2^16 into both halves
RASTER_WIDE U32 Mul16(U32 a, U32 b) { return (U32)((U16)a * (U16)b); }
RASTER_WIDE U32 Down8(U32 a) { return (U32)((U16)a >> 8); }
RASTER_WIDE U32 Min255(U32 a) {
    const U16 h = (U16)a, limit = (U16){} + 255;
    const U16 over = (U16)(h > limit);
    return (U32)((h & ~over) | (limit & over));
}

// Depth sums within these bounds run in 32-bit lanes: the headroom below 2^31 holds the rounding's half.
constexpr int64_t kDepth32Low = -(int64_t(1) << 30), kDepth32High = (int64_t(1) << 31) - (1 << 14);

// Depths in 16.15 to the 16 bits of the buffer, rounded and clamped as the scalar loop does, where
// they lie within 32 bits. The sum wraps as unsigned: lanes past a span's end may run past 2^31.
// Rounded: the sums already hold the rounding's half.
RASTER_WIDE U32 RoundedDepths(U32 z) {
    const I32 q = (I32)z >> 15;
    return (U32)Min(Max(q, I32{}), (I32)K<0xFFFF>());
}
RASTER_WIDE U32 Depths32(U32 z) { return RoundedDepths(z + K<1 << 14>()); }

// The depth of each lane, as the scalar loop rounds and clamps it; 32-bit lanes where the span's
// depths cannot leave that range, 64-bit arithmetic otherwise (steep triangles). `laneSteps` holds
// lane x the step, wrapped to 32 bits.
RASTER_WIDE U32 Depths(int64_t zf, int64_t dzf, U32 laneSteps) {
    const int64_t end = zf + (kLanes - 1) * dzf;
    const int64_t lo = std::min(zf, end), hi = std::max(zf, end);
    if (lo >= kDepth32Low && hi < kDepth32High)
        return Depths32(Splat(static_cast<uint32_t>(zf)) + laneSteps);
    // In doubles every sum here is exact (below 2^36); a truncation after the clamp at 0 rounds as
    // the floor of the shift does.
    typedef double D __attribute__((vector_size(8 * kLanes)));
    const D t = (D{} + static_cast<double>(zf)) + __builtin_convertvector(Lanes(), D) * static_cast<double>(dzf);
    D x = (t + 16384.0) * (1.0 / 32768.0);
    x = x < 0.0 ? D{} : x;
    x = x > 65535.0 ? D{} + 65535.0 : x;
    return (U32)__builtin_convertvector(x, I32);
}

// The four taps weighted in sixteenths of a texel: the weights add up to 256, so each channel's
// sum stays below 2^16 and the two channels of a lane never carry into each other.
RASTER_WIDE U32 Bilerp(U32 t00, U32 t01, U32 t10, U32 t11, U32 u, U32 v) {
    const U32 fx = Both((u >> 12) & 15), fy = Both((v >> 12) & 15), gx = 0x00100010u - fx, gy = 0x00100010u - fy;
    const U32 w00 = Mul16(gx, gy), w01 = Mul16(fx, gy), w10 = Mul16(gx, fy), w11 = Mul16(fx, fy);
    const U32 br = Mul16(BlueRed(t00), w00) + Mul16(BlueRed(t01), w01) + Mul16(BlueRed(t10), w10) +
                   Mul16(BlueRed(t11), w11);
    const U32 ga = Mul16(GreenAlpha(t00), w00) + Mul16(GreenAlpha(t01), w01) + Mul16(GreenAlpha(t10), w10) +
                   Mul16(GreenAlpha(t11), w11);
    return Join(Down8(br), Down8(ga));
}

RASTER_WIDE I32 Clamp(I32 x, int hi) { return Min(Max(x, I32{}), I32{} + hi); }

RASTER_WIDE I32 RowOffset(const Span& s, I32 y) { return s.twShift >= 0 ? y << s.twShift : y * s.tw; }

// Each lane's texel at index and the one right of it, both from one 8-byte read: half the
// elements a gather of each costs. Lanes that are off read nothing and give 0.
RASTER_WIDE void GatherPairs(const uint32_t* base, U32 index, I32 on, U32& left, U32& right) {
#if RASTER_WIDE_ISA == 2
    typedef uint32_t Half __attribute__((vector_size(32)));
    const Half ia = __builtin_shufflevector(index, index, 0, 1, 2, 3, 4, 5, 6, 7);
    const Half ib = __builtin_shufflevector(index, index, 8, 9, 10, 11, 12, 13, 14, 15);
    const __mmask16 m = _mm512_test_epi32_mask((__m512i)on, (__m512i)on);
    const U32 a = (U32)_mm512_mask_i32gather_epi64(_mm512_setzero_si512(), static_cast<__mmask8>(m), (__m256i)ia, base, 4);
    const U32 b = (U32)_mm512_mask_i32gather_epi64(_mm512_setzero_si512(), static_cast<__mmask8>(m >> 8), (__m256i)ib, base, 4);
    left = __builtin_shufflevector(a, b, 0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
    right = __builtin_shufflevector(a, b, 1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31);
#else
    left = Gather(base, index, on);
    right = Gather(base, index + 1, on);
#endif
}

#if RASTER_WIDE_ISA == 1
// Texel pairs (a texel and the one right of it, 8 bytes) with the bytes of the pair's channels side
// by side (blue, blue, green, green, ...) for the byte multiply-add.
RASTER_WIDE __m256i SideBySide(__m256i pairs) {
    const __m256i order = _mm256_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15, 0, 4, 1, 5, 2, 6, 3, 7, 8,
                                           12, 9, 13, 10, 14, 11, 15);
    return _mm256_shuffle_epi8(pairs, order);
}

// Four lanes' texel pairs, one 8-byte read each, put side by side.
RASTER_WIDE __m256i GatherPairs4(const uint32_t* base, __m128i index, __m256i on) {
    return SideBySide(_mm256_mask_i32gather_epi64(_mm256_setzero_si256(), reinterpret_cast<const long long*>(base), index,
                                                  on, 4));
}

// The bilinear filter of inner texels: each row's pair weighted across (at most 255 x 16 a channel),
// then the two rows down, the same sums as Bilerp's. The lanes go as pairs of 64 bits, lanes 0, 1,
// 4, 5 in one register and 2, 3, 6, 7 in the other, which the 128-bit halves of the pack put back
// in order.
RASTER_WIDE U32 FilterPairs(__m256i topA, __m256i topB, __m256i botA, __m256i botB, U32 u, U32 v) {
    // Across: (16 - fx, fx) a byte pair per channel; down: 16 - fy and fy a 16-bit channel. Each is
    // a lane's low 16 bits, copied to the four channels of its pair by one byte shuffle.
    const U32 fx = (u >> 12) & K<15>(), fy = (v >> 12) & K<15>();
    const U32 gx = K<16>() - fx, gy = K<16>() - fy;
    const __m256i toA = _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5, 0, 1, 0, 1, 0, 1, 0, 1, 4, 5, 4, 5,
                                         4, 5, 4, 5);
    const __m256i toB = _mm256_setr_epi8(8, 9, 8, 9, 8, 9, 8, 9, 12, 13, 12, 13, 12, 13, 12, 13, 8, 9, 8, 9, 8, 9, 8, 9, 12,
                                         13, 12, 13, 12, 13, 12, 13);
    const __m256i across = (__m256i)(gx | fx << 8);
    const __m256i acrossA = _mm256_shuffle_epi8(across, toA), acrossB = _mm256_shuffle_epi8(across, toB);
    const __m256i upA = _mm256_shuffle_epi8((__m256i)gy, toA), upB = _mm256_shuffle_epi8((__m256i)gy, toB);
    const __m256i downA = _mm256_shuffle_epi8((__m256i)fy, toA), downB = _mm256_shuffle_epi8((__m256i)fy, toB);
    const __m256i a = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_maddubs_epi16(topA, acrossA), upA),
                                                         _mm256_mullo_epi16(_mm256_maddubs_epi16(botA, acrossA), downA)),
                                        8);
    const __m256i b = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_maddubs_epi16(topB, acrossB), upB),
                                                         _mm256_mullo_epi16(_mm256_maddubs_epi16(botB, acrossB), downB)),
                                        8);
    return (U32)_mm256_packus_epi16(a, b);
}

// The texels of a row of eight at the indices, with the bytes put as GatherPairs4 puts them.
RASTER_WIDE __m256i PickPairs(__m256i row, __m256i index) {
    return SideBySide(_mm256_permutevar8x32_epi32(row, index));
}

// Each lane's taps read with gathers.
RASTER_WIDE U32 SampleBilinearInterior(const Span& s, U32 u, U32 v, I32 on) {
    const I32 ix = (I32)u >> 16, ra = RowOffset(s, (I32)v >> 16);
    const __m256i index = _mm256_permute4x64_epi64((__m256i)(ra + ix), 0xD8);   // lanes 0 1 4 5, 2 3 6 7
    const __m128i indexA = _mm256_castsi256_si128(index), indexB = _mm256_extracti128_si256(index, 1);
    const __m256i onA = _mm256_unpacklo_epi32((__m256i)on, (__m256i)on), onB = _mm256_unpackhi_epi32((__m256i)on, (__m256i)on);
    const uint32_t* below = s.texels + s.tw;
    const __m256i topA = GatherPairs4(s.texels, indexA, onA), topB = GatherPairs4(s.texels, indexB, onB);
    const __m256i botA = GatherPairs4(below, indexA, onA), botB = GatherPairs4(below, indexB, onB);
    return FilterPairs(topA, topB, botA, botB, u, v);
}

// Where every tap of a group lies in texel rows y and y + 1 and columns x to x + 7, x being lane 0's
// column less the block's bias: two plain reads of eight texels and lane permutes in place of the
// gathers, the same pairs in the same places. `start` is y x width - bias, `bias` the bias in every lane.
RASTER_WIDE U32 SampleBilinearWindow(const Span& s, U32 u, U32 v, int start, U32 bias) {
    const I32 iu = (I32)u >> 16;
    const uint32_t* top = s.texels + (start + iu[0]);
    const __m256i rowTop = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(top));
    const __m256i rowBottom = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(top + s.tw));
    const U32 column = (U32)(iu - __builtin_shufflevector(iu, iu, 0, 0, 0, 0, 0, 0, 0, 0)) + bias;
    const __m256i indexA = _mm256_unpacklo_epi32((__m256i)column, (__m256i)(column + K<1>())),
                  indexB = _mm256_unpackhi_epi32((__m256i)column, (__m256i)(column + K<1>()));
    return FilterPairs(PickPairs(rowTop, indexA), PickPairs(rowTop, indexB), PickPairs(rowBottom, indexA),
                       PickPairs(rowBottom, indexB), u, v);
}

// Whether every group of a block reads its taps through SampleBilinearWindow: all in texel row y,
// each group's from its lane 0's column less `bias` on; `start` is y x width - bias. u and v run straight along the block, so its
// end pixels bound the others; a group's lanes span 7 steps, which at most 5 texels wide keeps them
// within 6 columns and their right neighbours within the eighth.
RASTER_WIDE bool BlockWindow(const Span& s, const Block& k, int& start, int& bias) {
    const uint32_t last = static_cast<uint32_t>(k.count - 1);
    const int xa = k.u >> 16, xb = static_cast<int32_t>(static_cast<uint32_t>(k.u) + last * static_cast<uint32_t>(k.du)) >> 16;
    const int ya = k.v >> 16, yb = static_cast<int32_t>(static_cast<uint32_t>(k.v) + last * static_cast<uint32_t>(k.dv)) >> 16;
    bias = k.du < 0 ? kLanes - 2 : 0;
    const bool window = ya == yb && (kLanes - 1) * std::abs(static_cast<int64_t>(k.du)) <= (kLanes - 3) * int64_t(65536) &&
           std::min(xa, xb) - bias >= 0 && std::max(xa, xb) + kLanes <= s.tw && ya >= 0 && ya + 1 < s.th;
    if (window) start = ya * s.tw - bias;
    return window;
}

#else
// Every tap of the lanes that are on inside the texture: the addresses need no clamping, and the
// other lanes (past the block's end) read nothing.
RASTER_WIDE U32 SampleBilinearInterior(const Span& s, U32 u, U32 v, I32 on) {
    const I32 ix = (I32)u >> 16, ra = RowOffset(s, (I32)v >> 16), rb = ra + s.tw;
    U32 t00, t01, t10, t11;
    GatherPairs(s.texels, (U32)(ra + ix), on, t00, t01);
    GatherPairs(s.texels, (U32)(rb + ix), on, t10, t11);
    return Bilerp(t00, t01, t10, t11, u, v);
}
#endif

// The generic loops (point sampling): the addresses lane by lane, the filter in lanes.
[[gnu::noinline]] RASTER_WIDE_TARGET U32 SampleAny(const Span& s, U32 u, U32 v) {
    const PixelState& st = *s.st;
    U32 i00, i01, i10, i11;
    for (int i = 0; i < kLanes; ++i) {
        const int ix = static_cast<int32_t>(u[i]) >> 16, iy = static_cast<int32_t>(v[i]) >> 16;
        const int xa = pixel::AddressOf(ix, s.tw, s.twMask, st.addressU);
        const int ya = pixel::AddressOf(iy, s.th, s.thMask, st.addressV);
        i00[i] = static_cast<uint32_t>(ya * s.tw + xa);
        if (!s.bilinear) continue;
        const int xb = pixel::AddressOf(ix + 1, s.tw, s.twMask, st.addressU);
        const int yb = pixel::AddressOf(iy + 1, s.th, s.thMask, st.addressV);
        i01[i] = static_cast<uint32_t>(ya * s.tw + xb);
        i10[i] = static_cast<uint32_t>(yb * s.tw + xa);
        i11[i] = static_cast<uint32_t>(yb * s.tw + xb);
    }
    if (!s.bilinear) return Gather(s.texels, i00);
    return Bilerp(Gather(s.texels, i00), Gather(s.texels, i01), Gather(s.texels, i10), Gather(s.texels, i11), u, v);
}

// floor(i / n) for |i| up to 2^15 (every texel column a 16.16 lane holds, and one more), shift
// being log2 n or -1: the quotient in floats, put right by the remainder.
RASTER_WIDE I32 FloorDiv(I32 i, int n, int shift) {
    if (shift >= 0) return i >> shift;
    const I32 guess = __builtin_convertvector(__builtin_convertvector(i, F32) * (1.0f / static_cast<float>(n)), I32);
    const I32 r = i - guess * n;
    return guess + (r < 0) - (r > n - 1);
}

// A side's taps addressed in lanes as pixel::AddressOf does.
RASTER_WIDE I32 AddressLanes(I32 i, int n, int shift, uint32_t mode) {
    if (mode == kAddressClamp) return Clamp(i, n - 1);
    if (mode == kAddressWrap) return shift >= 0 ? i & (n - 1) : i - FloorDiv(i, n, shift) * n;
    const int period = 2 * n;
    const I32 m = shift >= 0 ? i & (period - 1) : i - FloorDiv(i, period, -1) * period;
    return (I32)Select(m < n, (U32)m, (U32)(period - 1 - m));
}

// The taps of a block that reaches past the texture's edge or a period's, addressed in lanes.
RASTER_WIDE U32 SampleBilinearEdge(const Span& s, U32 u, U32 v) {
    const I32 ix = (I32)u >> 16, iy = (I32)v >> 16;
    const I32 xa = AddressLanes(ix, s.tw, s.twShift, s.addressU), xb = AddressLanes(ix + 1, s.tw, s.twShift, s.addressU);
    const I32 ra = RowOffset(s, AddressLanes(iy, s.th, s.thShift, s.addressV));
    const I32 rb = RowOffset(s, AddressLanes(iy + 1, s.th, s.thShift, s.addressV));
    return Bilerp(Gather(s.texels, (U32)(ra + xa)), Gather(s.texels, (U32)(ra + xb)), Gather(s.texels, (U32)(rb + xa)),
                  Gather(s.texels, (U32)(rb + xb)), u, v);
}

// The stage's generic combine and the generic blend, lane by lane and out of line.
[[gnu::noinline]] RASTER_WIDE_TARGET U32 CombineLanes(const Span& s, U32 texel, U32 diffuse) {
    for (int i = 0; i < kLanes; ++i) texel[i] = Combine(s, texel[i], diffuse[i]);
    return texel;
}

[[gnu::noinline]] RASTER_WIDE_TARGET U32 BlendAnyLanes(const Span& s, U32 color, U32 old) {
    const PixelState& st = *s.st;
    for (int i = 0; i < kLanes; ++i) color[i] = pixel::BlendAny(st.srcBlend, st.destBlend, color[i], s.readsTarget ? old[i] : 0);
    return color;
}

// (t x d + 255) / 256 per channel.
RASTER_WIDE U32 Modulate(U32 t, U32 dBlueRed, U32 dGreenAlpha) {
    return Join(Down8(Mul16(BlueRed(t), dBlueRed) + K<0x00FF00FFu>()),
                Down8(Mul16(GreenAlpha(t), dGreenAlpha) + K<0x00FF00FFu>()));
}
RASTER_WIDE U32 Modulate(U32 t, U32 d) { return Modulate(t, BlueRed(d), GreenAlpha(d)); }

// Colour plus highlight per channel, held at 255; the alpha is the colour's (the highlight has none).
RASTER_WIDE U32 AddSaturate(U32 c, U32 spec) {
    return Join(Min255(BlueRed(c) + BlueRed(spec)), Min255(GreenAlpha(c) + GreenAlpha(spec)));
}

// A target pixel's channels as BlueRed and GreenAlpha give them, widened to 8 bits as Unpack widens
// them: the 5-bit copy (x << 3 | x >> 2) is 33x / 4 and the 6-bit one (x << 2 | x >> 4) is 65x / 16,
// rounded down, two channels a lane at once.
struct ChannelPairs {
    U32 blueRed, greenAlpha;
};
RASTER_WIDE ChannelPairs UnpackChannels(U32 p, bool rgb565) {
    const U32 blueRed5 = (p & K<31>()) | ((rgb565 ? p << 5 : p << 6) & K<0x001F0000u>());
    const U32 blueRed = (U32)((U16)Mul16(blueRed5, K<0x00210021u>()) >> 2);
    const U32 green = rgb565 ? (U32)((U16)Mul16((p >> 5) & K<63>(), K<65>()) >> 4)
                             : (U32)((U16)Mul16((p >> 5) & K<31>(), K<33>()) >> 2);
    return {blueRed, green | K<0x00FF0000u>()};
}

// src x alpha + dst x (1 - alpha), the alpha taken from src.
RASTER_WIDE U32 BlendAlpha(U32 src, ChannelPairs dst) {
    const U32 a = Both(src >> 24), ia = Both(K<255>() - (src >> 24));
    const U32 br = Mul16(BlueRed(src), a) + Mul16(dst.blueRed, ia) + K<0x00FF00FFu>();
    const U32 ga = Mul16(GreenAlpha(src), a) + Mul16(dst.greenAlpha, ia) + K<0x00FF00FFu>();
    return Join(Down8(br), Down8(ga));
}

// src x alpha + dst, held at 255.
RASTER_WIDE U32 BlendAdd(U32 src, ChannelPairs dst) {
    const U32 a = Both(src >> 24);
    return Join(Min255(Down8(Mul16(BlueRed(src), a) + 0x00FF00FFu) + dst.blueRed),
                Min255(Down8(Mul16(GreenAlpha(src), a) + 0x00FF00FFu) + dst.greenAlpha));
}

// src + dst, held at 255.
RASTER_WIDE U32 BlendOneOne(U32 src, ChannelPairs dst) {
    return Join(Min255(BlueRed(src) + dst.blueRed), Min255(GreenAlpha(src) + dst.greenAlpha));
}

RASTER_WIDE U32 Unpack(U32 p, bool rgb565) {
    const ChannelPairs c = UnpackChannels(p, rgb565);
    return Join(c.blueRed, c.greenAlpha);
}

RASTER_WIDE U32 Pack(U32 c, bool rgb565) {
    if (rgb565) return ((c >> 8) & K<0xF800>()) | ((c >> 5) & K<0x07E0>()) | ((c >> 3) & K<0x1F>());
    return ((c >> 9) & K<0x7C00>()) | ((c >> 6) & K<0x03E0>()) | ((c >> 3) & K<0x1F>());
}

// A value of each lane of a block's first group of pixels: the start plus the lane's steps, wrapped
// to 32 bits as the scalar loop's sums are.
RASTER_WIDE U32 Ramp(int32_t start, int32_t step) {
    return Splat(static_cast<uint32_t>(start)) + Lanes() * Splat(static_cast<uint32_t>(step));
}
RASTER_WIDE U32 Group(int32_t step) { return Splat(static_cast<uint32_t>(step) * kLanes); }

// Packed ARGB from red, green, blue and alpha (count 4) or the first three, in 16.16.
RASTER_WIDE U32 Channels(const U32* c, int count) {
    U32 out = (c[0] >> 16) << 16 | (c[1] >> 16) << 8 | (c[2] >> 16);
    if (count == 4) out |= (c[3] >> 16) << 24;
    return out;
}

// Lane by lane, the scalar set-up's float operations in its order: Span::Eval, std::clamp, the
// reciprocal of Divide and Step.
RASTER_WIDE F32 EvalF(const Span& s, int a, F32 dx, F32 dy) {
    return (F32{} + s.base[a]) + (F32{} + s.dx[a]) * dx + (F32{} + s.dy[a]) * dy;
}
RASTER_WIDE F32 ClampF(F32 x, float lo, float hi) {
    x = x < lo ? F32{} + lo : x;
    return hi < x ? F32{} + hi : x;
}
RASTER_WIDE F32 RecipF(F32 q) { return q > 1e-30f ? 1.0f / q : F32{}; }
RASTER_WIDE I32 StepF(F32 from, F32 to, F32 inv) {
    return __builtin_convertvector(ClampF((to - from) * inv, -1073741824.0f, 1073741824.0f), I32);
}

// FoldSide in lanes, the same decisions: `inside` where the side folds, with t and dt folded there
// and the columns of its first and last taps (lo, hi) as folded.
struct FoldedSide {
    I32 t, dt, inside, lo, hi;
};
RASTER_WIDE FoldedSide FoldSideLanes(I32 t, I32 dt, I32 last, int n, int shift, uint32_t mode) {
    const I32 e = (I32)((U32)t + (U32)last * (U32)dt);
    const I32 lo = Min(t, e) >> 16, hi = Max(t, e) >> 16;
    const I32 first = (lo > -1) & (hi < n - 1);
    if (mode == kAddressClamp || AllOn(first)) return {t, dt, first, lo, hi};
    const I32 q = FloorDiv(lo, n, shift);
    const I32 base = shift >= 0 ? q << shift : q * n;
    const I32 reflect = mode == kAddressMirror ? -(q & 1) : I32{};
    // (x ^ reflect) - reflect negates x where reflected.
    const I32 offset = (I32)Select(reflect, (U32)(((base + (n - 1)) << 16) + 4095), (U32)-(base << 16));
    const I32 ft = ((t ^ reflect) - reflect) + offset, fe = ((e ^ reflect) - reflect) + offset;
    const I32 flo = Min(ft, fe) >> 16, fhi = Max(ft, fe) >> 16;
    const I32 inside = (lo > -kFoldLimit - 1) & (hi < kFoldLimit) & (flo > -1) & (fhi < n - 1);
    return {(I32)Select(inside, (U32)ft, (U32)t), (I32)Select(inside, (U32)((dt ^ reflect) - reflect), (U32)dt), inside, flo,
            fhi};
}

template <int ZM, int TM, int BM, int CM>
struct WideLoop {
    // What every row of the triangle shares, set up once a batch.
    struct Shared {
        U32 laneDepths;   // lane x the depth step, wrapped to 32 bits
        U32 groupDepths;  // a group's depth step
        U32 color;        // the diffuse colour of a triangle without gradients
        U32 alphaOr;
        U32 modBlueRed, modGreenAlpha;   // that colour's channel pairs as the modulate takes them
        bool plain;                      // the texel modulated or as it is, no alpha test, a 565 target
        RASTER_WIDE_TARGET explicit Shared(const Span& s)
            : laneDepths(Lanes() * Splat(static_cast<uint32_t>(s.dz))),
              groupDepths(Splat(static_cast<uint32_t>(s.dz) * kLanes)), color(Splat(s.constColor)), alphaOr(Splat(s.alphaOr)),
              modBlueRed(BlueRed(color | alphaOr)), modGreenAlpha(GreenAlpha(color | alphaOr)),
              plain(s.modulate && !s.st->alphaTest && s.rgb565) {}
    };

    // The world's usual rows (one colour modulating a bilinear texture, no alpha test, depths within
    // 32 bits, the display's 565 target) have a pixel loop of their own, without the others' tests
    // in every group.
    static constexpr bool kPlainForm = CM == kColorConst && TM == kTexBilinear && BM != kBlendAny;

    // Where no depth of a row leaves 32 bits, its groups' depths run on in 32-bit lanes.
    RASTER_WIDE static bool Depth32(int64_t zf, int pixels, int32_t dz) {
        const int64_t zLast = zf + (pixels - 1) * static_cast<int64_t>(dz);
        return std::min(zf, zLast) >= kDepth32Low && std::max(zf, zLast) < kDepth32High;
    }

    RASTER_WIDE_TARGET static void Run(const Span& s, const SpanRow* rows, int count) {
        const Shared sh(s);
        if constexpr (CM == kColorConst) {
            if (count >= kSetUpRows) {
                // Rows go to the set-up in runs of at most kSetUp blocks; a row longer than that
                // alone is walked block by block.
                int from = 0, blocks = 0;
                for (int i = 0; i < count; ++i) {
                    const int n = (rows[i].x1 - rows[i].x0 + kBlock - 1) / kBlock;
                    if (blocks + n > kSetUp) {
                        if (from < i) SetUpAndDraw(s, sh, rows + from, i - from);
                        from = i;
                        blocks = 0;
                    }
                    if (n > kSetUp) {
                        Walk(s, sh, rows + i, 1);
                        from = i + 1;
                        continue;
                    }
                    blocks += n;
                }
                if (from < count) SetUpAndDraw(s, sh, rows + from, count - from);
                return;
            }
        }
        Walk(s, sh, rows, count);
    }

    static constexpr int kSetUp = 64;   // blocks set up together, a multiple of kLanes
    // Fewer rows are walked one by one: the set-up's passes over kLanes rows would be mostly empty.
    static constexpr int kSetUpRows = kLanes / 2;

    // The blocks of several rows of constant colour, as BlockWalker and StartDepth give them one
    // row at a time, so the values are the same to the bit. Block r is row r's first, set up from
    // the row's start kLanes rows at a time; the blocks after it follow, each row's running sums
    // added block after block in the walker's order; then the divides and steps of kLanes blocks
    // at a time. The rows hold at most kSetUp blocks.
    struct SetUp {
        int x[kSetUp], count[kSetUp], u[kSetUp], v[kSetUp], du[kSetUp], dv[kSetUp], interior[kSetUp];
#if RASTER_WIDE_ISA == 1
        int window[kSetUp], windowStart[kSetUp], windowBias[kSetUp];   // as BlockWindow gives them
#endif
        int rest[kSetUp + 1];   // where each row's blocks after its first begin
        int32_t z[kSetUp];      // each row's depth at its first pixel

        // Row r's blocks, for Pixels.
        struct Blocks {
            const SetUp& p;
            int at, rest, end;   // the block Next gives next, then the row's others
            int last = 0;
            bool first = true;
            [[gnu::always_inline]] bool Next(Block& k) {
                if (first) {
                    first = false;
                } else {
                    if (rest == end) return false;
                    at = rest++;
                }
                const int i = last = at;
                k.x = p.x[i];
                k.count = p.count[i];
                if (TM != kTexNone) {
                    k.u = p.u[i];
                    k.v = p.v[i];
                    k.du = p.du[i];
                    k.dv = p.dv[i];
                }
                k.interior = TM == kTexBilinear && p.interior[i] != 0;
                return true;
            }
#if RASTER_WIDE_ISA == 1
            // The window of the block Next gave last.
            [[gnu::always_inline]] bool Window(const Span&, const Block&, int& start, int& bias) const {
                start = p.windowStart[last];
                bias = p.windowBias[last];
                return p.window[last] != 0;
            }
#endif
        };
    };

    // FoldBlock in lanes for the n blocks of p, with BlockWindow's test on the folded columns.
    RASTER_WIDE_TARGET static void FoldBlocks(const Span& s, SetUp& p, int n) {
        for (int j = 0; j < n; j += kLanes) {
            I32 u, v, su, sv, blockCount;   // as the divides give them
            std::memcpy(&u, p.u + j, sizeof u);
            std::memcpy(&v, p.v + j, sizeof v);
            std::memcpy(&su, p.du + j, sizeof su);
            std::memcpy(&sv, p.dv + j, sizeof sv);
            std::memcpy(&blockCount, p.count + j, sizeof blockCount);
            const FoldedSide fu = FoldSideLanes(u, su, blockCount - 1, s.tw, s.twShift, s.addressU);
            const FoldedSide fv = FoldSideLanes(v, sv, blockCount - 1, s.th, s.thShift, s.addressV);
            const I32 interior = fu.inside & fv.inside;
            std::memcpy(p.u + j, &fu.t, sizeof fu.t);
            std::memcpy(p.v + j, &fv.t, sizeof fv.t);
            std::memcpy(p.du + j, &fu.dt, sizeof fu.dt);
            std::memcpy(p.dv + j, &fv.dt, sizeof fv.dt);
            std::memcpy(p.interior + j, &interior, sizeof interior);
#if RASTER_WIDE_ISA == 1
            // The inner columns pass already; 7 |du| <= 5 x 65536 is |du| <= 46811.
            const I32 du = fu.dt, bias = (du < 0) & (kLanes - 2);
            const I32 absDu = (I32)Select(du < 0, (U32)-du, (U32)du);
            const I32 window = interior & (fv.lo == fv.hi) & (absDu < (kLanes - 3) * 65536 / (kLanes - 1) + 1) &
                               (fu.lo - bias > -1) & (fu.hi < s.tw - kLanes + 1);
            std::memcpy(p.window + j, &window, sizeof window);
            const I32 start = (I32)((U32)fv.lo * static_cast<uint32_t>(s.tw) - (U32)bias);
            std::memcpy(p.windowStart + j, &start, sizeof start);
            std::memcpy(p.windowBias + j, &bias, sizeof bias);
#endif
        }
    }

    RASTER_WIDE_TARGET static void SetUpAndDraw(const Span& s, const Shared& sh, const SpanRow* rows, int count) {
        typedef F32 F;
        SetUp p;
        // Each block's sums at its first pixel and at its end (the next block's first pixel or the
        // row's last one), and the distance between them.
        float qa[kSetUp], ua[kSetUp], va[kSetUp], qe[kSetUp], ue[kSetUp], ve[kSetUp], fl[kSetUp];
        const float dq = s.dx[kQ], du = s.dx[kU], dv = s.dx[kV];
        // Whether every row's depths lie within 32 bits, as Depth32 says, kLanes rows at a time.
        I32 depth32Lanes = I32{} - 1;
        I32 longRows{};   // rows of more than one block

        for (int j = 0; j < count; j += kLanes) {
            // Rows are three ints, y, x0 and x1; lanes past the rows give 0.
            static_assert(sizeof(SpanRow) == 3 * sizeof(uint32_t));
            const uint32_t* fields = reinterpret_cast<const uint32_t*>(rows);
            const I32 on = FirstLanes(count - j);
            const U32 at = (Lanes() + static_cast<uint32_t>(j)) * 3;
            const I32 y = (I32)Gather(fields, at, on), x0 = (I32)Gather(fields, at + 1, on), x1 = (I32)Gather(fields, at + 2, on);
            const I32 m = Min(x1 - x0, I32{} + kBlock);
            longRows |= x1 - x0 > kBlock;
            std::memcpy(p.x + j, &x0, sizeof x0);
            std::memcpy(p.count + j, &m, sizeof m);
            const F dxs = __builtin_convertvector(x0, F) - s.x0, dys = __builtin_convertvector(y, F) - s.y0;
            if (TM != kTexNone) {
                const F len = __builtin_convertvector((I32)Select(x0 + kBlock < x1, (U32)(I32{} + kBlock), (U32)(m - 1)), F);
                const F q = EvalF(s, kQ, dxs, dys), u = EvalF(s, kU, dxs, dys), v = EvalF(s, kV, dxs, dys);
                const F q1 = q + dq * len, u1 = u + du * len, v1 = v + dv * len;
                std::memcpy(fl + j, &len, sizeof len);
                std::memcpy(qa + j, &q, sizeof q);
                std::memcpy(ua + j, &u, sizeof u);
                std::memcpy(va + j, &v, sizeof v);
                std::memcpy(qe + j, &q1, sizeof q1);
                std::memcpy(ue + j, &u1, sizeof u1);
                std::memcpy(ve + j, &v1, sizeof v1);
            }
            if (ZM != kZOff) {
                const F za = ClampF(EvalF(s, kZ, dxs, dys) * kZScale, 0.0f, kZScale);
                const I32 z = __builtin_convertvector(za, I32);
                std::memcpy(p.z + j, &z, sizeof z);
                // The first depth lies within; the last, in floats, with room for their rounding to
                // spare: a batch with a row near a bound has each row tested exactly. Lanes past the
                // rows count as within.
                const F zb = za + __builtin_convertvector(x1 - x0 - 1, F) * static_cast<float>(s.dz);
                constexpr float lo = static_cast<float>(kDepth32Low + 4096), hi = static_cast<float>(kDepth32High - 4096);
                depth32Lanes &= (I32)((zb >= lo) & (zb < hi)) | (I32)(Lanes() >= static_cast<uint32_t>(count - j));
            }
        }
        int n = count;
        if (!Any(longRows)) {
            // Rows of one block each (the world's short rows): no blocks follow their first.
            for (int r = 0; r < count; ++r) p.rest[r] = n;
        } else {
            for (int r = 0; r < count; ++r) {
                p.rest[r] = n;
                const int x1 = rows[r].x1;
                int bx = rows[r].x0 + kBlock;
                if (bx >= x1) continue;
                float q = qe[r], u = ue[r], v = ve[r];
                for (; bx < x1; ++n) {
                    const int m = std::min(kBlock, x1 - bx);
                    p.x[n] = bx;
                    p.count[n] = m;
                    if (TM != kTexNone) {
                        const float len = static_cast<float>(bx + kBlock < x1 ? kBlock : m - 1);
                        fl[n] = len;
                        qa[n] = q;
                        ua[n] = u;
                        va[n] = v;
                        q += dq * len;
                        u += du * len;
                        v += dv * len;
                        qe[n] = q;
                        ue[n] = u;
                        ve[n] = v;
                    }
                    bx += m;
                }
            }
        }
        p.rest[count] = n;
        if (TM != kTexNone) {
            // The last group's lanes past the blocks divide ones.
            for (int i = n; i < (n + kLanes - 1) / kLanes * kLanes; ++i) {
                qa[i] = ua[i] = va[i] = qe[i] = ue[i] = ve[i] = fl[i] = 1.0f;
                p.count[i] = 1;
            }
            for (int j = 0; j < n; j += kLanes) {
                F q, qb, ru, rv, eu, ev, len;
                std::memcpy(&q, qa + j, sizeof q);
                std::memcpy(&qb, qe + j, sizeof qb);
                std::memcpy(&ru, ua + j, sizeof ru);
                std::memcpy(&rv, va + j, sizeof rv);
                std::memcpy(&eu, ue + j, sizeof eu);
                std::memcpy(&ev, ve + j, sizeof ev);
                std::memcpy(&len, fl + j, sizeof len);
                const F inv = len > 0.0f ? 1.0f / len : F{};
                const F w = RecipF(q), we = RecipF(qb);
                const F au = ClampF(ru * w - s.texBias, -kMaxTex, kMaxTex), av = ClampF(rv * w - s.texBias, -kMaxTex, kMaxTex);
                const F bu = ClampF(eu * we - s.texBias, -kMaxTex, kMaxTex), bv = ClampF(ev * we - s.texBias, -kMaxTex, kMaxTex);
                const I32 u = __builtin_convertvector(au, I32), v = __builtin_convertvector(av, I32);
                const I32 su = StepF(au, bu, inv), sv = StepF(av, bv, inv);
                std::memcpy(p.u + j, &u, sizeof u);
                std::memcpy(p.v + j, &v, sizeof v);
                std::memcpy(p.du + j, &su, sizeof su);
                std::memcpy(p.dv + j, &sv, sizeof sv);
            }
            if (TM == kTexBilinear) FoldBlocks(s, p, n);
        }
        // The plain form is chosen once for the rows: a choice row by row costs more than it saves.
        const bool depth32 = AllOn(depth32Lanes);
        if (kPlainForm && sh.plain && depth32) {
            for (int r = 0; r < count; ++r) {
                typename SetUp::Blocks blocks{p, r, p.rest[r], p.rest[r + 1]};
                Pixels<kPlainForm>(s, sh, rows[r].y, ZM != kZOff ? p.z[r] : 0, true, blocks);
            }
            return;
        }
        for (int r = 0; r < count; ++r) {
            typename SetUp::Blocks blocks{p, r, p.rest[r], p.rest[r + 1]};
            const int64_t zf = ZM != kZOff ? p.z[r] : 0;
            Pixels<false>(s, sh, rows[r].y, zf, Depth32(zf, rows[r].x1 - rows[r].x0, s.dz), blocks);
        }
    }

#if RASTER_WIDE_ISA == 1
    template <class Blocks>
    RASTER_WIDE static bool WindowOf(const Span& s, const Blocks& blocks, const Block& k, int& start, int& bias) {
        return blocks.Window(s, k, start, bias);
    }
    RASTER_WIDE static bool WindowOf(const Span& s, const BlockWalker<TM, CM>&, const Block& k, int& start, int& bias) {
        return BlockWindow(s, k, start, bias);
    }
#endif

    // Rows walked block by block, one after another; the loop's constants are set up once for all.
    RASTER_WIDE_TARGET static void Walk(const Span& s, const Shared& sh, const SpanRow* rows, int count) {
        for (int i = 0; i < count; ++i) {
            const int y = rows[i].y, x0 = rows[i].x0, x1 = rows[i].x1;
            BlockWalker<TM, CM> walk(s, y, x0, x1);
            const int64_t zf = ZM != kZOff ? StartDepth(s, y, x0) : 0;
            const bool depth32 = Depth32(zf, x1 - x0, s.dz);
            if (kPlainForm && sh.plain && (depth32 || ZM == kZOff)) Pixels<kPlainForm>(s, sh, y, zf, true, walk);
            else Pixels<false>(s, sh, y, zf, depth32, walk);
        }
    }

    // The blocks of row y from `blocks` (`for (Block k; blocks.Next(k);)`); zf is the depth at the
    // first block's first pixel, and every depth of the row lies within 32 bits where `depth32`. What
    // stays the same along the row is set up once for all its blocks. kPlain: the row is as
    // kPlainForm and Shared::plain say.
    template <bool kPlain, class Blocks>
    [[gnu::always_inline]] RASTER_WIDE_TARGET static void Pixels(const Span& s, const Shared& sh, int y, int64_t zf,
                                                                 bool depth32, Blocks& blocks) {
        const PixelState& st = *s.st;
        const bool passTexel = s.passTexel, modulate = kPlain || s.modulate;
        const bool alphaTest = !kPlain && st.alphaTest, rgb565 = kPlain || s.rgb565;
        uint16_t* dst = reinterpret_cast<uint16_t*>(s.target + static_cast<size_t>(y) * s.targetPitch);
        uint16_t* zrow = ZM != kZOff ? reinterpret_cast<uint16_t*>(s.zbuf + static_cast<size_t>(y) * s.zPitch) : nullptr;
        const int64_t dzf = s.dz;
        const bool specular = CM == kColorGouraud && s.specular;
        const bool zWrites = ZM == kZLessEqualWrite || (ZM == kZOtherFunc && st.zWrite);
        const U32 laneDepths = sh.laneDepths;
        // The plain form's depths run on in lanes: every group but a row's last is whole.
        U32 zLanes = Splat(static_cast<uint32_t>(zf) + (1u << 14)) + laneDepths;
        for (Block k; blocks.Next(k);) {
            // The lanes' values at the block's first pixels, then a group's steps on for the next.
            U32 u{}, v{}, c[4] = {}, sc[3] = {};
            if (TM != kTexNone) {
                u = Ramp(k.u, k.du);
                v = Ramp(k.v, k.dv);
            }
            if (CM == kColorGouraud) {
                for (int j = 0; j < 4; ++j) c[j] = Ramp(k.c[j], k.dc[j]);
                if (specular)
                    for (int j = 0; j < 3; ++j) sc[j] = Ramp(k.sc[j], k.ds[j]);
            }
#if RASTER_WIDE_ISA == 1
            int windowStart = 0, windowBias = 0;
            const bool window = TM == kTexBilinear && k.interior && WindowOf(s, blocks, k, windowStart, windowBias);
            const U32 bias = Splat(static_cast<uint32_t>(windowBias));
#endif
            for (int g = 0; g < k.count; g += kLanes) {
                if (g > 0) {
                    if (TM != kTexNone) {
                        u += Group(k.du);
                        v += Group(k.dv);
                    }
                    if (CM == kColorGouraud) {
                        for (int j = 0; j < 4; ++j) c[j] += Group(k.dc[j]);
                        if (specular)
                            for (int j = 0; j < 3; ++j) sc[j] += Group(k.ds[j]);
                    }
                }
                const int n = std::min(kLanes, k.count - g), x = k.x + g;
                const bool whole = x + kLanes <= s.rowPixels;
                I32 mask = FirstLanes(k.count - g);
                U32 znew{};
                if (ZM != kZOff) {
                    if (kPlain) {
                        znew = RoundedDepths(zLanes);
                        zLanes += sh.groupDepths;
                    } else {
                        znew = depth32 ? Depths32(Splat(static_cast<uint32_t>(zf)) + laneDepths) : Depths(zf, dzf, laneDepths);
                        zf += n * dzf;
                    }
                    const U32 zold = Load(zrow + x, n, whole);
                    mask &= ZM == kZOtherFunc ? CompareMask(st.zFunc, znew, zold) : (I32)(znew <= zold);
                    if (!Any(mask)) continue;   // hidden: no texel is fetched
                }
                U32 color = CM == kColorGouraud ? Channels(c, 4) : sh.color;
                if constexpr (TM != kTexNone) {
                    U32 texel;
                    // Lanes past a short group's end lie outside the block: they read nothing, or
                    // only addressed taps, which stay inside the texture.
                    if (TM == kTexBilinear) {
#if RASTER_WIDE_ISA == 1
                        if (window) {   // only ever an interior block
                            texel = SampleBilinearWindow(s, u, v, windowStart, bias);
                        } else if (!k.interior) {
#else
                        if (!k.interior) {
#endif
                            texel = SampleBilinearEdge(s, u, v);
                        } else {
                            texel = SampleBilinearInterior(s, u, v, mask);
                        }
                    } else {
                        texel = SampleAny(s, u, v);
                    }
                    if (!passTexel) {
                        if (!modulate) texel = CombineLanes(s, texel, color);
                        else if (CM == kColorConst) texel = Modulate(texel, sh.modBlueRed, sh.modGreenAlpha);
                        else texel = Modulate(texel, color | sh.alphaOr);
                    }
                    color = texel;
                }
                if (specular) color = AddSaturate(color, Channels(sc, 3));
                if (alphaTest) {
                    mask &= CompareMask(st.alphaFunc, color >> 24, Splat(st.alphaRef));
                    if (!Any(mask)) continue;
                }
                U32 out = color;
                // Source-alpha blending of a group whose pixels are all of alpha 255 gives the
                // source: the target is not read.
                const bool opaque = BM == kBlendAlpha && s.opaqueGroups && AllOn(~mask | (I32)((color >> 24) == K<255>()));
                if (BM != kBlendOpaque && !opaque) {
                    const U32 old = Load(dst + x, n, whole);
                    if (BM == kBlendAlpha) out = BlendAlpha(color, UnpackChannels(old, rgb565));
                    else if (BM == kBlendAdd) out = BlendAdd(color, UnpackChannels(old, rgb565));
                    else if (BM == kBlendOneOne) out = BlendOneOne(color, UnpackChannels(old, rgb565));
                    else out = BlendAnyLanes(s, color, Unpack(old, rgb565));
                }
                StoreGroup(dst + x, zWrites ? zrow + x : nullptr, zWrites, n, whole, Pack(out, rgb565), znew, mask);
            }
        }
    }
};

#undef RASTER_WIDE

}  // namespace

}  // namespace platform::raster::span::RASTER_WIDE_NS
