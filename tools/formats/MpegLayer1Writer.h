#pragma once
// Writes MPEG audio layer I streams with random but valid bit allocations, scalefactors and
// samples (Debian has no layer I encoder), for decoder tests against a reference decoder.
#include <cstdint>
#include <vector>

struct MpegLayer1Stream {
    bool mpeg2 = false;             // MPEG-2 lower sampling rates
    uint32_t samplingIndex = 0;     // 0..2 (44.1 / 48 / 32 kHz, or 22.05 / 24 / 16 kHz)
    uint32_t bitrateIndex = 12;     // 1..14
    uint32_t mode = 0;              // 0 stereo, 1 joint stereo, 2 dual channel, 3 single channel
    uint32_t modeExtension = 0;     // joint stereo bound = 4 x this + 4
    bool crc = false;
    int frames = 20;
    uint32_t seed = 1;
};

std::vector<uint8_t> WriteMpegLayer1(const MpegLayer1Stream& stream);
