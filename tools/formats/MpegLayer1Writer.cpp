/*
 * Fills each frame within a bit budget: allocations are drawn first, then header, allocations,
 * scalefactors and samples are put as bits and padded to the frame length. The checksum is
 * gathered along the way and patched in at the end. One seeded generator makes all the choices, so
 * adding or moving a random call changes everything drawn after it.
 */
#include "tools/formats/MpegLayer1Writer.h"

#include <random>

#include "tools/formats/MpegBitWriter.h"

namespace {

// CRC-16 (polynomial 0x8005, start 0xFFFF) over the given bits, most significant first.
struct Crc16 {
    uint16_t value = 0xFFFF;
    void Put(uint32_t v, int bits) {
        for (int i = bits - 1; i >= 0; --i) {
            bool top = (value & 0x8000) != 0;
            bool bit = ((v >> i) & 1) != 0;
            value = uint16_t(value << 1);
            // The polynomial is folded in when the bit shifted out differs from the incoming one.
            if (top != bit) value ^= 0x8005;
        }
    }
};

const uint32_t kKbps[2][15] = {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
                               {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256}};
const uint32_t kRates[2][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}};

} // namespace

std::vector<uint8_t> WriteMpegLayer1(const MpegLayer1Stream& s) {
    std::mt19937 rng(s.seed);
    auto random = [&](uint32_t lo, uint32_t hi) { return std::uniform_int_distribution<uint32_t>(lo, hi)(rng); };
    const int v = s.mpeg2 ? 1 : 0;
    const uint32_t frameBytes = 12000 * kKbps[v][s.bitrateIndex] / kRates[v][s.samplingIndex] * 4;
    const int channels = s.mode == 3 ? 1 : 2;
    // From this subband up, both channels share one allocation and one set of samples; extension 1
    // gives 8. With 32 nothing is shared.
    const int bound = s.mode == 1 ? int(4 * s.modeExtension + 4) : 32;
    std::vector<uint8_t> out;
    for (int f = 0; f < s.frames; ++f) {
        // The version bit is set for MPEG-1, and the protection bit is set when there is no
        // checksum.
        uint32_t header = 0xFFF00000u | (s.mpeg2 ? 0 : 1u << 19) | (3u << 17) | (s.crc ? 0 : 1u << 16) |
                          (s.bitrateIndex << 12) | (s.samplingIndex << 10) | (s.mode << 6) |
                          (s.modeExtension << 4);
        // Pick allocations while the frame has room for their scalefactors and samples.
        int budget = int(frameBytes * 8) - 32 - (s.crc ? 16 : 0);
        uint32_t alloc[2][32] = {};
        // The 4-bit allocation fields are present even when zero, so they come off first: a
        // 416-byte stereo frame without a checksum keeps 3040 of its 3328 bits.
        for (int sb = 0; sb < 32; ++sb) budget -= sb < bound ? 4 * channels : 4;
        for (int sb = 0; sb < 32 && budget > 0; ++sb) {
            for (int ch = 0; ch < (sb < bound ? channels : 1); ++ch) {
                uint32_t a = random(0, 3) == 0 ? 0 : random(1, sb < 8 ? 14 : 6);
                // Twelve samples of a + 1 bits and a 6-bit scalefactor: a = 3 costs 54 bits. A
                // shared subband pays for its samples once but for a scalefactor per channel.
                int cost = 12 * int(a + 1) + 6 * (sb < bound ? 1 : channels);
                if (cost > budget) a = 0;
                if (a) budget -= cost;
                alloc[ch][sb] = a;
                // The scalefactor loop looks at both channels, so the second needs the shared
                // value as well.
                if (sb >= bound) alloc[1][sb] = a;
            }
        }
        MpegBitWriter w;
        Crc16 crc;
        w.Put(header, 32);
        // The checksum covers the last two header bytes and the allocations, but not the
        // scalefactors or samples.
        crc.Put(header & 0xFFFF, 16);
        if (s.crc) w.Put(0, 16);   // filled in below
        for (int sb = 0; sb < 32; ++sb)
            for (int ch = 0; ch < (sb < bound ? channels : 1); ++ch) {
                w.Put(alloc[ch][sb], 4);
                crc.Put(alloc[ch][sb], 4);
            }
        for (int sb = 0; sb < 32; ++sb)
            for (int ch = 0; ch < channels; ++ch)
                if (alloc[ch][sb]) w.Put(random(12, 62), 6);
        for (int t = 0; t < 12; ++t)
            for (int sb = 0; sb < 32; ++sb)
                for (int ch = 0; ch < (sb < bound ? channels : 1); ++ch)
                    if (uint32_t a = alloc[ch][sb]) {
                        int bits = int(a) + 1;
                        w.Put(random(0, (1u << bits) - 2), bits);   // all ones is not a code
                    }
        w.PadTo(frameBytes);
        std::vector<uint8_t>& bytes = w.Bytes();
        if (s.crc) {
            // The checksum follows the 4 header bytes, high byte first.
            bytes[4] = uint8_t(crc.value >> 8);
            bytes[5] = uint8_t(crc.value);
        }
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}
