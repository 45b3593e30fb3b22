#include "mpeg/MpegSynthesis.h"

#include "mpeg/MpegFloat4.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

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
    // cos(m (2k + 1) pi / 64) for k < 16: even m act on s[k] + s[31 - k], odd m on s[k] - s[31 - k].
    alignas(32) float even[16][16];   // [k][m / 2]
    alignas(32) float odd[16][16];    // [k][(m - 1) / 2]
    Tables() {
        for (int i = 0; i < 512; ++i) {
            int j = i <= 256 ? i : 512 - i;
            float sign = ((i / 64) & 1) ? -1.0f : 1.0f;
            window[i] = sign * float(kWindowHalf[j]) * 0.5f;
        }
        for (int k = 0; k < 16; ++k)
            for (int j = 0; j < 16; ++j) {
                even[k][j] = float(std::cos(double(2 * j) * (2 * k + 1) * M_PI / 64.0));
                odd[k][j] = float(std::cos(double(2 * j + 1) * (2 * k + 1) * M_PI / 64.0));
            }
    }
};
const Tables& T() {
    static const Tables t;
    return t;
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

} // namespace

void MpegSynthesis::Reset() {
    m_v.fill(0.0f);
    m_offset = 0;
}

void MpegSynthesis::SetGains(const float* gains) {
    m_hasGains = gains != nullptr;
    if (gains) std::memcpy(m_gains.data(), gains, sizeof(float) * 32);
}

void MpegSynthesis::Filter(const float* subbands, int16_t* out, int stride) {
    const Tables& t = T();
    alignas(32) float s[32];
    if (m_hasGains)
        for (int k = 0; k < 32; ++k) s[k] = subbands[k] * m_gains[size_t(k)];
    else
        std::memcpy(s, subbands, sizeof s);

    // A[m] = sum_k cos(m (2k + 1) pi / 64) s[k]; the 64 new history values are A reflected.
    Float4 e0 = {}, e1 = {}, e2 = {}, e3 = {}, o0 = {}, o1 = {}, o2 = {}, o3 = {};
    for (int k = 0; k < 16; ++k) {
        const Float4 p = Splat4(s[k] + s[31 - k]), q = Splat4(s[k] - s[31 - k]);
        const float* e = t.even[k];
        const float* o = t.odd[k];
        e0 += Load4(e) * p; e1 += Load4(e + 4) * p; e2 += Load4(e + 8) * p; e3 += Load4(e + 12) * p;
        o0 += Load4(o) * q; o1 += Load4(o + 4) * q; o2 += Load4(o + 8) * q; o3 += Load4(o + 12) * q;
    }
    alignas(32) float ae[16], ao[16];
    Store4(ae, e0); Store4(ae + 4, e1); Store4(ae + 8, e2); Store4(ae + 12, e3);
    Store4(ao, o0); Store4(ao + 4, o1); Store4(ao + 8, o2); Store4(ao + 12, o3);
    alignas(32) float a[32];
    for (int j = 0; j < 16; ++j) {
        a[2 * j] = ae[j];
        a[2 * j + 1] = ao[j];
    }
    m_offset = (m_offset + 1024 - 64) & 1023;
    float* v = m_v.data() + m_offset;
    float* v2 = v + 1024;
    for (int i = 0; i < 16; ++i) v[i] = a[16 + i];
    v[16] = 0.0f;
    for (int i = 17; i < 48; ++i) v[i] = -a[48 - i];
    for (int i = 48; i < 64; ++i) v[i] = -a[i - 48];
    std::memcpy(v2, v, 64 * sizeof(float));

    Float4 c0 = {}, c1 = {}, c2 = {}, c3 = {}, c4 = {}, c5 = {}, c6 = {}, c7 = {};
    const float* d = t.window;
    for (int i = 0; i < 8; ++i) {
        const float* va = v + 128 * i;
        const float* vb = va + 96;
        const float* da = d + 64 * i;
        const float* db = da + 32;
        c0 += Load4(va) * Load4(da) + Load4(vb) * Load4(db);
        c1 += Load4(va + 4) * Load4(da + 4) + Load4(vb + 4) * Load4(db + 4);
        c2 += Load4(va + 8) * Load4(da + 8) + Load4(vb + 8) * Load4(db + 8);
        c3 += Load4(va + 12) * Load4(da + 12) + Load4(vb + 12) * Load4(db + 12);
        c4 += Load4(va + 16) * Load4(da + 16) + Load4(vb + 16) * Load4(db + 16);
        c5 += Load4(va + 20) * Load4(da + 20) + Load4(vb + 20) * Load4(db + 20);
        c6 += Load4(va + 24) * Load4(da + 24) + Load4(vb + 24) * Load4(db + 24);
        c7 += Load4(va + 28) * Load4(da + 28) + Load4(vb + 28) * Load4(db + 28);
    }
    alignas(32) float sum[32];
    Store4(sum, c0); Store4(sum + 4, c1); Store4(sum + 8, c2); Store4(sum + 12, c3);
    Store4(sum + 16, c4); Store4(sum + 20, c5); Store4(sum + 24, c6); Store4(sum + 28, c7);
    if (m_shift == 0) {
        for (int j = 0; j < 32; ++j) out[j * stride] = RoundSample(sum[j]);
    } else {
        int step = 1 << m_shift;
        for (int j = 0, o = 0; j < 32; j += step, ++o) out[o * stride] = TruncateSample(sum[j]);
    }
}
