/*
 * Turns one layer III frame into rows of subband samples. Decode reads the side information,
 * collects the main data, then for each granule reads scalefactors and Huffman values channel by
 * channel, requantises them, undoes mid/side stereo, and runs reordering, antialiasing and the
 * IMDCT. m_is is scratch space that the next channel overwrites, so Requantize has to follow
 * DecodeHuffman at once. m_overlap carries half of each transform into the next granule, also
 * across frames, so frames must be decoded in stream order; Reset clears it. m_sf lets granule 1
 * reuse scalefactors of granule 0.
 */
#include "mpeg/MpegLayer3Decoder.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "mpeg/DecoderModule.h"
#include "mpeg/MpegFloat4.h"
#include "mpeg/MpegHuffman.h"

namespace {

// Scalefactor band edges: MPEG-1 44.1, 48, 32 kHz; MPEG-2 22.05, 24, 16 kHz; MPEG-2.5 11.025, 12, 8 kHz.
const uint16_t kSfbLong[9][23] = {
    {0, 4, 8, 12, 16, 20, 24, 30, 36, 44, 52, 62, 74, 90, 110, 134, 162, 196, 238, 288, 342, 418, 576},
    {0, 4, 8, 12, 16, 20, 24, 30, 36, 42, 50, 60, 72, 88, 106, 128, 156, 190, 230, 276, 330, 384, 576},
    {0, 4, 8, 12, 16, 20, 24, 30, 36, 44, 54, 66, 82, 102, 126, 156, 194, 240, 296, 364, 448, 550, 576},
    {0, 6, 12, 18, 24, 30, 36, 44, 54, 66, 80, 96, 116, 140, 168, 200, 238, 284, 336, 396, 464, 522, 576},
    {0, 6, 12, 18, 24, 30, 36, 44, 54, 66, 80, 96, 114, 136, 162, 194, 232, 278, 332, 394, 464, 540, 576},
    {0, 6, 12, 18, 24, 30, 36, 44, 54, 66, 80, 96, 116, 140, 168, 200, 238, 284, 336, 396, 464, 522, 576},
    {0, 6, 12, 18, 24, 30, 36, 44, 54, 66, 80, 96, 116, 140, 168, 200, 238, 284, 336, 396, 464, 522, 576},
    {0, 6, 12, 18, 24, 30, 36, 44, 54, 66, 80, 96, 116, 140, 168, 200, 238, 284, 336, 396, 464, 522, 576},
    {0, 12, 24, 36, 48, 60, 72, 88, 108, 132, 160, 192, 232, 280, 336, 400, 476, 566, 568, 570, 572, 574, 576}};
const uint16_t kSfbShort[9][14] = {
    {0, 4, 8, 12, 16, 22, 30, 40, 52, 66, 84, 106, 136, 192},
    {0, 4, 8, 12, 16, 22, 28, 38, 50, 64, 80, 100, 126, 192},
    {0, 4, 8, 12, 16, 22, 30, 42, 58, 78, 104, 138, 180, 192},
    {0, 4, 8, 12, 18, 24, 32, 42, 56, 74, 100, 132, 174, 192},
    {0, 4, 8, 12, 18, 26, 36, 48, 62, 80, 104, 136, 180, 192},
    {0, 4, 8, 12, 18, 26, 36, 48, 62, 80, 104, 134, 174, 192},
    {0, 4, 8, 12, 18, 26, 36, 48, 62, 80, 104, 134, 174, 192},
    {0, 4, 8, 12, 18, 26, 36, 48, 62, 80, 104, 134, 174, 192},
    {0, 8, 16, 24, 36, 52, 72, 96, 124, 160, 162, 164, 166, 192}};
// Extra scalefactor units for the upper long bands, added when the granule's preflag is set.
const uint8_t kPretab[22] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 3, 3, 3, 2, 0};
// Scalefactor widths by scalefacCompress, first row for the lower bands and second for the upper:
// 11 gives 3 bits and 1 bit.
const uint8_t kSlen[2][16] = {{0, 0, 0, 0, 3, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4},
                              {0, 1, 2, 3, 0, 1, 2, 3, 1, 2, 3, 1, 2, 3, 2, 3}};
// MPEG-2 scalefactor counts per group: [layout][long, short, mixed][group].
const uint8_t kLsfCounts[6][3][4] = {
    {{6, 5, 5, 5}, {9, 9, 9, 9}, {6, 9, 9, 9}},
    {{6, 5, 7, 3}, {9, 9, 12, 6}, {6, 9, 12, 6}},
    {{11, 10, 0, 0}, {18, 18, 0, 0}, {15, 18, 0, 0}},
    {{7, 7, 7, 0}, {12, 12, 12, 0}, {6, 15, 12, 0}},
    {{6, 6, 6, 3}, {12, 9, 9, 6}, {6, 12, 9, 6}},
    {{8, 8, 5, 0}, {15, 12, 9, 0}, {6, 18, 9, 0}}};

constexpr int kMaxValue = 15 + 8191;   // the largest big value: 15 plus 13 linbits
// Shifts negative exponents into the index range: entry 400 is 1.0, entry 0 is 2^-100.
constexpr int kPowOffset = 400;

struct Tables {
    std::vector<float> pow43;              // |x|^(4/3) for every value a big value can take
    float pow2q[kPowOffset + 64];          // 2^(q/4)
    alignas(16) float cs[8], ca[8];        // antialias butterflies
    // The 36-point IMDCT is an 18-point DCT-IV D, read out mirrored (see Imdct36).
    float preRotation[9][2];               // e^(-i pi k / 18)
    float dft9Twiddle[5][2];               // e^(-2 pi i j / 9)
    float postRotation[9][2];              // e^(-i pi (4n + 1) / 72)
    float window[4][36];                   // by block type, with the read-out's signs folded in
    alignas(32) float imdctShort[6][12];   // [k][i]
    Tables() : pow43(kMaxValue + 1) {
        for (int i = 0; i <= kMaxValue; ++i) pow43[size_t(i)] = float(std::pow(double(i), 4.0 / 3.0));
        for (int q = 0; q < kPowOffset + 64; ++q) pow2q[q] = float(std::pow(2.0, (q - kPowOffset) / 4.0));
        const double c[8] = {-0.6, -0.535, -0.33, -0.185, -0.095, -0.041, -0.0142, -0.0037};
        for (int i = 0; i < 8; ++i) {
            // Dividing both by the same root makes cs^2 + ca^2 = 1, so each butterfly is a
            // rotation and keeps the energy.
            double sq = std::sqrt(1.0 + c[i] * c[i]);
            cs[i] = float(1.0 / sq);
            ca[i] = float(c[i] / sq);
        }
        double win[4][36];
        for (int i = 0; i < 36; ++i) win[0][i] = std::sin(M_PI / 36 * (i + 0.5));
        // Type 1 leads from long to short blocks: a long rise, a flat stretch, a short fall, then
        // zeros. Type 3 below is its mirror image. The slopes have to match those of the
        // neighbouring blocks for the overlap to cancel the aliasing.
        for (int i = 0; i < 18; ++i) win[1][i] = win[0][i];
        for (int i = 18; i < 24; ++i) win[1][i] = 1.0;
        for (int i = 24; i < 30; ++i) win[1][i] = std::sin(M_PI / 12 * (i - 18 + 0.5));
        for (int i = 30; i < 36; ++i) win[1][i] = 0.0;
        for (int i = 0; i < 6; ++i) win[3][i] = 0.0;
        for (int i = 6; i < 12; ++i) win[3][i] = std::sin(M_PI / 12 * (i - 6 + 0.5));
        for (int i = 12; i < 18; ++i) win[3][i] = 1.0;
        for (int i = 18; i < 36; ++i) win[3][i] = win[0][i];
        // Short blocks get their window from imdctShort, so this row is left at zero.
        for (int i = 0; i < 36; ++i) win[2][i] = 0.0;
        for (int bt = 0; bt < 4; ++bt)
            for (int i = 0; i < 36; ++i) window[bt][i] = float(i < 9 ? win[bt][i] : -win[bt][i]);
        auto unit = [](float* to, double angle) {
            to[0] = float(std::cos(angle));
            to[1] = float(std::sin(angle));
        };
        for (int k = 0; k < 9; ++k) unit(preRotation[k], -M_PI * k / 18.0);
        for (int j = 0; j < 5; ++j) unit(dft9Twiddle[j], -2.0 * M_PI * j / 9.0);
        for (int n = 0; n < 9; ++n) unit(postRotation[n], -M_PI * (4 * n + 1) / 72.0);
        // The 12-point sine window is multiplied into the transform matrix, so Imdct12x3 needs no
        // windowing step.
        for (int k = 0; k < 6; ++k)
            for (int i = 0; i < 12; ++i)
                imdctShort[k][i] = float(std::sin(M_PI / 12 * (i + 0.5)) *
                                         std::cos(M_PI / 24 * (2 * i + 1 + 6) * (2 * k + 1)));
    }
};
const Tables& T() {
    static const Tables t;
    return t;
}

struct Complex4 {
    Float4 re, im;
};
// Multiplies by the complex number c + i s, lane by lane.
inline Complex4 Rotate(Complex4 a, float c, float s) { return {a.re * c - a.im * s, a.re * s + a.im * c}; }

// The 3-point DFT in place.
[[gnu::always_inline]] inline void Dft3(Complex4& a, Complex4& b, Complex4& c) {
    constexpr float kHalfRoot3 = 0.866025403784438647f;
    const Float4 sr = b.re + c.re, si = b.im + c.im, dr = b.re - c.re, di = b.im - c.im;
    const Float4 mr = a.re - sr * 0.5f, mi = a.im - si * 0.5f;
    a = {a.re + sr, a.im + si};
    // The difference b - c is multiplied by -i sqrt(3) / 2 here and by the opposite for the third
    // output, which makes this the transform with negative exponent.
    b = {mr + di * kHalfRoot3, mi - dr * kHalfRoot3};
    c = {mr - di * kHalfRoot3, mi + dr * kHalfRoot3};
}

// D[n] = sum_k x[k] cos((2n + 1)(2k + 1) pi / 72), the 18-point DCT-IV, through a 9-point complex
// DFT (3 x 3) of x[2k] + i x[17 - 2k] between two rotations: D[2n] is the real part of output n,
// D[17 - 2n] minus its imaginary part. Rotations keep the rounding as small as the dot products'.
[[gnu::always_inline]] inline void DctIv18(const Float4* x, Float4* D, const Tables& t) {
    Complex4 z[9];
#pragma GCC unroll 9
    // Folds 18 real inputs into 9 complex ones: entry 0 takes x[0] and x[17], entry 1 takes x[2]
    // and x[15].
    for (int k = 0; k < 9; ++k) z[k] = Rotate({x[2 * k], x[17 - 2 * k]}, t.preRotation[k][0], t.preRotation[k][1]);
#pragma GCC unroll 3
    for (int k = 0; k < 3; ++k) Dft3(z[k], z[3 + k], z[6 + k]);
    // Between the two passes, element 3j + k turns by j * k ninths of a circle. Elements with j or
    // k equal to 0 need no turn, which leaves these four.
    z[4] = Rotate(z[4], t.dft9Twiddle[1][0], t.dft9Twiddle[1][1]);
    z[5] = Rotate(z[5], t.dft9Twiddle[2][0], t.dft9Twiddle[2][1]);
    z[7] = Rotate(z[7], t.dft9Twiddle[2][0], t.dft9Twiddle[2][1]);
    z[8] = Rotate(z[8], t.dft9Twiddle[4][0], t.dft9Twiddle[4][1]);
#pragma GCC unroll 3
    for (int n = 0; n < 3; ++n) Dft3(z[3 * n], z[3 * n + 1], z[3 * n + 2]);
#pragma GCC unroll 9
    for (int n = 0; n < 9; ++n) {
        // The two passes leave output n at 3 * (n % 3) + n / 3: output 5 is in z[7] and gives
        // D[10] and D[7].
        const Complex4 e = Rotate(z[3 * (n % 3) + n / 3], t.postRotation[n][0], t.postRotation[n][1]);
        D[2 * n] = e.re;
        D[17 - 2 * n] = -e.im;
    }
}

// The 36 windowed IMDCT outputs of a long block: y[i] = D[i + 9] for i < 9, -D[26 - i] up to 26,
// -D[i - 27] above; the signs live in the window.
[[gnu::always_inline]] inline void Imdct36(const Float4* x, const float* w, Float4* z, const Tables& t) {
    Float4 D[18];
    DctIv18(x, D, t);
#pragma GCC unroll 9
    for (int i = 0; i < 9; ++i) {
        // The 18 distinct values are each used twice. This loop covers the outer quarters, 0 to 8
        // and 27 to 35, and the next one the middle.
        z[i] = D[i + 9] * w[i];
        z[27 + i] = D[i] * w[27 + i];
    }
#pragma GCC unroll 18
    for (int i = 9; i < 27; ++i) z[i] = D[26 - i] * w[i];
}

// The three 12-point IMDCTs of a short block, windowed and overlapped within the 36 outputs.
[[gnu::always_inline]] inline void Imdct12x3(const Float4* x, Float4* z, const Tables& t) {
    // The windows cover outputs 6 to 17, 12 to 23 and 18 to 29, so the first and last six have to
    // stay zero.
    for (int i = 0; i < 36; ++i) z[i] = Float4{};
    for (int w = 0; w < 3; ++w) {
        Float4 y[12] = {};
#pragma GCC unroll 6
        for (int k = 0; k < 6; ++k) {
            // Reorder has interleaved the windows, so line k of window w is at 3k + w.
            const Float4 xk = x[3 * k + w];
            const float* c = t.imdctShort[k];
#pragma GCC unroll 12
            for (int i = 0; i < 12; ++i) y[i] += xk * c[i];
        }
#pragma GCC unroll 12
        for (int i = 0; i < 12; ++i) z[6 + 6 * w + i] += y[i];
    }
}

// Rows run by version family in the order MPEG-1, MPEG-2, MPEG-2.5, with three sampling rates
// each, as in the band tables.
int TableIndex(const MpegHeader& h) {
    int family = h.version == 1 ? 0 : h.version == 0 ? 1 : 2;
    return family * 3 + int(h.samplingIndex % 3);
}

} // namespace

void MpegLayer3Decoder::Reset() {
    std::memset(m_overlap, 0, sizeof m_overlap);
    m_sf[0] = m_sf[1] = Scalefactors();
}

// Reads every field even after a bad one and reports the verdict at the end. False means window
// switching with block type 0, or more big values than 288 pairs, which would run past the 576
// lines.
bool MpegLayer3Decoder::ReadSideInfo(MpegBitReader& r, const MpegHeader& h, SideInfo& si) {
    const int channels = h.Channels();
    const bool lsf = h.Lsf();
    si.mainDataBegin = r.Get(lsf ? 8 : 9);
    // Skips the private bits. With them an MPEG-1 stereo frame adds up to 9 + 3 + 8 + 4 * 59 = 256
    // bits, the 32 bytes of SideInfoBytes().
    r.Skip(lsf ? (channels == 1 ? 1 : 2) : (channels == 1 ? 5 : 3));
    if (!lsf)
        for (int ch = 0; ch < channels; ++ch)
            for (int b = 0; b < 4; ++b) si.scfsi[ch][b] = r.Get(1);
    bool ok = true;
    for (int gr = 0; gr < (lsf ? 1 : 2); ++gr) {
        for (int ch = 0; ch < channels; ++ch) {
            Granule& g = si.gr[gr][ch];
            g = Granule();
            g.part23 = r.Get(12);
            g.bigValues = r.Get(9);
            g.globalGain = r.Get(8);
            g.scalefacCompress = r.Get(lsf ? 9 : 4);
            g.windowSwitching = r.Get(1);
            // Both branches take 22 bits, so the fields behind them stay aligned. With switching
            // there are just two table selectors, and DecodeHuffman leaves the third region empty.
            if (g.windowSwitching) {
                g.blockType = r.Get(2);
                g.mixed = r.Get(1);
                g.tableSelect[0] = r.Get(5);
                g.tableSelect[1] = r.Get(5);
                for (int w = 0; w < 3; ++w) g.subblockGain[w] = r.Get(3);
                if (g.blockType == 0) ok = false;
            } else {
                for (int i = 0; i < 3; ++i) g.tableSelect[i] = r.Get(5);
                g.region0 = r.Get(4);
                g.region1 = r.Get(3);
            }
            if (!lsf) g.preflag = r.Get(1);
            g.scalefacScale = r.Get(1);
            g.count1Table = r.Get(1);
            if (g.bigValues > 288) ok = false;
        }
    }
    return ok;
}

void MpegLayer3Decoder::ReadScalefactorsMpeg1(MpegBitReader& r, const Granule& g, int gr, int ch, const SideInfo& si) {
    Scalefactors& sf = m_sf[ch];
    int slen1 = kSlen[0][g.scalefacCompress & 15], slen2 = kSlen[1][g.scalefacCompress & 15];
    if (g.windowSwitching && g.blockType == 2) {
        int sfb = 0;
        // A mixed block sends eight long bands for the low lines, then short bands from 3 on,
        // where those long bands end.
        if (g.mixed) {
            for (int i = 0; i < 8; ++i) sf.l[i] = uint8_t(r.Get(slen1));
            sfb = 3;
        }
        for (; sfb < 12; ++sfb)
            for (int w = 0; w < 3; ++w) sf.s[sfb][w] = uint8_t(r.Get(sfb < 6 ? slen1 : slen2));
        // The last short band has no scalefactor in the stream. It is cleared because Requantize
        // reads it.
        for (int w = 0; w < 3; ++w) sf.s[12][w] = 0;
        return;
    }
    static const int kBands[5] = {0, 6, 11, 16, 21};
    for (int b = 0; b < 4; ++b) {
        // Nothing is read for a shared group; the values granule 0 left in m_sf stay in force, so
        // m_sf must not be cleared between granules.
        if (gr == 1 && si.scfsi[ch][b]) continue;   // shared with granule 0
        for (int sfb = kBands[b]; sfb < kBands[b + 1]; ++sfb) sf.l[sfb] = uint8_t(r.Get(b < 2 ? slen1 : slen2));
    }
    sf.l[21] = sf.l[22] = 0;
}

// MPEG-2 packs up to four field widths into one 9-bit number as mixed-radix digits, and the
// number's range selects the layout of band counts.
void MpegLayer3Decoder::ReadScalefactorsLsf(MpegBitReader& r, const Granule& g, bool intensityRight, int ch) {
    uint32_t sfc = g.scalefacCompress;
    int slen[4] = {};
    int layout = 0;
    if (!intensityRight) {
        if (sfc < 400) {
            // Example: 100 splits into 6 and 4, which gives widths 1, 1, 1 and 0.
            slen[0] = int(sfc >> 4) / 5; slen[1] = int(sfc >> 4) % 5; slen[2] = int(sfc & 15) >> 2; slen[3] = int(sfc & 3);
            layout = 0;
        } else if (sfc < 500) {
            sfc -= 400;
            slen[0] = int(sfc >> 2) / 5; slen[1] = int(sfc >> 2) % 5; slen[2] = int(sfc & 3);
            layout = 1;
        } else {
            sfc -= 500;
            slen[0] = int(sfc) / 3; slen[1] = int(sfc) % 3;
            layout = 2;
        }
    } else {
        // The right channel under intensity stereo has its own ranges and layouts, chosen by the
        // upper 8 bits. Example: 200 is 20 above 180 and gives widths 1, 1 and 0.
        uint32_t isc = sfc >> 1;
        if (isc < 180) {
            slen[0] = int(isc) / 36; slen[1] = int(isc % 36) / 6; slen[2] = int(isc % 36) % 6;
            layout = 3;
        } else if (isc < 244) {
            isc -= 180;
            slen[0] = int(isc % 64) >> 4; slen[1] = int(isc % 16) >> 2; slen[2] = int(isc % 4);
            layout = 4;
        } else {
            isc -= 244;
            slen[0] = int(isc) / 3; slen[1] = int(isc) % 3;
            layout = 5;
        }
    }
    int kind = g.windowSwitching && g.blockType == 2 ? (g.mixed ? 2 : 1) : 0;
    // Large enough for every layout: 21 values for long blocks, 36 for short ones (12 bands by 3
    // windows) and 33 for mixed ones.
    uint8_t flat[48] = {};
    int n = 0;
    for (int grp = 0; grp < 4; ++grp)
        for (int i = 0; i < kLsfCounts[layout][kind][grp]; ++i) flat[n++] = uint8_t(r.Get(slen[grp]));
    Scalefactors& sf = m_sf[ch];
    // Clears everything first, so bands without a transmitted value count as zero.
    sf = Scalefactors();
    if (kind == 0) {
        for (int i = 0; i < 21; ++i) sf.l[i] = flat[i];
    } else {
        int k = 0, sfb = 0;
        if (kind == 2) {
            for (int i = 0; i < 6; ++i) sf.l[i] = flat[k++];
            sfb = 3;
        }
        for (; sfb < 12; ++sfb)
            for (int w = 0; w < 3; ++w) sf.s[sfb][w] = flat[k++];
    }
}

// Fills m_is and returns how many lines are valid, or kDecoderLostSync. Lines from there on are
// left stale and must not be read.
int MpegLayer3Decoder::DecodeHuffman(MpegBitReader& reader, const Granule& g, size_t endBit, int table) {
    // A local copy keeps the reader's cache in registers; it is handed back on every way out.
    MpegBitReader r = reader;
    struct WriteBack {
        MpegBitReader& to;
        MpegBitReader& from;
        ~WriteBack() { to = from; }
    } writeBack{reader, r};
    int32_t* is = m_is;
    // bigValues counts pairs of lines.
    const int bigEnd = int(g.bigValues) * 2;
    int r1, r2;
    if (g.windowSwitching) {
        r1 = g.blockType == 2 && !g.mixed ? 3 * kSfbShort[table][3] : kSfbLong[table][8];
        r2 = 576;
    } else {
        // The region counts can add up to 15 + 7 + 2 = 24, past the last edge, hence the limit of
        // 22.
        r1 = kSfbLong[table][std::min<uint32_t>(g.region0 + 1, 22)];
        r2 = kSfbLong[table][std::min<uint32_t>(g.region0 + g.region1 + 2, 22)];
    }
    // Keeps the three ends in rising order and inside the big values, so a region may be empty but
    // never runs backwards.
    r1 = std::min(r1, bigEnd);
    r2 = std::min(std::max(r2, r1), bigEnd);
    const int ends[3] = {r1, r2, bigEnd};
    int line = 0;
    for (int region = 0; region < 3; ++region) {
        const int end = ends[region];
        if (line >= end) continue;
        const int ts = int(g.tableSelect[region]);
        // These two table numbers have no code words, so a region that needs them cannot be
        // decoded.
        if (ts == 4 || ts == 14) return kDecoderLostSync;
        if (ts == 0) {
            // Table 0 uses no bits: the whole region is zero.
            for (; line < end; ++line) is[line] = 0;
            continue;
        }
        const MpegHuffman& h = MpegHuffman::Table(ts);
        const int linbits = MpegHuffman::Linbits(ts);
        for (; line < end; line += 2) {
            if (r.Position() > endBit) {   // the granule's bits are used up: the rest is zero
                for (; line < bigEnd; ++line) is[line] = 0;
                return line;
            }
            int x, y;
            h.DecodePair(r, linbits, x, y);
            is[line] = x;
            is[line + 1] = y;
        }
    }
    line = bigEnd;
    const MpegHuffman& q = MpegHuffman::Table(g.count1Table ? 33 : 32);
    // The lines above the big values hold -1, 0 or 1 and come in fours until the granule's bits or
    // the 576 lines run out.
    while (line + 4 <= 576 && r.Position() < endBit) {
        int vals[4];
        q.DecodeQuad(r, vals);
        if (r.Position() > endBit) {   // a quadruple that runs past the granule is dropped
            r.SetPosition(endBit);
            break;
        }
        for (int i = 0; i < 4; ++i) is[line + i] = vals[i];
        line += 4;
    }
    return line;
}

// Scales the integers in m_is to spectral lines in m_xr[ch]. Gains are added up as quarter powers
// of two and looked up once per band and window.
void MpegLayer3Decoder::Requantize(const Granule& g, int ch, int table, bool midSide, int decoded) {
    const Tables& t = T();
    float* xr = m_xr[ch];
    std::memset(xr + decoded, 0, sizeof(float) * size_t(576 - decoded));
    const int32_t* is = m_is;
    const Scalefactors& sf = m_sf[ch];
    // A globalGain of 210 means a gain of 1. With mid/side, two quarter steps less put the factor
    // 1 / sqrt(2) in here, so Decode can form plain sums and differences.
    const int base = int(g.globalGain) - 210 - (midSide ? 2 : 0) + kPowOffset;
    const int mult = g.scalefacScale ? 4 : 2;   // quarter steps per scalefactor unit
    // One gain per band and window; every non-zero line is |v|^(4/3) times it, with v's sign.
    auto band = [&](int from, int to, int q) {
        const float gain = t.pow2q[std::clamp(q, 0, kPowOffset + 63)];
        // Lines from decoded on were already cleared above, and m_is holds old values there.
        to = std::min(to, decoded);
        for (int i = from; i < to; ++i) {
            // The sign goes on as a bit: a branch on it would be mispredicted half the time.
            const int v = is[i];
            const uint32_t sign = uint32_t(v) & 0x80000000u;
            // Example: a value of -8 becomes -16 times the gain, as 8^(4/3) is 16. The table index
            // is capped to stay inside pow43.
            const float m = t.pow43[size_t(std::min(v < 0 ? -v : v, kMaxValue))] * gain;
            xr[i] = std::bit_cast<float>(std::bit_cast<uint32_t>(m) | sign);
        }
    };
    const uint16_t* sl = kSfbLong[table];
    const uint16_t* ss = kSfbShort[table];
    if (!(g.windowSwitching && g.blockType == 2)) {
        for (int sfb = 0; sfb < 22 && sl[sfb] < decoded; ++sfb) {
            band(sl[sfb], sl[sfb + 1], base - mult * (sf.l[sfb] + (g.preflag ? kPretab[sfb] : 0)));
        }
        return;
    }
    int sfb = 0;
    if (g.mixed) {
        int longBands = table < 3 ? 8 : 6;
        for (int b = 0; b < longBands; ++b) {
            band(sl[b], sl[b + 1], base - mult * (sf.l[b] + (g.preflag ? kPretab[b] : 0)));
        }
        sfb = 3;
    }
    for (; sfb < 13; ++sfb) {
        int width = ss[sfb + 1] - ss[sfb];
        int start = 3 * ss[sfb];
        if (start >= decoded) break;
        for (int w = 0; w < 3; ++w) {
            int from = start + w * width;
            // One unit of subblockGain is 8 quarter steps, a factor of 1/4 for that window alone.
            band(from, from + width, base - 8 * int(g.subblockGain[w]) - mult * sf.s[sfb][w]);
        }
    }
}

void MpegLayer3Decoder::Reorder(const Granule& g, int ch, int table) {
    if (!(g.windowSwitching && g.blockType == 2)) return;
    float* xr = m_xr[ch];
    const uint16_t* ss = kSfbShort[table];
    int sfb = g.mixed ? 3 : 0;
    int first = 3 * ss[sfb];
    // Source and target positions overlap, so the lines are read from a copy.
    std::memcpy(m_tmp, xr, sizeof(float) * 576);
    for (; sfb < 13; ++sfb) {
        int start = ss[sfb], width = ss[sfb + 1] - ss[sfb];
        for (int w = 0; w < 3; ++w)
            for (int j = 0; j < width; ++j) {
                int f = start + j;
                // Puts the same frequency of the three windows side by side, as Imdct12x3 expects.
                // Example: f = 7 in window 1 goes to 18 + 3 + 1 = 22, which is in subband 1.
                int dst = 18 * (f / 6) + 3 * (f % 6) + w;
                if (dst >= first && dst < 576) xr[dst] = m_tmp[3 * start + w * width + j];
            }
    }
}

// Transforms one channel's granule into 18 rows of out from time0 on. Subbands below limit go
// through the IMDCT; groups of four that start at or above it just play out their overlap.
void MpegLayer3Decoder::Hybrid(const Granule& g, int ch, int limit, MpegSubbands& out, int outCh, int time0) {
    const Tables& t = T();
    float* xr = m_xr[ch];
    float (*ov)[32] = m_overlap[ch];
    float (*o)[32] = out.s[outCh] + time0;
    const bool shortBlocks = g.windowSwitching && g.blockType == 2;
    // Antialias butterflies between neighbouring long-block subbands, four lines at a time.
    const int aliasBounds = std::min(shortBlocks ? (g.mixed ? 2 : 0) : limit, 32);
    for (int sb = 1; sb < aliasBounds; ++sb) {
        float* p = xr + 18 * sb;
#pragma GCC unroll 2
        for (int h = 0; h < 8; h += 4) {
            const Float4 cs = Load4(t.cs + h), ca = Load4(t.ca + h);
            // The butterflies pair lines mirrored about the boundary, p[h] with p[-1 - h], so the
            // lower four are reversed on loading and again on storing.
            const Float4 down = Load4(p + h), up = Reverse4(Load4(p - 4 - h));
            Store4(p + h, down * cs + up * ca);
            Store4(p - 4 - h, Reverse4(up * cs - down * ca));
        }
    }
    // Four subbands side by side, one in each lane. Subbands at or above the limit hold zeros, so a
    // group that straddles it gives them just their overlap, as the groups above it do.
    const Float4 inversion = {1.0f, -1.0f, 1.0f, -1.0f};   // odd subbands at odd times
    const Int4 longLanes = {-1, -1, 0, 0};                 // the long subbands of a mixed block
    for (int sb0 = 0; sb0 < 32; sb0 += 4) {
        if (sb0 >= limit) {
            for (int i = 0; i < 18; ++i) {
                Float4 v = Load4(ov[i] + sb0);
                Store4(o[i] + sb0, (i & 1) ? v * inversion : v);
                // Once played out, the overlap has to be cleared, or the next granule would add it
                // again.
                Store4(ov[i] + sb0, Float4{});
            }
            continue;
        }
        const float* r0 = xr + 18 * sb0;
        Float4 x[18];
#pragma GCC unroll 4
        for (int q = 0; q < 16; q += 4) {
            x[q] = Load4(r0 + q); x[q + 1] = Load4(r0 + 18 + q);
            x[q + 2] = Load4(r0 + 36 + q); x[q + 3] = Load4(r0 + 54 + q);
            Transpose4(x[q], x[q + 1], x[q + 2], x[q + 3]);
        }
        x[16] = Float4{r0[16], r0[34], r0[52], r0[70]};
        x[17] = Float4{r0[17], r0[35], r0[53], r0[71]};
        Float4 z[36];
        if (!shortBlocks) {
            Imdct36(x, t.window[g.blockType], z, t);
        } else if (g.mixed && sb0 == 0) {
            Float4 zl[36];
            Imdct36(x, t.window[0], zl, t);
            Imdct12x3(x, z, t);
            for (int i = 0; i < 36; ++i) z[i] = Select4(longLanes, zl[i], z[i]);
        } else {
            Imdct12x3(x, z, t);
        }
#pragma GCC unroll 18
        for (int i = 0; i < 18; ++i) {
            // The first 18 outputs complete the previous granule's tail; the last 18 are kept for
            // the next one.
            Float4 v = z[i] + Load4(ov[i] + sb0);
            Store4(o[i] + sb0, (i & 1) ? v * inversion : v);
            Store4(ov[i] + sb0, z[18 + i]);
        }
    }
}

int MpegLayer3Decoder::Decode(MpegFrameReader& reader, int shift, MpegSubbands& out) {
    const MpegHeader& h = reader.Header();
    MpegBitReader side = reader.Body();
    SideInfo si;
    bool sane = ReadSideInfo(side, h, si);
    const int channels = h.Channels();
    const int granules = h.Lsf() ? 1 : 2;
    uint32_t totalBits = 0;
    for (int gr = 0; gr < granules; ++gr)
        for (int ch = 0; ch < channels; ++ch) totalBits += si.gr[gr][ch].part23;
    // Called before the sanity test on purpose of order: the ring's fill count has to take in this
    // frame's bytes even if the frame is rejected, as later frames may point back to them.
    bool available = reader.TakeMainData(si.mainDataBegin, totalBits);
    if (!sane) return kDecoderLostSync;
    const int maxSubbands = 32 >> shift;
    if (!available) {
        // The data this frame points back to is gone: silence, and no stale overlap afterwards.
        std::memset(out.s, 0, sizeof out.s);
        std::memset(m_overlap, 0, sizeof m_overlap);
        return 18 * granules;
    }
    const int table = TableIndex(h);
    const bool midSide = h.mode == 1 && (h.modeExtension & 2);
    const bool intensity = h.mode == 1 && (h.modeExtension & 1);
    MpegBitReader r = reader.Main();
    // Each channel starts where the part23 lengths before it add up to, whatever the Huffman
    // decoder really consumed, so a damaged channel does not shift the next one.
    size_t granuleStart = 0;
    for (int gr = 0; gr < granules; ++gr) {
        int empty[2] = {0, 0};
        for (int ch = 0; ch < channels; ++ch) {
            const Granule& g = si.gr[gr][ch];
            r.SetPosition(granuleStart);
            size_t endBit = granuleStart + g.part23;
            if (h.Lsf())
                ReadScalefactorsLsf(r, g, intensity && ch == 1, ch);
            else
                ReadScalefactorsMpeg1(r, g, gr, ch, si);
            int decoded = DecodeHuffman(r, g, endBit, table);
            if (decoded < 0) return decoded;
            Requantize(g, ch, table, midSide, decoded);
            bool shortBlocks = g.windowSwitching && g.blockType == 2;
            // Whole subbands without data at the top: 400 decoded lines leave 176 / 18 = 9. Short
            // blocks count none, because Reorder can move lines up beyond decoded.
            empty[ch] = shortBlocks ? 0 : (576 - decoded) / 18;
            granuleStart = endBit;
        }
        // Needs the spectra of both channels, so the transforms wait for a second loop. Afterwards
        // either channel may be non-zero wherever one was, hence the smaller empty count for both.
        if (midSide && channels == 2) {
            float* l = m_xr[0];
            float* rr = m_xr[1];
            for (int i = 0; i < 576; ++i) {
                float m = l[i], s = rr[i];
                l[i] = m + s;
                rr[i] = m - s;
            }
            empty[0] = empty[1] = std::min(empty[0], empty[1]);
        }
        for (int ch = 0; ch < channels; ++ch) {
            const Granule& g = si.gr[gr][ch];
            Reorder(g, ch, table);
            // One subband more than holds data, since antialiasing spreads lines across the
            // boundary: 9 empty ones give 32 - 9 + 1 = 24.
            int limit = 32 - empty[ch] + (empty[ch] ? 1 : 0);
            limit = std::min(limit, maxSubbands);
            Hybrid(g, ch, limit, out, ch, 18 * gr);
        }
    }
    // Rows written for each channel: 18 for MPEG-2 and 2.5, 36 for MPEG-1.
    return 18 * granules;
}
