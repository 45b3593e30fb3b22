// Decoded PCM against Debian's mpg123 on streams made by Debian's encoders (layers II and III) and
// by our own layer I writer: the same sample count, at most 2 LSB apart, RMS at most 0.5 LSB.
#include <gtest/gtest.h>

#include <random>

#include "MpegTestSupport.h"
#include "tools/formats/MpegLayer1Writer.h"

using namespace mpegtest;

namespace {

void RequireTools() {
    for (const char* tool : {"mpg123", "lame", "twolame", "sox"})
        ASSERT_TRUE(HaveTool(tool)) << tool << " is missing: run scripts/install-deps.sh";
}

// A test signal: a sweep, and in stereo pink noise on the right, with a loud onset for short blocks.
std::string MakeSignal(const std::string& name, int rate, int channels) {
    std::string wav = name + ".in.wav";
    // The first chain gives 0.3 s of silence and then the 1.2 s sweep at -6 dB; the colon starts a
    // second chain that appends 0.2 s of noise at -3 dB. The jump from silence and the louder
    // burst are the onsets that make an encoder switch blocks.
    std::string synth = channels == 2 ? "synth 1.2 sine 200-6000 pinknoise" : "synth 1.2 sine 200-6000";
    EXPECT_TRUE(Shell("sox -n -r " + std::to_string(rate) + " -c " + std::to_string(channels) + " -b 16 " + wav + " " +
                    synth + " gain -6 pad 0.3 0 : synth 0.2 noise gain -3"));
    return wav;
}

std::vector<int16_t> Reference(const std::string& stream, const std::string& flags = "") {
    // The suffix keeps decodes of one stream with different flags in separate files. Should two
    // suffixes coincide, the later decode overwrites a file whose samples have already been read
    // back.
    std::string pcm = stream + ".ref" + std::to_string(std::hash<std::string>()(flags) % 1000) + ".raw";
    // With gapless playback on, mpg123 may trim encoder delay and padding, and the sample counts
    // would no longer match a plain frame-by-frame decode.
    EXPECT_TRUE(Capture("mpg123 -q --no-gapless -s " + flags + " " + stream, pcm));
    return ReadPcm(pcm);
}

void ExpectMatch(const std::string& what, const std::vector<int16_t>& ref, const Decoded& ours) {
    // Two empty outputs would have equal sizes and zero difference, so a failed reference run has
    // to be caught before the comparison.
    ASSERT_FALSE(ref.empty()) << what << ": the reference decoded nothing";
    // Compare looks at the common prefix alone, so a missing or surplus frame shows up here and
    // nowhere else.
    EXPECT_EQ(ours.pcm.size(), ref.size()) << what;
    Difference d = Compare(ref, ours.pcm);
    EXPECT_LE(d.maxDiff, 2) << what;
    // The RMS limit catches a steady bias that the peak limit lets through: an error of 1 on every
    // sample has a peak of 1 but an RMS of 1.0.
    EXPECT_LE(d.rms, 0.5) << what;
}

struct EncodedCase {
    const char* name;   // the fault the row would catch
    int rate;
    int channels;
    const char* encoder;  // {in} and {out} are replaced
};
// The lame rows pass -t, which leaves out the info frame at the start; decoders differ in whether
// they play or skip it, which would shift the sample counts. A row's position becomes its file
// number.
const EncodedCase kEncodedCases[] = {
    {"layer III mono 44.1 kHz", 44100, 1, "lame -S -t -m m -b 64 {in} {out}"},
    {"layer III plain stereo", 44100, 2, "lame -S -t -m s -b 160 {in} {out}"},
    {"layer III joint (mid/side) stereo", 44100, 2, "lame -S -t -m j -b 128 {in} {out}"},
    {"layer III forced mid/side", 48000, 2, "lame -S -t -m f -b 128 {in} {out}"},
    {"layer III variable bitrate and the reservoir", 44100, 2, "lame -S -t -V 2 {in} {out}"},
    {"layer III average bitrate at 32 kHz", 32000, 2, "lame -S -t --abr 96 {in} {out}"},
    {"layer III CRC keeps sync (main data without the CRC bytes)", 44100, 2, "lame -S -t -p -b 128 {in} {out}"},
    {"layer III short blocks everywhere", 44100, 2, "lame -S -t --allshort -b 128 {in} {out}"},
    {"MPEG-2 layer III 22.05 kHz with CRC", 22050, 2, "lame -S -t -p -V 4 {in} {out}"},
    {"MPEG-2 layer III 24 kHz mono", 24000, 1, "lame -S -t -b 32 {in} {out}"},
    {"MPEG-2 layer III 16 kHz", 16000, 2, "lame -S -t -b 48 {in} {out}"},
    {"MPEG-2.5 layer III 11.025 kHz", 11025, 2, "lame -S -t -b 32 {in} {out}"},
    {"MPEG-2.5 layer III 12 kHz short blocks", 12000, 1, "lame -S -t --allshort -b 16 {in} {out}"},
    {"MPEG-2.5 layer III 8 kHz bands", 8000, 1, "lame -S -t -b 16 {in} {out}"},
    {"layer II stereo, table B.2b", 44100, 2, "twolame --quiet -m s -b 192 {in} {out}"},
    {"layer II joint stereo bound", 44100, 2, "twolame --quiet -m j -b 128 {in} {out}"},
    {"layer II dual channel at 48 kHz", 48000, 2, "twolame --quiet -m d -b 192 {in} {out}"},
    {"layer II mono at 32 kHz", 32000, 1, "twolame --quiet -m m -b 64 {in} {out}"},
    {"layer II CRC", 44100, 2, "twolame --quiet -p -b 224 {in} {out}"},
    {"layer II low rate table B.2c", 44100, 2, "twolame --quiet -m s -b 64 {in} {out}"},
    {"layer II low rate table B.2d at 32 kHz", 32000, 2, "twolame --quiet -m s -b 64 {in} {out}"},
    {"MPEG-2 layer II 22.05 kHz", 22050, 2, "twolame --quiet -b 64 {in} {out}"},
    {"MPEG-2 layer II 16 kHz mono with CRC", 16000, 1, "twolame --quiet -p -m m -b 32 {in} {out}"},
};

// The index names both the signal and the stream, so 3 gives ref3.in.wav and ref3.mpa. The table
// uses 0 to 22, and the single streams of later tests use 100 to 102 to stay clear of it.
std::string Encode(const EncodedCase& c, int index) {
    std::string base = "ref" + std::to_string(index);
    std::string in = MakeSignal(base, c.rate, c.channels);
    std::string out = base + ".mpa";
    std::string cmd = c.encoder;
    // Both placeholders must be present in the command: find would otherwise return npos and
    // replace would throw. The first occurrence of each is the one filled in.
    cmd.replace(cmd.find("{in}"), 4, in);
    cmd.replace(cmd.find("{out}"), 5, out);
    EXPECT_TRUE(Shell(cmd)) << cmd;
    return out;
}

} // namespace

TEST(MpegReference, EncodedStreamsMatchTheReference) {
    RequireTools();
    int index = 0;
    for (const EncodedCase& c : kEncodedCases) {
        std::string stream = Encode(c, index++);
        ExpectMatch(c.name, Reference(stream), DecodeBytes(ReadFile(stream)));
    }
}

TEST(MpegReference, LayerOneStreamsMatchTheReference) {
    RequireTools();
    struct Layer1Case {
        const char* name;
        MpegLayer1Stream stream;
    };
    const Layer1Case cases[] = {
        {"stereo 44.1 kHz", {false, 0, 12, 0, 0, false, 30, 1}},
        {"single channel 48 kHz", {false, 1, 6, 3, 0, false, 30, 2}},
        {"joint stereo bound 8 with CRC", {false, 0, 10, 1, 1, true, 30, 3}},
        {"joint stereo bound 16 at 32 kHz", {false, 2, 14, 1, 3, false, 30, 4}},
        {"dual channel with CRC", {false, 1, 8, 2, 0, true, 30, 5}},
        {"MPEG-2 layer I 22.05 kHz", {true, 0, 8, 0, 0, false, 30, 6}},
        {"MPEG-2 layer I 16 kHz joint", {true, 2, 12, 1, 2, true, 30, 7}},
    };
    int index = 0;
    for (const Layer1Case& c : cases) {
        std::vector<uint8_t> bytes = WriteMpegLayer1(c.stream);
        std::string path = "layer1_" + std::to_string(index++) + ".mp1";
        WriteFile(path, bytes);
        // The file and the vector hold the same bytes, so mpg123 and our decoder see one stream
        // although no outside encoder made it.
        ExpectMatch(c.name, Reference(path), DecodeBytes(bytes));
    }
}

TEST(MpegReference, ChannelModesMatchTheReferencesOwn) {
    RequireTools();
    std::string stream = Encode({"stereo", 44100, 2, "lame -S -t -m j -b 128 {in} {out}"}, 100);
    std::vector<uint8_t> bytes = ReadFile(stream);
    // mpg123's --single1 output departs from the right channel of its own stereo output by thousands
    // of LSB, so the right channel is taken from its stereo decode.
    std::vector<int16_t> stereo = Reference(stream), right;
    // Stereo PCM is interleaved as L0 R0 L1 R1, so the odd positions are the right channel.
    for (size_t i = 1; i < stereo.size(); i += 2) right.push_back(stereo[i]);
    struct ModeCase {
        const char* name;
        int mode;
        std::vector<int16_t> reference;
    };
    // The number is the channel mode passed to DecodeBytes; mpg123's -0 plays the left channel and
    // -m mixes both to mono.
    const ModeCase modes[] = {{"left only", 1, Reference(stream, "-0")},
                              {"right only", 2, right},
                              {"mix of both before synthesis", 3, Reference(stream, "-m")}};
    for (const ModeCase& m : modes) {
        Decoded ours = DecodeBytes(bytes, m.mode);
        EXPECT_EQ(ours.channels, 1u) << m.name;
        ExpectMatch(m.name, m.reference, ours);
    }
}

TEST(MpegReference, QualityReducesLengthAndRate) {
    RequireTools();
    std::string stereo = Encode({"44.1 kHz", 44100, 2, "lame -S -t -b 128 {in} {out}"}, 101);
    std::string lsf = Encode({"16 kHz", 16000, 1, "lame -S -t -b 32 {in} {out}"}, 102);
    struct QualityCase {
        const char* name;
        std::string stream;
        int quality;
        uint32_t rate, samples;
    };
    // The same quality step depends on the source rate: step 2 turns 44100 into 11025, but 16000
    // into 8000, and step 1 leaves 16000 alone.
    const QualityCase cases[] = {
        {"full rate", stereo, 0, 44100, 1152}, {"half rate", stereo, 1, 22050, 576},
        {"quarter rate", stereo, 2, 11025, 288}, {"no half rate below 32 kHz", lsf, 1, 16000, 576},
        {"half rate from 16 kHz", lsf, 2, 8000, 288}};
    for (const QualityCase& c : cases) {
        Decoded full = DecodeBytes(ReadFile(c.stream), 0, 0);
        Decoded ours = DecodeBytes(ReadFile(c.stream), 0, c.quality);
        EXPECT_EQ(ours.rate, c.rate) << c.name;
        EXPECT_EQ(ours.samplesPerChannel, c.samples) << c.name;
        // The number of frames must not change with quality, so the lengths differ exactly by the
        // ratio of samples per frame. At quarter rate that is 1152 / 288 = 4; for the 16 kHz
        // stream at step 1 it is 576 / 576 = 1.
        EXPECT_EQ(ours.pcm.size() * (full.samplesPerChannel / c.samples), full.pcm.size()) << c.name;
    }
}

// Crafted single-channel streams whose granules all take one block kind, with random Huffman data:
// each kind has its own IMDCT and window path, and the mixed block joins two of them.
TEST(MpegReference, EveryBlockKindMatchesTheReference) {
    RequireTools();
    struct BlockCase {
        const char* name;
        uint32_t blockType, mixed;
    };
    const BlockCase cases[] = {
        {"long blocks through the 36-point IMDCT", 0, 0},
        {"start blocks take their own window", 1, 0},
        {"short blocks through three 12-point IMDCTs", 2, 0},
        {"mixed blocks: two long subbands, then short ones", 2, 1},
        {"stop blocks take their own window", 3, 0},
    };
    // One generator runs on through all the cases, so adding or moving a row changes the main data
    // of the rows after it.
    std::mt19937 random(5);
    int index = 0;
    for (const BlockCase& c : cases) {
        GranuleBits g;
        g.part23 = 3800;   // room for all 288 pairs of tables 7 and 9
        // 288 pairs cover all 576 lines of a granule, so no count1 region follows. The 3800 bits
        // leave about 13 for a pair and still fit the 12-bit length field.
        g.bigValues = 288;
        g.globalGain = 176;   // peaks near a quarter of full scale
        g.tableSelect[0] = 7;
        g.tableSelect[1] = 9;
        g.tableSelect[2] = 9;
        g.region0 = 7;
        g.region1 = 7;
        // With window switching on, Layer3Frame writes the block fields and two tables in place of
        // the third table and the region sizes, so those settings reach the stream for plain long
        // blocks alone.
        if (c.blockType) {
            g.windowSwitching = 1;
            g.blockType = c.blockType;
            g.mixed = c.mixed;
            // One step scales the middle short window by 2^-2, a quarter, so windows taken in the
            // wrong order change the output. Start and stop blocks carry the field but have no
            // short windows to apply it to.
            g.subblockGain[1] = 1;
        }
        std::vector<uint8_t> bytes;
        for (int f = 0; f < 40; ++f) {
            MpegBitWriter main;
            // Two granules of 3800 bits make 950 bytes. With 4 header and 17 side information
            // bytes that is 971, inside the 1044-byte frame, so no frame needs data from an
            // earlier one.
            for (int i = 0; i < 2 * 3800 / 8; ++i) main.Put(random() & 0xFF, 8);
            Append(bytes, Layer3Frame(kMono320, g, main));
        }
        std::string path = "blocks" + std::to_string(index++) + ".mp3";
        WriteFile(path, bytes);
        ExpectMatch(c.name, Reference(path), DecodeBytes(bytes));
    }
}
