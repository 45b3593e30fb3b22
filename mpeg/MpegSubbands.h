#pragma once
// Subband samples of one frame, per channel and sample time, as the layer decoders hand them to
// the synthesis: at most 36 sample times of 32 subbands.
#include <cstdint>

struct MpegSubbands {
    alignas(32) float s[2][36][32];
};
