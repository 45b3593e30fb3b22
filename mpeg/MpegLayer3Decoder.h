#pragma once
// Layer III: side information, scalefactors, Huffman data, requantisation, stereo, reordering,
// antialias, IMDCT with overlap-add; produces 18 subband sample times per granule and channel.
#include <array>
#include <cstdint>

#include "mpeg/MpegFrameReader.h"
#include "mpeg/MpegSubbands.h"

class MpegLayer3Decoder {
public:
    MpegLayer3Decoder() { Reset(); }
    void Reset();                                  // clears the IMDCT overlap of both channels
    // Decodes the frame that the reader holds into out (granule g's times at 18 g). Answers the
    // number of sample times, or -700 for a corrupt frame.
    int Decode(MpegFrameReader& reader, int shift, MpegSubbands& out);

    struct Granule {
        uint32_t part23 = 0, bigValues = 0, globalGain = 0, scalefacCompress = 0;
        uint32_t windowSwitching = 0, blockType = 0, mixed = 0;
        uint32_t tableSelect[3] = {}, subblockGain[3] = {};
        uint32_t region0 = 0, region1 = 0, preflag = 0, scalefacScale = 0, count1Table = 0;
    };
    struct SideInfo {
        uint32_t mainDataBegin = 0;
        uint32_t scfsi[2][4] = {};
        Granule gr[2][2];
    };
    // Reads the side information; false when it describes an impossible frame.
    static bool ReadSideInfo(MpegBitReader& r, const MpegHeader& h, SideInfo& si);

private:
    struct Scalefactors {
        uint8_t l[23] = {};
        uint8_t s[13][3] = {};
    };
    void ReadScalefactorsMpeg1(MpegBitReader& r, const Granule& g, int gr, int ch, const SideInfo& si);
    void ReadScalefactorsLsf(MpegBitReader& r, const Granule& g, bool intensityRight, int ch);
    int DecodeHuffman(MpegBitReader& r, const Granule& g, size_t endBit, int table);
    void Requantize(const Granule& g, int ch, int table, bool midSide, int decoded);
    void Reorder(const Granule& g, int ch, int table);
    void Hybrid(const Granule& g, int ch, int limit, MpegSubbands& out, int ch0, int time0);

    alignas(32) float m_xr[2][576];
    alignas(32) float m_tmp[576];
    int32_t m_is[576];
    alignas(32) float m_overlap[2][18][32];       // [channel][time][subband]
    Scalefactors m_sf[2];
};
