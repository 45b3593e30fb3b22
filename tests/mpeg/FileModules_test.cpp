// The file input module with its ID3 version 1 tag, and the file output module's formats.
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "MpegTestSupport.h"
#include "mpeg/FileOutputModule.h"

using namespace mpegtest;

namespace {

// A decoder with the file input and output modules (and the codec).
struct FileDecoder {
    AudioDecoder* d = nullptr;
    // Ids start at 0 for each kind of module, so the tests select the file input and the file
    // output with id 0 in their own calls.
    FileDecoder() {
        DecoderNew(&d);
        DecoderModule codec, input, output;
        GetMpegCodecModule(&codec);
        GetFileInputModule(&input);
        GetFileOutputModule(&output);
        DecoderAddCodecModule(d, &codec);
        DecoderAddInputModule(d, &input);
        DecoderAddOutputModule(d, &output);
    }
    // Frees the decoder also when a failed ASSERT returns early from the test.
    ~FileDecoder() { DecoderDelete(d); }
    // Keeps a key only when the decoder knows the string. A missing key therefore means "not set",
    // while an empty value means "set but blank", and the tag cases depend on that difference.
    std::map<std::string, std::string> Tags() {
        std::map<std::string, std::string> tags;
        for (const char* name : {"id3/title", "id3/artist", "id3/album", "id3/year", "id3/comment", "id3/genre"}) {
            // Roomy enough, since the text fields of an ID3 version 1 tag hold at most 30
            // characters.
            char value[64];
            if (DecoderGetStatusString(d, name, value, sizeof value) == kDecoderOk) tags[name] = value;
        }
        return tags;
    }
};

// Lays out the 128-byte block: marker at 0, title at 3, artist at 33, year at 93 and genre in the
// last byte. Album and comment keep their spaces. A title longer than 30 characters would run into
// the artist field.
std::vector<uint8_t> Tag(const char* title, uint8_t genre) {
    std::vector<uint8_t> tag(128, ' ');
    std::memcpy(tag.data(), "TAG", 3);
    std::memcpy(tag.data() + 3, title, std::strlen(title));
    std::memcpy(tag.data() + 33, "Artist", 6);
    std::memcpy(tag.data() + 93, "1999", 4);
    tag[127] = genre;
    return tag;
}

// Reads four bytes, lowest first, so at + 3 must lie inside the vector. Widening each byte before
// the shift keeps the top one out of the sign bit of an int.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

} // namespace

// Whether a tag is looked for depends on the file name, and what is found depends on the last 128
// bytes. Each case writes its own file and opens it with a new decoder, so no strings carry over.
TEST(FileInput, Id3v1Tags) {
    struct TagCase {
        const char* name;
        const char* file;
        std::vector<uint8_t> bytes;
        // An empty map means that none of the six strings may be set.
        std::map<std::string, std::string> tags;
    };
    std::vector<uint8_t> tagged = SilentFrames(3);
    Append(tagged, Tag("Song", 79));
    std::vector<uint8_t> blankTitle = SilentFrames(3);
    Append(blankTitle, Tag("", 80));
    std::vector<uint8_t> genre255 = SilentFrames(3);
    Append(genre255, Tag("Song", 255));
    const std::map<std::string, std::string> full = {{"id3/title", "Song"},  {"id3/artist", "Artist"},
                                                     {"id3/album", ""},      {"id3/year", "1999"},
                                                     {"id3/comment", ""},    {"id3/genre", "Hard Rock"}};
    std::map<std::string, std::string> blank = full;
    // The title stays present but blank, because its padding spaces are trimmed; the genre key
    // disappears, because number 80 has no name.
    blank["id3/title"] = "";
    blank.erase("id3/genre");
    std::map<std::string, std::string> noGenre = full;
    noGenre.erase("id3/genre");
    const TagCase cases[] = {
        {"genre 79 is the last name", "a.mp3", tagged, full},
        {"a title of spaces is empty and genre 80 has no name", "b.mp3", blankTitle, blank},
        {"genre 255 has no name", "c.mp3", genre255, noGenre},
        {"upper-case .MP3 is not searched", "d.MP3", tagged, {}},
        {"the name .mp3 alone is not searched", ".mp3", tagged, {}},
        {"a 100-byte file has no tag", "e.mp3", std::vector<uint8_t>(100, 0), {}},
    };
    for (const TagCase& c : cases) {
        WriteFile(c.file, c.bytes);
        FileDecoder f;
        ASSERT_EQ(DecoderInputNew(f.d, c.file, 0), kDecoderOk) << c.name;
        ASSERT_EQ(DecoderInputOpen(f.d), kDecoderOk) << c.name;
        EXPECT_EQ(f.Tags(), c.tags) << c.name;
        // The size covers the whole file, tag included: three frames of 417 bytes and the tag make
        // 1379.
        EXPECT_EQ(f.d->input.size, c.bytes.size()) << c.name;
    }
}

// Choosing an input does not touch the disk, so a missing file is reported when it is opened. An
// empty name is refused at once.
TEST(FileInput, OpenFailures) {
    FileDecoder f;
    std::vector<std::string> notices;
    // The callback is a plain function pointer, so the lambda cannot capture anything. A static
    // pointer can be used without a capture.
    static std::vector<std::string>* seen;
    seen = &notices;
    DecoderSetNotify(f.d, [](uint32_t, int32_t, int32_t, const char* m, const char* d) {
        seen->push_back(std::string(m) + " / " + d);
    }, 0);
    ASSERT_EQ(DecoderInputNew(f.d, "missing.mp3", 0), kDecoderOk);
    EXPECT_EQ(DecoderInputOpen(f.d), kDecoderFileNotFound);
    EXPECT_EQ(DecoderInputNew(f.d, "", 0), kDecoderInvalidParameters);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0], "cannot open input file / file not found");
    EXPECT_EQ(notices[1], "internal error / null params or null/empty input name");
}

// The prefix of the output name selects the format and is cut off before the file is created. The
// file is examined after the close, when the header has its final counts.
TEST(FileOutput, Formats) {
    struct OutputCase {
        const char* name;
        const char* output;
        const char* file;
        // Zero skips the write, which tests a file that is opened and closed without learning a
        // sample format.
        uint32_t bytes;
        bool wave;
    };
    const OutputCase cases[] = {
        {"wav: writes the header with the final counts", "wav:out1.wav", "out1.wav", 1000, true},
        {"raw: writes samples only", "raw:out2.raw", "out2.raw", 1000, false},
        {"no prefix is raw and keeps the name", "out3.raw", "out3.raw", 1000, false},
        {"sun: writes samples only, to the name without the prefix", "sun:out4.au", "out4.au", 1000, false},
        {"a WAVE file closed before any write holds the header", "wav:out5.wav", "out5.wav", 0, true},
    };
    std::vector<uint8_t> samples(1000);
    // The values run from 0 to 255 and start over, so shifted or dropped bytes would be noticed.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = uint8_t(i);
    for (const OutputCase& c : cases) {
        FileDecoder f;
        ASSERT_EQ(DecoderOutputNew(f.d, c.output, 0), kDecoderOk) << c.name;
        ASSERT_EQ(DecoderOutputOpen(f.d), kDecoderOk) << c.name;
        if (c.bytes) {
            // Two bytes per sample and two channels make 4 bytes per sample frame, so 1000 bytes
            // are 250 sample frames.
            ASSERT_EQ(DecoderOutputWrite(f.d, samples.data(), c.bytes, 2, 2, 44100), kDecoderOk) << c.name;
        }
        ASSERT_EQ(DecoderOutputClose(f.d), kDecoderOk) << c.name;
        std::vector<uint8_t> file = ReadFile(c.file);
        // The size of a RIFF header with one format chunk and one data chunk header; the samples
        // follow directly.
        size_t header = c.wave ? 44 : 0;
        ASSERT_EQ(file.size(), header + c.bytes) << c.name;
        EXPECT_TRUE(std::equal(samples.begin(), samples.begin() + c.bytes, file.begin() + std::ptrdiff_t(header)))
            << c.name;
        if (!c.wave) continue;
        EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "RIFF") << c.name;
        // The RIFF size leaves out its own first 8 bytes: 44 + 1000 - 8 = 1036.
        EXPECT_EQ(Le32(file, 4), c.bytes + 36) << c.name;
        EXPECT_EQ(Le32(file, 24), 44100u) << c.name;
        // 44100 sample frames of 4 bytes each per second. The file without a write must show the
        // same rate and layout, so these are also the defaults.
        EXPECT_EQ(Le32(file, 28), 176400u) << c.name;
        // Low bytes of 16-bit fields: the block size here and the channel count below.
        EXPECT_EQ(file[32], 4) << c.name;
        EXPECT_EQ(file[22], 2) << c.name;
        EXPECT_EQ(Le32(file, 40), c.bytes) << c.name;
    }
}

// Runs the built program from start to end. A frame gives 1152 samples x 2 channels x 2 bytes =
// 4608 bytes, so five give 23040 behind the header. An input that is missing must make the program
// exit with failure.
TEST(FileOutput, DecodeToolWritesWave) {
    WriteFile("tool.mp3", SilentFrames(5));
    std::string tool = std::string(ORVEN_BIN_DIR) + "/orven-mpeg-decode";
    ASSERT_TRUE(Shell(tool + " tool.mp3 wav:tool.wav"));
    std::vector<uint8_t> wav = ReadFile("tool.wav");
    ASSERT_EQ(wav.size(), 44u + 5 * 4608);
    EXPECT_EQ(Le32(wav, 40), 5u * 4608);
    EXPECT_FALSE(Shell(tool + " missing.mp3 raw:x.raw"));
}
