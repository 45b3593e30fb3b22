// The codec module around the frame decoder: ID3v2 skip, VBR headers, durations, the seek table,
// the equalizer conversion and the per-frame status.
#include <gtest/gtest.h>

#include <cstring>

#include "MpegTestSupport.h"

using namespace mpegtest;

namespace {

// A first frame whose side information is followed by a VBR tag.
std::vector<uint8_t> TaggedFrame(const char* tag, uint32_t flags, uint32_t frames, const uint8_t* toc = nullptr) {
    std::vector<uint8_t> f = Layer3Frame(kStereo128, {});
    // Stores the highest byte first, as the fields of these tags are big-endian.
    auto put32 = [&](size_t at, uint32_t v) {
        f[at] = uint8_t(v >> 24); f[at + 1] = uint8_t(v >> 16); f[at + 2] = uint8_t(v >> 8); f[at + 3] = uint8_t(v);
    };
    // 4 header bytes and 32 bytes of side information put the tag at offset 36, which holds for
    // MPEG-1 stereo.
    std::memcpy(f.data() + 36, tag, 4);
    if (!std::strcmp(tag, "VBRI")) {
        put32(36 + 14, frames);
    } else {
        put32(40, flags);
        // The optional fields follow without gaps, so p moves on only for those present. Flags 1
        // and 4 put the frame count at 44 and the table at 48; flag 2 would move the table to 52.
        size_t p = 44;
        if (flags & 1) put32(p, frames), p += 4;
        // The expected bitrates follow from the stream size given to Examine, not from this byte
        // count.
        if (flags & 2) put32(p, 123456), p += 4;
        // Copied whenever a table is given, so the caller has to set flag 4 itself.
        if (toc) std::memcpy(f.data() + p, toc, 100);
    }
    return f;
}

} // namespace

// Examine needs no decoder object. Durations are in milliseconds: 1000 frames x 1152 / 44100 gives
// 26122. The VBR bitrate is whole bytes per millisecond times 8: 1000000 / 26122 gives 38, hence
// 304.
TEST(MpegCodec, FirstBlockExamination) {
    struct ExamineCase {
        const char* name;
        std::vector<uint8_t> block;
        uint32_t streamSize;
        uint32_t duration, bitrate;
        bool vbr;
    };
    // Samples times 1000 passes 32 bits after 4294967 samples, about 97 s at 44.1 kHz. The long
    // case has 200000 x 1152 = 230400000 samples.
    const ExamineCase cases[] = {
        {"a CBR stream's duration from its size", SilentFrames(1), 1000000, 62500, 128, false},
        {"Xing frame count at 44.1 kHz", TaggedFrame("Xing", 1, 1000), 1000000, 26122, 304, true},
        {"\"Lame\" tag like Xing", TaggedFrame("Lame", 3, 1000), 1000000, 26122, 304, true},
        {"VBRI frame count", TaggedFrame("VBRI", 0, 1000), 1000000, 26122, 304, true},
        {"streams longer than 97 s do not overflow", TaggedFrame("Xing", 1, 200000), 100000000, 5224489, 152, true},
        {"a zero frame count divides by nothing", TaggedFrame("Xing", 1, 0), 1000000, 0, 0, true},
    };
    for (const ExamineCase& c : cases) {
        // 152 bytes reach exactly to the end of a full Xing tag: 36 + 4 + 4 + 4 + 4 + 100.
        MpegStreamInfo info = MpegCodec::Examine(c.block.data(), 152, c.streamSize);
        EXPECT_TRUE(info.found) << c.name;
        EXPECT_EQ(info.duration, c.duration) << c.name;
        EXPECT_EQ(info.bitrate, c.bitrate) << c.name;
        EXPECT_EQ(info.vbr, c.vbr) << c.name;
    }
    // 0x55 contains no sync pattern, so no header can be found in the block.
    std::vector<uint8_t> junk(152, 0x55);
    EXPECT_FALSE(MpegCodec::Examine(junk.data(), junk.size(), 1000).found);
}

// Entry i tells, in 256ths of the stream, where i percent of the playing time lies, and values
// between entries are interpolated. Ratio 0.105 lies halfway between entries 10 and 11, so 20 and
// 22 give 21. Above entry 99 the end counts as 256: 0.995 gives 198 + 58 / 2 = 227.
TEST(MpegCodec, SeekTableMapsRatios) {
    uint8_t toc[100];
    for (int i = 0; i < 100; ++i) toc[i] = uint8_t(i * 2);   // the first half of the stream plays for all the time
    std::vector<uint8_t> bytes = TaggedFrame("Xing", 1 | 4, 100, toc);
    Append(bytes, SilentFrames(99));
    TestDecoder t;
    ASSERT_EQ(t.Open(bytes), kDecoderOk);
    // The table is read while the stream opens, so the codec can be asked only after that.
    auto* codec = static_cast<MpegCodec*>(t.d->codec.instance.get());
    struct RatioCase {
        const char* name;
        float ratio, mapped;
    };
    const RatioCase cases[] = {
        {"ratio 0 maps to the first entry", 0.0f, 0.0f},
        {"halfway between two entries", 0.105f, 21.0f / 256},
        {"the last entry runs to the end, not past the table", 0.995f, (198.0f + 29.0f) / 256},
        {"ratio 1 is entry 99 with the end of the stream above it", 1.0f, 1.0f},
    };
    for (const RatioCase& c : cases) EXPECT_NEAR(codec->RatioToOffsetRatio(c.ratio), c.mapped, 1e-4) << c.name;
}

// Each size byte carries seven bits, so 0x20 in the third place means 32 x 128 = 4096; the 10
// header bytes bring the start to 4106. Four times 0x7F gives 268435455, far past the data, and
// the position then stops at the end of the stream.
TEST(MpegCodec, Id3v2TagMovesTheDataStart) {
    struct TagCase {
        const char* name;
        uint8_t size[4];
        uint32_t position;
    };
    std::vector<uint8_t> frames = SilentFrames(20);
    const TagCase cases[] = {
        {"size field 4096 gives data start 4106", {0, 0, 0x20, 0}, 4106},
        {"a tag larger than the stream", {0x7F, 0x7F, 0x7F, 0x7F}, uint32_t(10 + 4096 + frames.size())},
    };
    for (const TagCase& c : cases) {
        std::vector<uint8_t> bytes = {'I', 'D', '3', 3, 0, 0, c.size[0], c.size[1], c.size[2], c.size[3]};
        // Zeros fill the tag body, which puts the first frame at 4106.
        bytes.resize(4106, 0);
        Append(bytes, frames);
        TestDecoder t;
        ASSERT_EQ(t.Open(bytes), kDecoderOk) << c.name;
        EXPECT_EQ(t.d->input.position, c.position) << c.name;
    }
}

// Opening succeeds even when the scan finds no frame. The position must return to 0, or the bytes
// already scanned would be lost to the decoder.
TEST(MpegCodec, FailedScanSeeksBackToTheDataStart) {
    struct ScanCase {
        const char* name;
        std::vector<uint8_t> bytes;
        int frames;
    };
    std::vector<uint8_t> shortStream(100, 0);
    std::vector<uint8_t> junkFirst(200, 0x11);
    Append(junkFirst, SilentFrames(3));
    const ScanCase cases[] = {
        {"a stream shorter than the scanned block", shortStream, 0},
        {"a stream not starting with a frame still decodes from the start", junkFirst, 3},
    };
    for (const ScanCase& c : cases) {
        TestDecoder t;
        ASSERT_EQ(t.Open(c.bytes), kDecoderOk) << c.name;
        EXPECT_EQ(t.d->input.position, 0u) << c.name;
        EXPECT_EQ(DecodeAll(t.d).frames, c.frames) << c.name;
    }
}

// The two directions use different curves: zero and above give 1 + b / 32, so 16 becomes 1.5, and
// negative bytes give 32 / (32 - b), so -96 becomes 32 / 128 = 0.25. ByteOf has to undo both
// exactly.
TEST(MpegCodec, EqualizerBytesAndGains) {
    struct GainCase {
        int8_t byte;
        float gain;
    };
    const GainCase cases[] = {{0, 1.0f}, {-32, 0.5f}, {32, 2.0f}, {-96, 0.25f}, {16, 1.5f}};
    for (const GainCase& c : cases) {
        EXPECT_FLOAT_EQ(MpegCodec::GainOf(c.byte), c.gain) << int(c.byte);
        EXPECT_EQ(MpegCodec::ByteOf(c.gain), c.byte) << int(c.byte);
    }
}

// The scan during Open fills in the bitrate and type before anything is decoded. Later each frame
// updates the status, so a stream that changes from stereo to mono is followed.
TEST(MpegCodec, StatusFollowsTheStream) {
    std::vector<uint8_t> bytes = SilentFrames(3, kStereo128);
    Append(bytes, SilentFrames(3, kMono320));
    TestDecoder t;
    ASSERT_EQ(t.Open(bytes), kDecoderOk);
    EXPECT_EQ(t.d->status.bitrate, 128u);
    EXPECT_EQ(std::string(t.d->status.streamType), "audio/mpeg");
    // Zero differs from both expected values, so a call that stores nothing is noticed.
    int32_t layer = 0, level = 0;
    EXPECT_EQ(DecoderGetStatusInteger(t.d, "mpeg/layer", &layer), kDecoderOk);
    EXPECT_EQ(DecoderGetStatusInteger(t.d, "mpeg/level", &level), kDecoderOk);
    EXPECT_EQ(layer, 3);
    EXPECT_EQ(level, 1);
    // Stops just before the format changes, so the channel count still belongs to the stereo part.
    Decoded first = DecodeAll(t.d, 3);
    EXPECT_EQ(t.d->status.channels, 2u);
    Decoded rest = DecodeAll(t.d, 3);
    EXPECT_EQ(rest.frames, 3);
    EXPECT_EQ(t.d->status.channels, 1u);
    int32_t mode = 0;
    EXPECT_EQ(DecoderGetStatusInteger(t.d, "mpeg/mode", &mode), kDecoderOk);
    // Mode 3 is the header's code for a single channel.
    EXPECT_EQ(mode, 3);
    EXPECT_NE(t.d->status.bitrate, 128u);
    EXPECT_GT(t.d->status.duration, 0u);
}
