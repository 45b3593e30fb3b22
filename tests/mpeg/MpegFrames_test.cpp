// Frame headers, the frame reader's sync search and confirmation, and the layer decoders' handling
// of frames that lie about their contents.
#include <gtest/gtest.h>

#include "MpegTestSupport.h"
#include "mpeg/MpegHeader.h"

using namespace mpegtest;

// Tests decoding from the header word up to the finished samples. Header cases unpack single
// 32-bit words; the reader and layer cases build frames bit by bit and run them through a whole
// decoder. A doubtful frame is usually followed by good ones, so the frame count shows both that
// it was refused and that decoding went on. The synthesis tests use streams encoded by outside
// programs and fail when those are not installed.
TEST(MpegHeader, FrameLengths) {
    struct LengthCase {
        const char* name;
        uint32_t word;
        uint32_t bytes;
    };
    const LengthCase cases[] = {
        {"layer III 128 kbit/s 44.1 kHz", 0xFFFB9000, 417},
        {"padding adds a byte", 0xFFFB9200, 418},
        {"MPEG-2 layer III is halved", 0xFFF38000, 208},
        {"layer II 192 kbit/s 48 kHz", 0xFFFDA400, 576},
        {"layer I counts slots of four bytes", 0xFFFFC000, 416},
        {"layer I padding adds a slot", 0xFFFFC200, 420},
    };
    for (const LengthCase& c : cases) {
        MpegHeader h = MpegHeader::Unpack(c.word);
        EXPECT_TRUE(h.Valid()) << c.name;
        EXPECT_EQ(h.FrameBytes(), c.bytes) << c.name;
    }
}

TEST(MpegHeader, InvalidHeadersAreRefused) {
    struct InvalidCase {
        const char* name;
        uint32_t word;
    };
    // At 48 kHz the length comes out even, 144 x 128000 / 48000 = 384, so a padded header there is
    // taken as a false sync. The two layer II bitrate cases are values the format allows only for
    // the other channel count.
    const InvalidCase cases[] = {
        {"free format (bitrate index 0)", 0xFFFB0000},
        {"bitrate index 15", 0xFFFBF000},
        {"reserved layer", 0xFFF99000},
        {"padding at 48 kHz", 0xFFFB9600},
        {"reserved sampling rate", 0xFFFB9C00},
        {"layer II 32 kbit/s in stereo", 0xFFFD1000},
        {"layer II 384 kbit/s single channel", 0xFFFDE0C0},
        {"reserved version", 0xFFEB9000},
        {"MPEG-2.5 layer II", 0xFFE58000},
    };
    for (const InvalidCase& c : cases) EXPECT_FALSE(MpegHeader::Unpack(c.word).Valid()) << c.name;
}

// The first frame after a search counts only when a valid header or the end of the input follows
// it. Once in step, a frame counts whatever comes next, which is why the frame before the garbage
// is included in the 4.
TEST(MpegFrameReader, SyncAndConfirmation) {
    const std::vector<uint8_t> frame = Layer3Frame(kStereo128, {});
    const std::vector<uint8_t> zeros4(4, 0), garbage3 = {0x12, 0x34, 0x56};
    std::vector<uint8_t> freeFormat = frame;
    // Clears the upper four bits of the third header byte and leaves the rate and padding bits
    // alone.
    freeFormat[2] &= 0x0F;   // bitrate index 0
    struct SyncCase {
        const char* name;
        std::vector<std::vector<uint8_t>> parts;
        int frames;
    };
    const SyncCase cases[] = {
        {"a lone frame counts when the input ends after it", {frame}, 1},
        {"an unconfirmed frame needs a valid header after it", {frame, zeros4, frame}, 1},
        {"garbage between frames is searched past byte by byte", {frame, frame, garbage3, frame, frame}, 4},
        {"free format never yields a frame", {freeFormat, freeFormat, freeFormat}, 0},
    };
    for (const SyncCase& c : cases) {
        std::vector<uint8_t> bytes;
        for (const auto& p : c.parts) Append(bytes, p);
        Decoded d = DecodeBytes(bytes);
        EXPECT_EQ(d.frames, c.frames) << c.name;
        // Even a stream without a usable frame must finish with the end code.
        EXPECT_EQ(d.endCode, kDecoderEndOfInput) << c.name;
    }
}

// A seek must empty the reservoir. The fourth frame needs 20 bytes from the one before it, which
// was not read after the seek, so it has to come out as silence and not as leftover data.
TEST(MpegFrameReader, FirstFrameAfterSeekWithReservoirIsSilence) {
    // A frame that points back into the reservoir, with loud data there.
    GranuleBits loud;
    loud.part23 = 40;
    loud.bigValues = 4;
    loud.globalGain = 230;
    loud.tableSelect[0] = loud.tableSelect[1] = loud.tableSelect[2] = 1;
    MpegBitWriter ones;
    for (int i = 0; i < 8; ++i) ones.Put(0xFF, 8);
    std::vector<uint8_t> bytes = SilentFrames(2);
    Append(bytes, Layer3Frame(kStereo128, loud, ones, 0));
    Append(bytes, Layer3Frame(kStereo128, loud, {}, 20));
    // Gives the frame under test a valid header behind it, which the reader wants after a seek.
    Append(bytes, SilentFrames(1));
    TestDecoder t;
    ASSERT_EQ(t.Open(bytes), kDecoderOk);
    // 1251 is the start of the fourth frame: two silent ones and the one holding the data lie
    // before it.
    ASSERT_EQ(DecoderInputSeek(t.d, 417 * 3), kDecoderOk);
    Decoded d = DecodeAll(t.d, 1);
    // Missing reservoir data is no bad frame: the frame still counts and delivers its samples.
    ASSERT_EQ(d.frames, 1);
    for (int16_t s : d.pcm) ASSERT_EQ(s, 0);
}

// One doubtful frame is followed by three good ones. If it decodes, 4 frames are counted and none
// is bad; if not, 3 are counted and one is bad, so a refusal costs just that frame.
TEST(MpegLayer3, FramesThatLieAboutTheirData) {
    struct LieCase {
        const char* name;
        GranuleBits granule;
        std::vector<uint8_t> main;   // repeated to fill the main data
        bool decodes;
    };
    GranuleBits count1;   // only count1 quadruples, more of them than 576 lines hold
    count1.part23 = 4095;
    count1.globalGain = 210;
    GranuleBits table4 = {};   // the unused Huffman table 4
    table4.part23 = 100;
    table4.bigValues = 10;
    table4.tableSelect[0] = 4;
    GranuleBits table14 = table4;
    table14.tableSelect[0] = 14;
    GranuleBits tooManyBig = {};
    // The values come in pairs: 289 pairs would fill 578 lines, two more than a granule has.
    tooManyBig.bigValues = 289;
    GranuleBits linbits = {};   // (15, 0) from table 23 with 13 linbits all set: the largest value
    linbits.part23 = 23;
    linbits.bigValues = 1;
    linbits.globalGain = 210;
    linbits.tableSelect[0] = 23;
    const LieCase cases[] = {
        {"count1 stops at line 576", count1, {0x04, 0x01, 0x00, 0x40, 0x10}, true},
        {"table_select 4 is a bad frame", table4, {0x55}, false},
        {"table_select 14 is a bad frame", table14, {0x55}, false},
        {"big_values above 288 is a bad frame", tooManyBig, {0}, false},
        {"the largest linbits value is in the power table", linbits, {0x0C, 0x7F, 0xFC}, true},
    };
    for (const LieCase& c : cases) {
        MpegBitWriter main;
        // Adds whole patterns until at least 1000 bytes are there, so the decoder does not run out
        // of patterned data early.
        while (main.Bits() < 8 * 1000)
            for (uint8_t b : c.main) main.Put(b, 8);
        std::vector<uint8_t> bytes = Layer3Frame(kMono320, c.granule, main);
        Append(bytes, SilentFrames(3, kMono320));
        Decoded d = DecodeBytes(bytes);
        EXPECT_EQ(d.frames, c.decodes ? 4 : 3) << c.name;
        EXPECT_EQ(d.badFrames, c.decodes ? 0 : 1) << c.name;
    }
}

TEST(MpegLayer3, LargestValueSaturatesWithoutWrapping) {
    GranuleBits g;
    // Exactly the bits written below: 9 for the code, 13 for linbits and 1 for the sign.
    g.part23 = 23;
    g.bigValues = 1;
    g.globalGain = 210;
    g.tableSelect[0] = 23;
    MpegBitWriter main;
    main.Put(0x0C, 9);   // (15, 0) in table 16's code space
    // All 13 bits set add 8191 to the 15, giving 8206.
    main.Put(0x1FFF, 13);
    main.Put(0, 1);
    Decoded d = DecodeBytes(Layer3Frame(kMono320, g, main));
    // Must hold before the extremes are taken, since an empty sample list has none to point at.
    ASSERT_EQ(d.frames, 1);
    int16_t hi = *std::max_element(d.pcm.begin(), d.pcm.end());
    int16_t lo = *std::min_element(d.pcm.begin(), d.pcm.end());
    EXPECT_EQ(hi, 32767);
    EXPECT_EQ(lo, -32768);
}

// A code packs three samples of three levels as a + 3b + 9c. The largest is 2 + 6 + 18 = 26, so a
// 5-bit field can hold values that mean nothing, from 27 up.
TEST(MpegLayer2, GroupedCodeBeyondTheQuantiserIsABadFrame) {
    // MPEG-1 layer II 64 kbit/s 44.1 kHz single channel: subband 0 with 3 grouped levels.
    auto frame = [](uint32_t code) {
        MpegBitWriter w;
        w.Put(0xFFFD40C0, 32);
        w.Put(1, 4);                                  // subband 0: allocation 1, 3 levels
        // The width of an allocation field shrinks with the subband: 4 bits up to 10, 3 bits up to
        // 22 and 2 bits up to 26. Zero leaves the subband empty.
        for (int sb = 1; sb < 27; ++sb) w.Put(0, sb < 11 ? 4 : sb < 23 ? 3 : 2);
        w.Put(2, 2);                                  // one scalefactor
        w.Put(10, 6);
        // Twelve codes of three samples make the 36 samples of the subband.
        for (int gr = 0; gr < 12; ++gr) w.Put(code, 5);
        w.PadTo(208);
        return w.Bytes();
    };
    struct GroupCase {
        const char* name;
        uint32_t code;
        int frames;
    };
    const GroupCase cases[] = {{"the largest code of three levels", 26, 2}, {"a code past 3 x 3 x 3", 27, 1}};
    for (const GroupCase& c : cases) {
        std::vector<uint8_t> bytes = frame(c.code);
        // 13 is 1 + 3 + 9, the middle level three times. This frame is valid in both cases and
        // accounts for one of the counted frames.
        Append(bytes, frame(13));
        Decoded d = DecodeBytes(bytes);
        EXPECT_EQ(d.frames, c.frames) << c.name;
    }
}

// A gain of exactly 1 may not change a single sample, while byte -32 means 0.5 and must halve
// them. One step of difference is allowed there, as both outputs are rounded to integers.
TEST(MpegSynthesis, ZeroEqualizerLeavesTheOutputAlone) {
    ASSERT_TRUE(HaveTool("lame") && HaveTool("sox"));
    // The 6 dB of headroom keeps the plain output from clipping, which would spoil the comparison
    // with half the level.
    ASSERT_TRUE(Shell("sox -n -r 44100 -c 2 -b 16 eq.wav synth 0.5 sine 1000 pinknoise gain -6"));
    ASSERT_TRUE(Shell("lame -S -t -b 128 eq.wav eq.mp3"));
    std::vector<uint8_t> bytes = ReadFile("eq.mp3");
    const int8_t zeros[64] = {};
    int8_t halve[64];
    std::fill(std::begin(halve), std::end(halve), int8_t(-32));
    Decoded plain = DecodeBytes(bytes), flat = DecodeBytes(bytes, 0, 0, zeros), half = DecodeBytes(bytes, 0, 0, halve);
    EXPECT_EQ(flat.pcm, plain.pcm);
    ASSERT_EQ(half.pcm.size(), plain.pcm.size());
    for (size_t i = 0; i < plain.pcm.size(); ++i) ASSERT_NEAR(half.pcm[i], plain.pcm[i] / 2.0, 1.0);
}

// Encoding a full-scale square wave makes its edges overshoot, so the synthesis gets sums beyond
// 16 bits and has to limit them.
TEST(MpegSynthesis, FullScaleSquareWaveSaturates) {
    ASSERT_TRUE(HaveTool("lame") && HaveTool("sox") && HaveTool("mpg123"));
    ASSERT_TRUE(Shell("sox -n -r 44100 -c 1 -b 16 sq.wav synth 0.5 square 200 gain 0"));
    ASSERT_TRUE(Shell("lame -S -t -b 128 sq.wav sq.mp3"));
    // Without gapless trimming the reference keeps the encoder's delay, so both outputs start at
    // the same sample.
    ASSERT_TRUE(Capture("mpg123 -q --no-gapless -s sq.mp3", "sq.raw"));
    Decoded ours = DecodeBytes(ReadFile("sq.mp3"));
    std::vector<int16_t> ref = ReadPcm("sq.raw");
    EXPECT_EQ(*std::max_element(ours.pcm.begin(), ours.pcm.end()), 32767);
    EXPECT_EQ(*std::min_element(ours.pcm.begin(), ours.pcm.end()), -32768);
    EXPECT_LE(Compare(ref, ours.pcm).maxDiff, 2);   // a wrapped sample would be 65535 off
}

// Both refused values fit their bit fields but have no meaning. The second frame is empty and
// valid, so it is counted in each case.
TEST(MpegLayer1, ImpossibleAllocationsAndScalefactorsAreBadFrames) {
    // MPEG-1 layer I 384 kbit/s 48 kHz single channel (no padding, 384 bytes): subband 0 only.
    auto frame = [](uint32_t allocation, uint32_t scalefactor) {
        MpegBitWriter w;
        w.Put(0xFFFFC4C0, 32);
        w.Put(allocation, 4);
        for (int sb = 1; sb < 32; ++sb) w.Put(0, 4);
        // The scalefactor is present only for a subband that has bits allocated.
        if (allocation) w.Put(scalefactor, 6);
        // Allocation n means samples of n + 1 bits, so 3 writes twelve samples of 4 bits. For 15
        // there is no such width, and the padding fills the frame.
        for (int t = 0; t < 12 && allocation && allocation < 15; ++t) w.Put(1, int(allocation) + 1);
        w.PadTo(384);
        return w.Bytes();
    };
    struct Layer1Case {
        const char* name;
        uint32_t allocation, scalefactor;
        int frames;
    };
    const Layer1Case cases[] = {{"a valid frame", 3, 20, 2},
                                {"allocation 15 is not a quantiser", 15, 20, 1},
                                {"scalefactor 63 is not in the table", 3, 63, 1}};
    for (const Layer1Case& c : cases) {
        std::vector<uint8_t> bytes = frame(c.allocation, c.scalefactor);
        Append(bytes, frame(0, 0));
        Decoded d = DecodeBytes(bytes);
        EXPECT_EQ(d.frames, c.frames) << c.name;
    }
}
