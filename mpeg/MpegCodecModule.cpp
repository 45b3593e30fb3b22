/*
 * Decodes MPEG audio frames to 16-bit samples and keeps the caller's stream status up to date. The
 * free functions forward the module's calls to an MpegCodec. ScanInput reads the first bytes to
 * find where the audio starts and what it looks like; Decode then reads a frame, turns it into
 * subband values in m_subbands and runs those through the synthesis filters m_left and m_right.
 * InputOpened must come before ScanInput, because it clears the data start and the values that
 * later frames are compared with. A seek must be followed by SeekDone, so that decoding state and
 * sample counts start afresh.
 */
#include "mpeg/MpegCodecModule.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "mpeg/AudioDecoder.h"
#include "mpeg/MpegLayer12Decoder.h"

namespace {

uint32_t BigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

MpegCodec* Self(DecoderModuleInstance* instance) { return static_cast<MpegCodec*>(instance); }

int32_t Probe(const char*) { return kDecoderOk; }

int32_t Query(DecoderQueryInfo* info, int32_t flags) {
    if (!info) return kDecoderInvalidParameters;
    if (flags & kQueryModuleInfo) {
        CopyQueryText(info->name, "MPEG Audio Codec");
        CopyQueryText(info->description, "Version 1.2");
    }
    if (flags & kQueryDeviceCount) info->index = 1;
    if ((flags & kQueryDeviceInfo) && !(flags & kQueryModuleInfo)) {
        if (info->index != 0) return kDecoderInvalidParameters;
        CopyQueryText(info->name, "MP1, MP2, MP3");
        CopyQueryText(info->description, "MPEG 1 or 2 audio");
    }
    // Room for one full-rate frame: 1152 samples * 2 channels * 2 bytes.
    if (flags & kQueryBufferBytes) info->index = 4608;
    if (flags & kQueryCapabilities) info->flags = 3;
    return kDecoderOk;
}

int32_t Create(DecoderModuleInstance** out, const char*, const char*, DecoderModuleNode*, AudioDecoder* decoder) {
    if (!out) return kDecoderInvalidParameters;
    *out = new MpegCodec(decoder);
    return kDecoderOk;
}

void Destroy(DecoderModuleInstance* instance) { delete instance; }

int32_t Decode(DecoderModuleInstance* i, DecoderFrame* frame, DecoderStatus* status) {
    return Self(i)->Decode(frame, status);
}
int32_t Scan(DecoderModuleInstance* i, DecoderStatus* status) { return Self(i)->ScanInput(status); }
float OffsetToRatio(DecoderModuleInstance* i, uint32_t offset) { return Self(i)->OffsetToRatio(offset); }
float RatioToOffset(DecoderModuleInstance* i, float ratio) { return Self(i)->RatioToOffsetRatio(ratio); }
int32_t InputOpened(DecoderModuleInstance* i, const char*, const char*) {
    Self(i)->InputOpened();
    return kDecoderOk;
}
int32_t SeekDone(DecoderModuleInstance* i, uint32_t offset) {
    Self(i)->SeekDone(offset);
    return kDecoderOk;
}
int32_t Reset(DecoderModuleInstance* i) {
    Self(i)->ResetFrameState();
    return kDecoderOk;
}
int32_t SetOptions(DecoderModuleInstance* i, const DecoderCodecOptions* options, int32_t flags) {
    if (!options) return kDecoderInvalidParameters;
    Self(i)->SetOptions(*options, flags);
    return kDecoderOk;
}
int32_t GetOptions(DecoderModuleInstance* i, DecoderCodecOptions* options, int32_t flags) {
    if (!options) return kDecoderInvalidParameters;
    Self(i)->GetOptions(options, flags);
    return kDecoderOk;
}

} // namespace

int32_t GetMpegCodecModule(DecoderModule* out) {
    if (!out) return kDecoderInvalidParameters;
    *out = DecoderModule();
    out->version = kDecoderModuleVersion;
    DecoderCodecEntries& c = out->codec;
    c.probe = Probe;
    c.query = Query;
    c.create = Create;
    c.destroy = Destroy;
    c.decode = ::Decode;
    c.scanInput = Scan;
    c.offsetToRatio = ::OffsetToRatio;
    c.ratioToOffsetRatio = RatioToOffset;
    c.inputOpened = ::InputOpened;
    c.inputClosed = nullptr;
    c.seekDone = ::SeekDone;
    c.reset = ::Reset;
    c.setOptions = ::SetOptions;
    c.getOptions = ::GetOptions;
    return kDecoderOk;
}

MpegCodec::MpegCodec(AudioDecoder* decoder) : m_decoder(decoder), m_reader(decoder) {
    ResetFrameState();
}

// Maps a signed byte to a gain around 1, with negative bytes as reciprocals of the positive ones:
// 0 gives 1, 32 gives 2, -32 gives 1 / 2 = 0.5, and -128 gives 1 / 5 = 0.2.
float MpegCodec::GainOf(int8_t c) {
    return c >= 0 ? 1.0f + float(c) / 32.0f : 1.0f / (1.0f - float(c) / 32.0f);
}

// The inverse of GainOf: 2.0 gives 32 and 0.5 gives (1 - 2) * 32 = -32. The value is cut toward
// zero and clamped before the cast, because converting an out-of-range float to int8_t is
// undefined.
int8_t MpegCodec::ByteOf(float g) {
    float c = g >= 1.0f ? (g - 1.0f) * 32.0f : (1.0f - 1.0f / g) * 32.0f;
    return int8_t(std::clamp(std::trunc(c), -128.0f, 127.0f));
}

// Clears what depends on earlier frames and leaves the scanned stream values alone, so it serves
// both a new input and a seek.
void MpegCodec::ResetFrameState() {
    m_left.Reset();
    m_right.Reset();
    m_layer3.Reset();
    m_reader.Reset();
    std::memset(m_subbands.s, 0, sizeof m_subbands.s);
    m_samplesDecoded = 0;
    m_startOffset = 0;
}

void MpegCodec::InputOpened() {
    m_vbr = false;
    m_level = m_layer = m_bitrate = m_sampleRate = m_mode = 0;
    m_average = 0;
    m_streamSize = m_decoder->input.size;
    m_dataStart = 0;
    ResetFrameState();
}

void MpegCodec::SeekDone(uint32_t offset) {
    ResetFrameState();
    // Set after the reset, which zeroes it; FollowStream measures bytes per millisecond from this
    // offset.
    m_startOffset = offset;
}

void MpegCodec::SetOptions(const DecoderCodecOptions& o, int32_t flags) {
    if (flags & kOptionChannels) m_channelMode = o.channelMode;
    if (flags & kOptionQuality) m_quality = o.quality;
    if (flags & kOptionEqualizer) {
        if (!o.hasEqualizer) {
            m_left.SetGains(nullptr);
            m_right.SetGains(nullptr);
        } else {
            float l[32], r[32];
            for (int i = 0; i < 32; ++i) {
                l[i] = GainOf(o.equalizer[i]);
                r[i] = GainOf(o.equalizer[32 + i]);
            }
            m_left.SetGains(l);
            m_right.SetGains(r);
        }
    }
}

void MpegCodec::GetOptions(DecoderCodecOptions* o, int32_t flags) const {
    if (flags & kOptionChannels) o->channelMode = m_channelMode;
    if (flags & kOptionQuality) o->quality = m_quality;
    if (flags & kOptionEqualizer) {
        o->hasEqualizer = m_left.HasGains();
        for (int i = 0; i < 32; ++i) {
            o->equalizer[i] = m_left.HasGains() ? ByteOf(m_left.Gains()[i]) : 0;
            o->equalizer[32 + i] = m_right.HasGains() ? ByteOf(m_right.Gains()[i]) : 0;
        }
    }
}

float MpegCodec::OffsetToRatio(uint32_t offset) const {
    if (m_streamSize == 0 || offset < m_dataStart) return 0.0f;
    return float(offset - m_dataStart) / float(m_streamSize);
}

// Turns a play position into a fraction of the whole input. With a seek table, 0.505 gives x =
// 50.5, halfway between entries 50 and 51; values of 120 and 124 there yield 122 / 256. The bytes
// before the audio are then added back: 0.5 of 900 audio bytes after a 100-byte tag becomes 550 /
// 1000 = 0.55.
float MpegCodec::RatioToOffsetRatio(float ratio) const {
    if (m_seekTable) {
        const std::array<uint8_t, 100>& t = *m_seekTable;
        float x = ratio * 100.0f;
        int i = std::clamp(int(x), 0, 100);
        // A ratio of 1 keeps entry 99 with x - i = 1, so the interpolation lands on 256 and gives
        // 1.0.
        if (i == 100) i = 99;
        // The table's last entry has no successor inside the 100 bytes: the end of the stream is 256.
        float upper = i + 1 < 100 ? float(t[size_t(i) + 1]) : 256.0f;
        ratio = (float(t[size_t(i)]) + (upper - float(t[size_t(i)])) * (x - float(i))) / 256.0f;
    }
    if (m_dataStart && m_streamSize)
        ratio = (ratio * float(m_streamSize) + float(m_dataStart)) / float(m_streamSize + m_dataStart);
    return ratio;
}

// Describes the stream from its first frame. No early return sets found, and ScanInput treats that
// as failure even if other fields are filled; a valid frame without an embedded tag still reaches
// found = true.
MpegStreamInfo MpegCodec::Examine(const uint8_t* b, size_t length, uint32_t streamSize) {
    MpegStreamInfo info;
    if (length < 4) return info;
    uint32_t word = BigEndian32(b);
    MpegHeader h = MpegHeader::Unpack(word);
    if (!MpegHeader::HasSync(word) || !h.Valid()) return info;
    info.level = uint32_t(h.Level());
    info.layer = uint32_t(h.Layer());
    info.bitrate = h.Kbps();
    info.sampleRate = h.SampleRate();
    info.mode = h.mode;
    // Constant-bitrate estimate in milliseconds, since kbit/s / 8 is bytes per millisecond:
    // 1600000 bytes at 128 give 1600000 / 16 = 100000.
    info.duration = info.bitrate / 8 ? streamSize / (info.bitrate / 8) : 0;
    // The tag sits after the 4-byte header and the layer 3 side information, whose size depends on
    // version and channel count: 32 bytes for MPEG 1 stereo give 4 + 32 = 36.
    size_t at = h.Lsf() ? (h.mode == 3 ? 13 : 21) : (h.mode == 3 ? 21 : 36);
    // 18 bytes cover the furthest fixed read, the four-byte VBRI frame count at tag + 14.
    if (at + 18 > length) return info;
    auto framesToDuration = [&](uint32_t frames) {
        // The 64-bit type keeps the product from wrapping: 1152 * 1000 * frames passes 32 bits at
        // 3729 frames.
        uint64_t spf = h.Lsf() ? 576 : 1152;
        info.duration = uint32_t(spf * 1000 * frames / info.sampleRate);
        info.bitrate = info.duration ? (streamSize / info.duration) * 8 : 0;
        // Stops Decode from calling FollowStream, so the average bitrate and the duration found
        // here stand.
        info.vbr = true;
    };
    const uint8_t* tag = b + at;
    if (!std::memcmp(tag, "Xing", 4) || !std::memcmp(tag, "Lame", 4)) {
        uint32_t flags = BigEndian32(tag + 4);
        size_t p = at + 8;
        if (flags & 1) {
            if (p + 4 > length) return info;
            framesToDuration(BigEndian32(b + p));
            p += 4;
        }
        // The byte count is not used, but it must be stepped over to reach the table.
        if (flags & 2) p += 4;
        if (p + 100 > length) return info;
        if (flags & 4) {
            std::memcpy(info.seekTable.data(), b + p, 100);
            info.hasSeekTable = true;
        }
    } else if (!std::memcmp(tag, "VBRI", 4)) {
        framesToDuration(BigEndian32(tag + 14));
    }
    info.found = true;
    return info;
}

int32_t MpegCodec::ScanInput(DecoderStatus* status) {
    m_decoder->statusStreamType = "audio/mpeg";
    status->streamType = m_decoder->statusStreamType.c_str();
    status->changeFlags |= kStatusStreamType;
    m_streamSize = m_decoder->input.size;
    m_seekTable.reset();
    // Enough for the longest layout Examine reads: 36 + 8 + 4 + 4 + 100 = 152. A smaller block
    // would make it return early for such streams.
    uint8_t block[152];
    // Whatever happens below, decoding starts at the data start.
    auto back = [&](int32_t rc) {
        DecoderInputSeek(m_decoder, m_dataStart);
        return rc;
    };
    if (int32_t rc = DecoderInputRead(m_decoder, block, sizeof block)) return back(rc);
    if (!std::memcmp(block, "ID3", 3)) {
        // Each size byte carries 7 bits, and the tag's own 10-byte header is not counted in them:
        // bytes 0, 0, 2, 1 give 2 * 128 + 1 + 10 = 267.
        uint32_t tag = (uint32_t(block[6] & 0x7F) << 21 | uint32_t(block[7] & 0x7F) << 14 |
                        uint32_t(block[8] & 0x7F) << 7 | uint32_t(block[9] & 0x7F)) + 10;
        if (tag > m_streamSize) {
            m_dataStart = m_streamSize;
            m_streamSize = 0;
        } else {
            m_streamSize -= tag;
            m_dataStart = tag;
        }
        if (int32_t rc = DecoderInputSeek(m_decoder, m_dataStart)) return back(rc);
        if (int32_t rc = DecoderInputRead(m_decoder, block, sizeof block)) return back(rc);
    }
    back(0);
    MpegStreamInfo info = Examine(block, sizeof block, m_streamSize);
    if (!info.found) return kDecoderFailure;
    m_vbr = info.vbr;
    if (info.hasSeekTable) m_seekTable = std::make_unique<std::array<uint8_t, 100>>(info.seekTable);
    m_level = info.level;
    m_layer = info.layer;
    m_bitrate = info.bitrate;
    m_sampleRate = info.sampleRate;
    m_mode = info.mode;
    status->bitrate = info.bitrate;
    status->sampleRate = info.sampleRate;
    status->duration = info.duration;
    DecoderSetStatusInteger(m_decoder, "mpeg/level", int32_t(info.level));
    DecoderSetStatusInteger(m_decoder, "mpeg/layer", int32_t(info.layer));
    DecoderSetStatusInteger(m_decoder, "mpeg/mode", int32_t(info.mode));
    status->channels = info.mode == 3 ? 1 : 2;
    status->changeFlags |= kStatusProperties | kStatusFormat;
    return kDecoderOk;
}

int MpegCodec::DecodeFrameInto(DecoderFrame* frame) {
    int rc;
    do rc = m_reader.ReadFrame();
    while (rc == kDecoderLostSync);
    if (rc) return rc;
    const MpegHeader& h = m_reader.Header();
    const uint32_t rate = h.SampleRate();
    // Each shift step halves the output rate and the samples per slot: at quality 2, 44100 Hz gets
    // shift 2, so n = 8 and the frame reports 11025 Hz, while 22050 Hz gets shift 1.
    int shift = 0;
    if (m_quality == 1 && rate >= 32000) shift = 1;
    if (m_quality == 2) shift = rate >= 32000 ? 2 : rate >= 16000 ? 1 : 0;
    m_left.SetShift(shift);
    m_right.SetShift(shift);
    int times;
    switch (h.Layer()) {
    case 1: times = MpegLayer12Decoder::DecodeLayer1(m_reader, shift, m_subbands); break;
    case 2: times = MpegLayer12Decoder::DecodeLayer2(m_reader, shift, m_subbands); break;
    default: times = m_layer3.Decode(m_reader, shift, m_subbands); break;
    }
    // A negative value is an error code; otherwise times counts slots of n samples per channel.
    if (times < 0) return times;
    const int n = 32 >> shift;
    int16_t* out = reinterpret_cast<int16_t*>(frame->samples);
    const bool mono = h.mode == 3;
    uint32_t channels = mono || m_channelMode != 0 ? 1 : 2;
    for (int t = 0; t < times; ++t) {
        const float* l = m_subbands.s[0][t];
        const float* r = m_subbands.s[1][t];
        // Channel mode 0 interleaves both channels, 1 keeps the left, 2 the right, and other
        // values average them. A mono stream uses m_left whatever the mode.
        if (mono || m_channelMode == 1) {
            m_left.Filter(l, out + t * n, 1);
        } else if (m_channelMode == 0) {
            MpegSynthesis::FilterStereo(m_left, l, m_right, r, out + 2 * t * n);
        } else if (m_channelMode == 2) {
            m_right.Filter(r, out + t * n, 1);
        } else {
            alignas(32) float mix[32];
            for (int k = 0; k < 32; ++k) mix[k] = (l[k] + r[k]) * 0.5f;
            m_left.Filter(mix, out + t * n, 1);
        }
    }
    frame->samplesPerChannel = h.SamplesPerFrame() >> shift;
    frame->channels = channels;
    frame->sampleRate = rate >> shift;
    return kDecoderOk;
}

void MpegCodec::FollowStream(const MpegHeader& h, DecoderStatus* status) {
    const uint32_t level = uint32_t(h.Level()), layer = uint32_t(h.Layer()), mode = h.mode;
    const uint32_t rate = h.SampleRate(), kbps = h.Kbps();
    if (level != m_level) {
        status->changeFlags |= kStatusProperties;
        DecoderSetStatusInteger(m_decoder, "mpeg/level", int32_t(level));
    }
    if (layer != m_layer) {
        status->changeFlags |= kStatusProperties;
        DecoderSetStatusInteger(m_decoder, "mpeg/layer", int32_t(layer));
    }
    if (mode != m_mode) {
        status->changeFlags |= kStatusProperties;
        DecoderSetStatusInteger(m_decoder, "mpeg/mode", int32_t(mode));
        status->channels = mode == 3 ? 1 : 2;
        // The format changes only when the channel count does: mode 1 to 0 sets kStatusProperties
        // alone, 0 to 3 sets both.
        if ((mode == 3) != (m_mode == 3)) status->changeFlags |= kStatusFormat;
    }
    if (rate != m_sampleRate) {
        status->changeFlags |= kStatusFormat;
        status->sampleRate = rate;
    }
    if (kbps != m_bitrate) {
        status->changeFlags |= kStatusFormat;
        status->bitrate = kbps;
    }
    m_level = level;
    m_layer = layer;
    m_mode = mode;
    m_sampleRate = rate;
    m_bitrate = kbps;
    const uint32_t b = status->bitrate;
    if (b == 0) {
        status->bitrate = kbps;
        m_average = kbps * 1024;
    } else {
        if (m_average == 0) m_average = b * 1024;
        // A running average in units of 1/1024 kbit/s that gives the new frame a weight of 1/32.
        // From 128, a frame at 160 gives (131072 * 31 + 163840) >> 5 = 132096, which rounds to
        // 129.
        m_average = (m_average * 31 + kbps * 1024) >> 5;
        uint32_t smoothed = (m_average + 512) >> 10;
        uint32_t diff = smoothed > b ? smoothed - b : b - smoothed;
        // Drift within about 3 percent is not reported: at 128 the threshold is 4, so 133 is the
        // first higher value taken.
        if (diff > (b >> 5)) {
            status->bitrate = smoothed;
            status->changeFlags |= kStatusFormat;
        }
    }
    if ((status->changeFlags & kStatusFormat) && status->bitrate && m_streamSize && rate) {
        const double elapsed = double(m_samplesDecoded) * 1000.0 / double(rate);
        const uint32_t pos = m_decoder->input.position;
        // Bytes per millisecond: measured since the last seek, else from the bitrate (kbit/s / 8).
        double bytesPerMs = double(status->bitrate) / 8.0;
        if (pos > m_startOffset && elapsed > 0.0) bytesPerMs = double(pos - m_startOffset) / elapsed;
        double before = 0.0;
        if (m_startOffset > m_dataStart && bytesPerMs > 0.0) before = 0.8 * double(m_startOffset - m_dataStart) / bytesPerMs;
        double end = double(m_streamSize) + double(m_dataStart);
        double remaining = end > double(pos) ? end - double(pos) : 0.0;
        // Bytes * 8 / (kbit/s) is milliseconds: 160000 bytes left at 128 add 10000.
        double duration = elapsed + before + remaining * 8.0 / double(status->bitrate);
        // The cap comes before the conversion, because a double above the uint32_t range has no
        // defined result.
        status->duration = uint32_t(std::min(duration, 4294967295.0));
    }
}

int32_t MpegCodec::Decode(DecoderFrame* frame, DecoderStatus* status) {
    if (!frame || !status || !frame->samples) return kDecoderInvalidParameters;
    if (int rc = DecodeFrameInto(frame)) return rc;
    if (m_decoder->statusStreamType != "audio/mpeg") {
        m_decoder->statusStreamType = "audio/mpeg";
        status->streamType = m_decoder->statusStreamType.c_str();
        status->changeFlags |= kStatusStreamType;
    }
    m_samplesDecoded += frame->samplesPerChannel;
    if (!m_vbr) FollowStream(m_reader.Header(), status);
    return kDecoderOk;
}
