#include "mpeg/MpegLayer12Decoder.h"

#include <cmath>
#include <cstring>

#include "mpeg/DecoderModule.h"

namespace {

struct Tables {
    float scalefactor[64];   // 2^(1 - i/3)
    Tables() {
        // Three steps halve the value: entry 0 is 2.0, entry 3 is 1.0, entry 6 is 0.5.
        for (int i = 0; i < 64; ++i) scalefactor[i] = float(std::pow(2.0, 1.0 - i / 3.0));
    }
};
const Tables& T() {
    static const Tables t;
    return t;
}

// Requantised value of code c of a quantiser with n levels: (2c - (n - 1)) / n, with the 1 / n
// and the scalefactor taken together as one step.
inline float Dequantize(uint32_t c, uint32_t levels, float step) {
    // The signed subtraction centres the codes on zero: with 3 levels, codes 0, 1 and 2 give -2, 0
    // and 2 times step.
    return float(int32_t(2 * c) - int32_t(levels - 1)) * step;
}

// A grouped code holds three samples as digits of base `levels`; constant divisors become
// multiplications.
template <uint32_t Levels> inline void Ungroup(uint32_t code, uint32_t* codes) {
    // Lowest digit first: code 14 with 3 levels gives 2, 1, 1. The last digit is not reduced, so a
    // code that is too large shows up as codes[2] >= Levels, which DecodeLayer2 tests.
    codes[0] = code % Levels;
    code /= Levels;
    codes[1] = code % Levels;
    codes[2] = code / Levels;
}

// Layer II quantisation classes: levels, grouped (three samples in one code), bits per code.
struct QuantClass {
    uint32_t levels;
    bool grouped;
    int bits;
};
// For a grouped class the bits cover all three samples: 27 combinations fit in 5 bits, 125 in 7
// and 729 in 10. Otherwise they are per sample.
const QuantClass kClasses[17] = {{3, true, 5},       {5, true, 7},       {7, false, 3},      {9, true, 10},
                                 {15, false, 4},     {31, false, 5},     {63, false, 6},     {127, false, 7},
                                 {255, false, 8},    {511, false, 9},    {1023, false, 10},  {2047, false, 11},
                                 {4095, false, 12},  {8191, false, 13},  {16383, false, 14}, {32767, false, 15},
                                 {65535, false, 16}};
// Allocation rows: the allocation field's width and the class of each non-zero allocation.
struct AllocRow {
    int bits;
    int8_t classes[15];
};
// Entries are indices into kClasses. A field of n bits needs 2^n - 1 of them, as allocation 0
// means no samples and has no entry.
const AllocRow kRowA = {4, {0, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}};
const AllocRow kRowB = {4, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16}};
const AllocRow kRowC = {3, {0, 1, 2, 3, 4, 5, 16}};
const AllocRow kRowD = {2, {0, 1, 16}};
const AllocRow kRowE = {4, {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}};
const AllocRow kRowF = {3, {0, 1, 3, 4, 5, 6, 7}};
const AllocRow kRowG = {2, {0, 1, 3}};
const AllocRow kRowH = {4, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}};

struct AllocTable {
    int limit;
    const AllocRow* rows[32];
};
// The run lengths have to add up to limit, because the decoder dereferences rows[0] to rows[limit
// - 1]; later rows stay null.
AllocTable MakeTable(int limit, std::initializer_list<std::pair<int, const AllocRow*>> runs) {
    AllocTable t{limit, {}};
    int sb = 0;
    for (auto [count, row] : runs)
        for (int i = 0; i < count; ++i) t.rows[sb++] = row;
    return t;
}
const AllocTable& SelectTable(const MpegHeader& h) {
    static const AllocTable a = MakeTable(27, {{3, &kRowA}, {8, &kRowB}, {12, &kRowC}, {4, &kRowD}});
    static const AllocTable b = MakeTable(30, {{3, &kRowA}, {8, &kRowB}, {12, &kRowC}, {7, &kRowD}});
    static const AllocTable c = MakeTable(8, {{2, &kRowE}, {6, &kRowF}});
    static const AllocTable d = MakeTable(12, {{2, &kRowE}, {10, &kRowF}});
    static const AllocTable lsf = MakeTable(30, {{4, &kRowH}, {7, &kRowF}, {19, &kRowG}});
    if (h.Lsf()) return lsf;
    // The choice goes by the rate per channel: 128 kbit/s stereo at 44100 Hz is 64 each and takes
    // table a, 192 is 96 each and takes table b.
    uint32_t perChannel = h.Kbps() / uint32_t(h.Channels());
    uint32_t rate = h.SampleRate();
    if (perChannel <= 48) return rate == 32000 ? d : c;
    if (perChannel <= 80 || rate == 48000) return a;
    return b;
}

} // namespace

int MpegLayer12Decoder::DecodeLayer1(const MpegFrameReader& reader, int shift, MpegSubbands& out) {
    const MpegHeader& h = reader.Header();
    MpegBitReader r = reader.Body();
    const int channels = h.Channels();
    // From this subband on, joint stereo sends one set of samples for both channels. Extensions 0
    // to 3 give 4, 8, 12 and 16.
    const int bound = h.mode == 1 ? int(4 * h.modeExtension + 4) : 32;
    uint32_t alloc[2][32] = {}, scf[2][32] = {};
    for (int sb = 0; sb < 32; ++sb) {
        if (sb < bound) {
            for (int ch = 0; ch < channels; ++ch) alloc[ch][sb] = r.Get(4);
        } else {
            // A single channel never gets here, as its bound is 32, so alloc[1] stays zero for it.
            alloc[0][sb] = alloc[1][sb] = r.Get(4);
        }
        if (alloc[0][sb] == 15 || alloc[1][sb] == 15) return kDecoderLostSync;
    }
    for (int sb = 0; sb < 32; ++sb)
        for (int ch = 0; ch < channels; ++ch)
            if (alloc[ch][sb]) {
                // Scalefactors stay separate for each channel even above the bound; only
                // allocation and codes are shared.
                scf[ch][sb] = r.Get(6);
                if (scf[ch][sb] == 63) return kDecoderLostSync;
            }
    const float* sf = T().scalefactor;
    const int active = 32 >> shift;
    std::memset(out.s, 0, sizeof out.s);
    for (int t = 0; t < 12; ++t) {
        for (int sb = 0; sb < 32; ++sb) {
            uint32_t shared = 0;
            for (int ch = 0; ch < channels; ++ch) {
                uint32_t a = alloc[ch][sb];
                if (!a) continue;
                // Allocation a means a + 1 bits and 2^(a + 1) - 1 levels: 1 stands for 2 bits and
                // 3 levels.
                int bits = int(a) + 1;
                // Above the bound the right channel reuses the code just read for the left. Their
                // allocations are equal there, so either both are skipped or both have a code.
                uint32_t code = (sb < bound || ch == 0) ? r.Get(bits) : shared;
                shared = code;
                const uint32_t levels = (1u << bits) - 1;
                if (sb < active) out.s[ch][t][sb] = Dequantize(code, levels, sf[scf[ch][sb]] / float(levels));
            }
        }
    }
    return 12;
}

int MpegLayer12Decoder::DecodeLayer2(const MpegFrameReader& reader, int shift, MpegSubbands& out) {
    const MpegHeader& h = reader.Header();
    MpegBitReader r = reader.Body();
    const AllocTable& table = SelectTable(h);
    const int limit = table.limit;
    const int channels = h.Channels();
    const int bound = h.mode == 1 ? int(4 * h.modeExtension + 4) : limit;
    // A low-rate table can end below the joint stereo bound, for example limit 8 with bound 16;
    // such a frame is refused.
    if (bound > limit) return kDecoderLostSync;
    int cls[2][32];
    for (int sb = 0; sb < limit; ++sb) {
        const AllocRow& row = *table.rows[sb];
        for (int ch = 0; ch < channels; ++ch) {
            if (sb >= bound && ch == 1) {
                cls[1][sb] = cls[0][sb];
                continue;
            }
            uint32_t a = r.Get(row.bits);
            // -1 marks a subband without samples, which then has neither scfsi nor scalefactors in
            // the stream.
            cls[ch][sb] = a ? row.classes[a - 1] : -1;
        }
    }
    uint32_t scfsi[2][32] = {};
    // All selectors come before the first scalefactor in the stream, so they need a pass of their
    // own.
    for (int sb = 0; sb < limit; ++sb)
        for (int ch = 0; ch < channels; ++ch)
            if (cls[ch][sb] >= 0) scfsi[ch][sb] = r.Get(2);
    uint32_t scf[2][32][3] = {};
    for (int sb = 0; sb < limit; ++sb)
        for (int ch = 0; ch < channels; ++ch) {
            if (cls[ch][sb] < 0) continue;
            uint32_t* s = scf[ch][sb];
            // The selector tells which of the three parts of the frame share a scalefactor; a
            // shared one is sent once.
            switch (scfsi[ch][sb]) {
            case 0: s[0] = r.Get(6); s[1] = r.Get(6); s[2] = r.Get(6); break;
            case 1: s[0] = s[1] = r.Get(6); s[2] = r.Get(6); break;
            case 2: s[0] = s[1] = s[2] = r.Get(6); break;
            default: s[0] = r.Get(6); s[1] = s[2] = r.Get(6); break;
            }
        }
    const float* sf = T().scalefactor;
    const int active = std::min(limit, 32 >> shift);
    // Filled just for allocated subbands below active. The sample loop reads no other entries,
    // since it walks the coded list and skips the rest.
    float step[2][32][3];
    for (int sb = 0; sb < active; ++sb)
        for (int ch = 0; ch < channels; ++ch)
            if (cls[ch][sb] >= 0)
                for (int part = 0; part < 3; ++part)
                    step[ch][sb][part] = sf[scf[ch][sb][part]] / float(kClasses[cls[ch][sb]].levels);
    // The allocated subbands in bitstream order; a shared one (joint stereo above the bound) reuses
    // the codes just read for the left channel.
    struct Coded {
        int ch, sb;
        const QuantClass* q;
        bool shared;
    };
    Coded coded[64];
    int count = 0;
    for (int sb = 0; sb < limit; ++sb)
        for (int ch = 0; ch < channels; ++ch)
            if (cls[ch][sb] >= 0) coded[count++] = {ch, sb, &kClasses[cls[ch][sb]], sb >= bound && ch == 1};
    std::memset(out.s, 0, sizeof out.s);
    for (int gr = 0; gr < 12; ++gr) {
        uint32_t codes[3] = {};
        for (int i = 0; i < count; ++i) {
            const Coded& c = coded[i];
            const QuantClass& q = *c.q;
            if (!c.shared) {
                if (q.grouped) {
                    const uint32_t code = r.Get(q.bits);
                    switch (q.levels) {
                    case 3: Ungroup<3>(code, codes); break;
                    case 5: Ungroup<5>(code, codes); break;
                    default: Ungroup<9>(code, codes); break;
                    }
                    if (codes[2] >= q.levels) return kDecoderLostSync;   // beyond the quantiser
                } else if (q.bits <= 10) {   // all three codes in one read
                    // At 10 bits or fewer the three codes take at most 30 bits, so they fit one
                    // 32-bit value, first code on top.
                    const uint32_t all = r.Get(3 * q.bits), mask = (1u << q.bits) - 1;
                    codes[0] = all >> (2 * q.bits);
                    codes[1] = (all >> q.bits) & mask;
                    codes[2] = all & mask;
                } else {
                    for (uint32_t& v : codes) v = r.Get(q.bits);
                }
            }
            // Tested after the codes are read, so a dropped subband still moves the reader on.
            if (c.sb >= active) continue;
            // Each scalefactor part covers 4 of the 12 groups, that is 12 sample times.
            const float scale = step[c.ch][c.sb][gr / 4];
            float (*o)[32] = out.s[c.ch] + 3 * gr;
            for (int j = 0; j < 3; ++j) o[j][c.sb] = Dequantize(codes[j], q.levels, scale);
        }
    }
    return 36;
}
