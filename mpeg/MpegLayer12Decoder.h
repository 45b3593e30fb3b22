#pragma once
// Layers I and II: bit allocation, scalefactors and requantised subband samples.
#include "mpeg/MpegFrameReader.h"
#include "mpeg/MpegSubbands.h"

class MpegLayer12Decoder {
public:
    // Decode the frame body into out; answer the number of sample times (12 or 36) or -700.
    static int DecodeLayer1(const MpegFrameReader& reader, int shift, MpegSubbands& out);
    static int DecodeLayer2(const MpegFrameReader& reader, int shift, MpegSubbands& out);
};
