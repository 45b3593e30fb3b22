#include "mpeg/MpegSynthesis.h"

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
    alignas(32) float dct[32][32];    // dct[k][m] = cos(m (2k + 1) pi / 64)
    Tables() {
        for (int i = 0; i < 512; ++i) {
            int j = i <= 256 ? i : 512 - i;
            float sign = ((i / 64) & 1) ? -1.0f : 1.0f;
            window[i] = sign * float(kWindowHalf[j]) * 0.5f;
        }
        for (int k = 0; k < 32; ++k)
            for (int m = 0; m < 32; ++m)
                dct[k][m] = float(std::cos(double(m) * (2 * k + 1) * M_PI / 64.0));
    }
};
const Tables& T() {
    static const Tables t;
    return t;
}

inline int16_t RoundSample(float v) {
    v = std::clamp(v, -32768.0f, 32767.0f);
    return int16_t(std::lrintf(v));   // to nearest, halfway to even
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
    alignas(32) float a[32] = {};
    for (int k = 0; k < 32; ++k) {
        float sk = s[k];
        const float* row = t.dct[k];
        for (int m = 0; m < 32; ++m) a[m] += row[m] * sk;
    }
    m_offset = (m_offset + 1024 - 64) & 1023;
    float* v = m_v.data() + m_offset;
    float* v2 = v + 1024;
    for (int i = 0; i < 16; ++i) v[i] = a[16 + i];
    v[16] = 0.0f;
    for (int i = 17; i < 48; ++i) v[i] = -a[48 - i];
    for (int i = 48; i < 64; ++i) v[i] = -a[i - 48];
    std::memcpy(v2, v, 64 * sizeof(float));

    alignas(32) float sum[32] = {};
    const float* d = t.window;
    for (int i = 0; i < 8; ++i) {
        const float* va = v + 128 * i;
        const float* vb = v + 128 * i + 96;
        const float* da = d + 64 * i;
        const float* db = d + 64 * i + 32;
        for (int j = 0; j < 32; ++j) sum[j] += va[j] * da[j] + vb[j] * db[j];
    }
    if (m_shift == 0) {
        for (int j = 0; j < 32; ++j) out[j * stride] = RoundSample(sum[j]);
    } else {
        int step = 1 << m_shift;
        for (int j = 0, o = 0; j < 32; j += step, ++o) out[o * stride] = TruncateSample(sum[j]);
    }
}
