#pragma once
// The MPEG audio codec module: layers I, II and III of MPEG-1, MPEG-2 and MPEG-2.5, the ID3v2 tag
// skip, the Xing / "Lame" / VBRI headers and their seek table, and the stream's status.
#include <array>
#include <cstdint>
#include <memory>

#include "mpeg/DecoderModule.h"
#include "mpeg/MpegFrameReader.h"
#include "mpeg/MpegLayer3Decoder.h"
#include "mpeg/MpegSubbands.h"
#include "mpeg/MpegSynthesis.h"

int32_t GetMpegCodecModule(DecoderModule* out);

// What the first bytes of a stream say: found a frame, and the values taken from it.
struct MpegStreamInfo {
    bool found = false;
    uint32_t level = 0, layer = 0, bitrate = 0, sampleRate = 0, mode = 0;
    uint32_t duration = 0;          // ms
    bool vbr = false;
    bool hasSeekTable = false;
    std::array<uint8_t, 100> seekTable{};
};

class MpegCodec : public DecoderModuleInstance {
public:
    explicit MpegCodec(AudioDecoder* decoder);

    // The examination of the first block after the ID3v2 tag.
    static MpegStreamInfo Examine(const uint8_t* bytes, size_t length, uint32_t streamSize);
    // Equalizer byte to gain and back.
    static float GainOf(int8_t c);
    static int8_t ByteOf(float gain);

    int32_t Decode(DecoderFrame* frame, DecoderStatus* status);
    int32_t ScanInput(DecoderStatus* status);
    float OffsetToRatio(uint32_t offset) const;
    float RatioToOffsetRatio(float ratio) const;
    void InputOpened();
    void ResetFrameState();
    void SeekDone(uint32_t offset);
    void SetOptions(const DecoderCodecOptions& options, int32_t flags);
    void GetOptions(DecoderCodecOptions* options, int32_t flags) const;

private:
    int DecodeFrameInto(DecoderFrame* frame);
    void FollowStream(const MpegHeader& h, DecoderStatus* status);

    AudioDecoder* m_decoder;
    int32_t m_channelMode = 0, m_quality = 0;
    MpegSynthesis m_left;
    MpegSynthesis m_right;
    MpegFrameReader m_reader;
    MpegLayer3Decoder m_layer3;
    MpegSubbands m_subbands;
    bool m_vbr = false;
    uint32_t m_level = 0, m_layer = 0, m_bitrate = 0, m_sampleRate = 0, m_mode = 0;
    uint32_t m_average = 0;               // kbit/s x 1024, running
    std::unique_ptr<std::array<uint8_t, 100>> m_seekTable;
    uint32_t m_streamSize = 0;
    uint32_t m_dataStart = 0;
    uint64_t m_samplesDecoded = 0;
    uint32_t m_startOffset = 0;
};
