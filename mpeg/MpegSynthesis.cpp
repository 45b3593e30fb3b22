#include "mpeg/MpegSynthesis.h"

#include "mpeg/MpegFloat4.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#define ORVEN_MPEG_X86 1
#else
#define ORVEN_MPEG_X86 0
#endif

static_assert(std::endian::native == std::endian::little, "PCM is written as little-endian 16-bit samples");

namespace {

// The standard's synthesis window (ISO/IEC 11172-3 Table B.3) as its first 257 values in units of
// 2^-16; the rest follow from the window's symmetry.
const int32_t kWindowHalf[257] = {
    0, -1, -1, -1, -1, -1, -1, -2, -2, -2, -2, -3, -3, -4, -4, -5, -5, -6, -7, -7, -8, -9, -10, -11,
    -13, -14, -16, -17, -19, -21, -24, -26, -29, -31, -35, -38, -41, -45, -49, -53, -58, -63, -68,
    -73, -79, -85, -91, -97, -104, -111, -117, -125, -132, -139, -147, -154, -161, -169, -176, -183,
    -190, -196, -202, -208, -213, -218, -222, -225, -227, -228, -228, -227, -224, -221, -215, -208,
    -200, -189, -177, -163, -146, -127, -106, -83, -57, -29, 2, 36, 72, 111, 153, 197, 244, 294, 347,
    401, 459, 519, 581, 645, 711, 779, 848, 919, 991, 1064, 1137, 1210, 1283, 1356, 1428, 1498, 1567,
    1634, 1698, 1759, 1817, 1870, 1919, 1962, 2001, 2032, 2057, 2075, 2085, 2087, 2080, 2063, 2037,
    2000, 1952, 1893, 1822, 1739, 1644, 1535, 1414, 1280, 1131, 970, 794, 605, 402, 185, -45, -288,
    -545, -814, -1095, -1388, -1692, -2006, -2330, -2663, -3004, -3351, -3705, -4063, -4425, -4788,
    -5153, -5517, -5879, -6237, -6589, -6935, -7271, -7597, -7910, -8209, -8491, -8755, -8998, -9219,
    -9416, -9585, -9727, -9838, -9916, -9959, -9966, -9935, -9863, -9750, -9592, -9389, -9139, -8840,
    -8492, -8092, -7640, -7134, -6574, -5959, -5288, -4561, -3776, -2935, -2037, -1082, -70, 998, 2122,
    3300, 4533, 5818, 7154, 8540, 9975, 11455, 12980, 14548, 16155, 17799, 19478, 21189, 22929, 24694,
    26482, 28289, 30112, 31947, 33791, 35640, 37489, 39336, 41176, 43006, 44821, 46617, 48390, 50137,
    51853, 53534, 55178, 56778, 58333, 59838, 61289, 62684, 64019, 65290, 66494, 67629, 68692, 69679,
    70590, 71420, 72169, 72835, 73415, 73908, 74313, 74630, 74856, 74992, 75038};

struct Tables {
    alignas(32) float window[512];    // D[i] x 32768, so sums come out in 16-bit sample units
    // 1 / (2 cos((2k + 1) pi / 2N)) for the DCT stage of size N, at offset 32 - N.
    float twiddle[32];
    Tables() {
        for (int i = 0; i < 512; ++i) {
            int j = i <= 256 ? i : 512 - i;
            float sign = ((i / 64) & 1) ? -1.0f : 1.0f;
            window[i] = sign * float(kWindowHalf[j]) * 0.5f;
        }
        for (int n = 32; n >= 2; n /= 2)
            for (int k = 0; k < n / 2; ++k)
                twiddle[32 - n + k] = float(0.5 / std::cos(double(2 * k + 1) * M_PI / double(2 * n)));
    }
};
const Tables& T() {
    static const Tables t;
    return t;
}

// X[m] = sum_k x[k] cos(m (2k + 1) pi / 2N) by Lee's factorisation: the even outputs are the N/2-point
// transform of x[k] + x[N-1-k], the odd ones sums of neighbours of the transform of the scaled
// differences. About N/2 log2 N multiplications instead of N^2. V is float or Float4 (four
// independent transforms side by side).
template <int N, class V> [[gnu::always_inline]] inline void Dct(const V* x, V* X, const float* twiddle) {
    if constexpr (N == 1) {
        X[0] = x[0];
    } else {
        constexpr int H = N / 2;
        const float* tw = twiddle + 32 - N;
        V even[H], odd[H], evenOut[H], oddOut[H];
#pragma GCC unroll 16
        for (int k = 0; k < H; ++k) {
            even[k] = x[k] + x[N - 1 - k];
            odd[k] = (x[k] - x[N - 1 - k]) * tw[k];
        }
        Dct<H>(even, evenOut, twiddle);
        Dct<H>(odd, oddOut, twiddle);
#pragma GCC unroll 16
        for (int m = 0; m < H - 1; ++m) {
            X[2 * m] = evenOut[m];
            X[2 * m + 1] = oddOut[m] + oddOut[m + 1];
        }
        X[N - 2] = evenOut[H - 1];
        X[N - 1] = oddOut[H - 1];
    }
}

// Interleaves the even outputs of one transform with neighbour sums of the odd one (Lee's last
// step), all in registers: n vectors each of even and odd values give 2n vectors.
template <int N> [[gnu::always_inline]] inline void Merge(const Float4* even, const Float4* odd, Float4* out) {
#pragma GCC unroll 4
    for (int i = 0; i < N; ++i) {
        const Float4 next = i + 1 < N ? odd[i + 1] : Float4{};
        const Float4 sum = odd[i] + Shuffle4<1, 2, 3, 4>(odd[i], next);
        out[2 * i] = Shuffle4<0, 4, 1, 5>(even[i], sum);
        out[2 * i + 1] = Shuffle4<2, 6, 3, 7>(even[i], sum);
    }
}

// The 32-point DCT: the first two stages of Lee's factorisation in vectors along the input, which
// leaves four 8-point transforms; those run side by side, one in each lane. Answers a[0..31] as
// eight vectors.
[[gnu::always_inline]] inline void Dct32(const float* s, Float4* out, const float* twiddle) {
    Float4 e[4], o[4];
#pragma GCC unroll 4
    for (int q = 0; q < 4; ++q) {
        Float4 lo = Load4(s + 4 * q), hi = Reverse4(Load4(s + 28 - 4 * q));
        e[q] = lo + hi;
        o[q] = (lo - hi) * Load4(twiddle + 4 * q);
    }
    Float4 in[8];
#pragma GCC unroll 2
    for (int q = 0; q < 2; ++q) {
        const Float4 tw = Load4(twiddle + 16 + 4 * q);
        Float4 elo = e[q], ehi = Reverse4(e[3 - q]), olo = o[q], ohi = Reverse4(o[3 - q]);
        in[4 * q] = elo + ehi;
        in[4 * q + 1] = (elo - ehi) * tw;
        in[4 * q + 2] = olo + ohi;
        in[4 * q + 3] = (olo - ohi) * tw;
        Transpose4(in[4 * q], in[4 * q + 1], in[4 * q + 2], in[4 * q + 3]);
    }
    Float4 y[8];
    Dct<8>(in, y, twiddle);
    Transpose4(y[0], y[1], y[2], y[3]);
    Transpose4(y[4], y[5], y[6], y[7]);
    const Float4 ee[2] = {y[0], y[4]}, eo[2] = {y[1], y[5]}, oe[2] = {y[2], y[6]}, oo[2] = {y[3], y[7]};
    Float4 even[4], odd[4];
    Merge<2>(ee, eo, even);
    Merge<2>(oe, oo, odd);
    Merge<4>(even, odd, out);
}

inline int16_t RoundSample(float v) {
    v = std::clamp(v, -32768.0f, 32767.0f);
    // Adding and removing 1.5 x 2^23 rounds to the nearest integer, halfway to even, in float.
    float shifted = v + 12582912.0f;
    return int16_t(int(shifted - 12582912.0f));
}
inline int16_t TruncateSample(float v) {
    v = std::clamp(v, -32768.0f, 32767.0f);
    return int16_t(v);
}

// Runs the DCT of one sample time into the history (kept twice, 1024 values apart, for plain
// indexing) and answers the 64 new values' place.
[[gnu::always_inline]] inline float* PushHistory(const float* s, float* history, int& offset, const float* twiddle) {
    // The 64 new values are the DCT reflected: v[i] = a[16 + i] for i < 16, v[16] = 0,
    // v[16 + j] = -a[32 - j], v[48 + i] = -a[i].
    Float4 a[9];
    Dct32(s, a, twiddle);
    a[8] = Float4{};
    offset = (offset + 1024 - 64) & 1023;
    float* v = history + offset;
    auto put = [v](int i, Float4 x) {
        Store4(v + i, x);
        Store4(v + 1024 + i, x);
    };
#pragma GCC unroll 4
    for (int q = 0; q < 4; ++q) {
        put(4 * q, a[4 + q]);
        put(48 + 4 * q, -a[q]);
    }
#pragma GCC unroll 8
    for (int q = 0; q < 8; ++q) put(16 + 4 * q, -Reverse4(Shuffle4<1, 2, 3, 4>(a[7 - q], a[8 - q])));

    return v;
}

// The 512-tap window over the history: sixteen blocks of 32 history values, each against 32
// window values. Block b of the history starts here.
constexpr int HistoryBlock(int b) { return 128 * (b >> 1) + 96 * (b & 1); }

void WindowScalar(const float* v, const float* d, float* sum) {
    for (int j = 0; j < 32; ++j) sum[j] = 0.0f;
    for (int b = 0; b < 16; ++b) {
        const float* vb = v + HistoryBlock(b);
        const float* db = d + 32 * b;
        for (int j = 0; j < 32; ++j) sum[j] += vb[j] * db[j];
    }
}
void ConvertScalar(const float* sum, int16_t* out, int stride) {
    for (int j = 0; j < 32; ++j) out[j * stride] = RoundSample(sum[j]);
}

#if ORVEN_MPEG_X86
void WindowSse2(const float* v, const float* d, float* sum) {
    __m128 c[8];
    for (__m128& a : c) a = _mm_setzero_ps();
#pragma GCC unroll 16
    for (int b = 0; b < 16; ++b) {
        const float* vb = v + HistoryBlock(b);
        const float* db = d + 32 * b;
#pragma GCC unroll 8
        for (int q = 0; q < 8; ++q) c[q] = _mm_add_ps(c[q], _mm_mul_ps(_mm_loadu_ps(vb + 4 * q), _mm_load_ps(db + 4 * q)));
    }
#pragma GCC unroll 8
    for (int q = 0; q < 8; ++q) _mm_store_ps(sum + 4 * q, c[q]);
}
[[gnu::always_inline]] inline __attribute__((target("avx2,fma"))) void WindowAvx2(const float* v, const float* d, float* sum) {
    __m256 c[4];
    for (__m256& a : c) a = _mm256_setzero_ps();
#pragma GCC unroll 16
    for (int b = 0; b < 16; ++b) {
        const float* vb = v + HistoryBlock(b);
        const float* db = d + 32 * b;
#pragma GCC unroll 4
        for (int q = 0; q < 4; ++q) c[q] = _mm256_fmadd_ps(_mm256_loadu_ps(vb + 8 * q), _mm256_load_ps(db + 8 * q), c[q]);
    }
#pragma GCC unroll 4
    for (int q = 0; q < 4; ++q) _mm256_store_ps(sum + 8 * q, c[q]);
}
// The DCT compiled for the same processor, so its shuffles use the three-operand forms.
__attribute__((target("avx2,fma"))) void SynthesizeAvx2(const float* s, float* history, int& offset, const Tables& t, float* sum) {
    WindowAvx2(PushHistory(s, history, offset, t.twiddle), t.window, sum);
}
// cvtps2dq rounds to nearest, halfway to even; packs saturates. Values beyond 2^31 would convert to
// the integer minimum, so the top is clamped first (a NaN takes the clamp's bound too).
void ConvertSse2(const float* sum, int16_t* out, int stride) {
    const __m128 top = _mm_set1_ps(32767.0f);
    alignas(16) int16_t pcm[32];
#pragma GCC unroll 4
    for (int j = 0; j < 32; j += 8) {
        __m128i a = _mm_cvtps_epi32(_mm_min_ps(_mm_load_ps(sum + j), top));
        __m128i b = _mm_cvtps_epi32(_mm_min_ps(_mm_load_ps(sum + j + 4), top));
        _mm_store_si128(reinterpret_cast<__m128i*>(pcm + j), _mm_packs_epi32(a, b));
    }
    if (stride == 1) {
        std::memcpy(out, pcm, sizeof pcm);
    } else {
        for (int j = 0; j < 32; ++j) out[j * stride] = pcm[j];
    }
}
void ConvertStereoSse2(const float* left, const float* right, int16_t* out) {
    const __m128 top = _mm_set1_ps(32767.0f);
#pragma GCC unroll 4
    for (int j = 0; j < 32; j += 8) {
        __m128i l = _mm_packs_epi32(_mm_cvtps_epi32(_mm_min_ps(_mm_load_ps(left + j), top)),
                                    _mm_cvtps_epi32(_mm_min_ps(_mm_load_ps(left + j + 4), top)));
        __m128i r = _mm_packs_epi32(_mm_cvtps_epi32(_mm_min_ps(_mm_load_ps(right + j), top)),
                                    _mm_cvtps_epi32(_mm_min_ps(_mm_load_ps(right + j + 4), top)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * j), _mm_unpacklo_epi16(l, r));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * j + 8), _mm_unpackhi_epi16(l, r));
    }
}
#endif

} // namespace

void MpegSynthesis::Reset() {
    m_v.fill(0.0f);
    m_offset = 0;
}

void MpegSynthesis::SetGains(const float* gains) {
    m_hasGains = gains != nullptr;
    if (gains) std::memcpy(m_gains.data(), gains, sizeof(float) * 32);
}

bool MpegSynthesis::Supported(Kernel kernel) {
    switch (kernel) {
    case Kernel::Scalar: return true;
#if ORVEN_MPEG_X86
    case Kernel::Sse2: return true;
    case Kernel::Avx2:
        __builtin_cpu_init();   // a decoder made during static construction may ask before the runtime did
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
#endif
    default: return false;
    }
}

MpegSynthesis::Kernel MpegSynthesis::Best() {
    static const Kernel best = Supported(Kernel::Avx2) ? Kernel::Avx2 : Supported(Kernel::Sse2) ? Kernel::Sse2 : Kernel::Scalar;
    return best;
}

void MpegSynthesis::SetKernel(Kernel kernel) { m_kernel = Supported(kernel) ? kernel : Best(); }

void MpegSynthesis::Filter(const float* subbands, int16_t* out, int stride) {
    alignas(32) float sum[32];
    Window(subbands, sum);
    if (m_shift == 0) {
#if ORVEN_MPEG_X86
        if (m_kernel != Kernel::Scalar) return ConvertSse2(sum, out, stride);
#endif
        ConvertScalar(sum, out, stride);
    } else {
        int step = 1 << m_shift;
        for (int j = 0, o = 0; j < 32; j += step, ++o) out[o * stride] = TruncateSample(sum[j]);
    }
}

void MpegSynthesis::FilterStereo(MpegSynthesis& left, const float* l, MpegSynthesis& right, const float* r, int16_t* out) {
#if ORVEN_MPEG_X86
    if (left.m_shift == 0 && right.m_shift == 0 && left.m_kernel != Kernel::Scalar && right.m_kernel != Kernel::Scalar) {
        alignas(32) float ls[32], rs[32];
        left.Window(l, ls);
        right.Window(r, rs);
        return ConvertStereoSse2(ls, rs, out);
    }
#endif
    left.Filter(l, out, 2);
    right.Filter(r, out + 1, 2);
}

void MpegSynthesis::Window(const float* subbands, float* sum) {
    const Tables& t = T();
    alignas(32) float s[32];
    if (m_hasGains)
        for (int k = 0; k < 32; ++k) s[k] = subbands[k] * m_gains[size_t(k)];
    else
        std::memcpy(s, subbands, sizeof s);
    switch (m_kernel) {
#if ORVEN_MPEG_X86
    case Kernel::Avx2: return SynthesizeAvx2(s, m_v.data(), m_offset, t, sum);
    case Kernel::Sse2: return WindowSse2(PushHistory(s, m_v.data(), m_offset, t.twiddle), t.window, sum);
#endif
    default: return WindowScalar(PushHistory(s, m_v.data(), m_offset, t.twiddle), t.window, sum);
    }
}
