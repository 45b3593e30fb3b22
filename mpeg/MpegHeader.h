#pragma once
// One unpacked MPEG audio frame header and what follows from it: rates, lengths, sizes.
#include <cstdint>

struct MpegHeader {
    uint32_t version = 0;        // 1 MPEG-1, 0 MPEG-2, 2 MPEG-2.5, 3 reserved
    uint32_t layerField = 0;     // 3 layer I, 2 layer II, 1 layer III, 0 reserved
    uint32_t protection = 0;     // 0: a 16-bit CRC follows the header
    uint32_t bitrateIndex = 0;
    uint32_t samplingIndex = 0;
    uint32_t padding = 0;
    uint32_t privateBit = 0;
    uint32_t mode = 0;           // 0 stereo, 1 joint stereo, 2 dual channel, 3 single channel
    uint32_t modeExtension = 0;
    uint32_t copyright = 0;
    uint32_t original = 0;
    uint32_t emphasis = 0;

    static MpegHeader Unpack(uint32_t word);
    static bool HasSync(uint32_t word) { return (word & 0xFFE00000u) == 0xFFE00000u; }
    bool Valid() const;          // the header tests; free format and reserved fields fail

    int Layer() const { return 4 - int(layerField); }           // 1, 2 or 3
    int Level() const { return version == 1 ? 1 : version == 0 ? 2 : 0; }
    bool Lsf() const { return version != 1; }                   // MPEG-2 or 2.5
    int Channels() const { return mode == 3 ? 1 : 2; }
    uint32_t Kbps() const;
    uint32_t SampleRate() const;
    uint32_t FrameBytes() const;                               // with the header
    uint32_t SideInfoBytes() const;                            // layer III
    uint32_t SamplesPerFrame() const;
};
