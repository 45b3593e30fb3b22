/*
 * Tests the RIFF WAVE reader and writer on images in memory, raw samples in memory and files on
 * disk. BuildWaveFile makes the inputs, and a WaveSpec can be bent to give a wrong size, a missing
 * chunk or a short format. Opening finds the format and the data, then reads move a cursor that
 * stops at the end of the data until ResetFile takes it back. The disk tests also hold the class's
 * own writer to the byte layout of the fixture writer.
 */
#include "sound/CWaveFile.h"

#include <gtest/gtest.h>

#include "platform/Files.h"
#include "support/ScratchDir.h"
#include "tools/formats/WaveWriter.h"

namespace {

// The other fields keep the WaveSpec defaults, which the open test relies on: one channel, 22050
// Hz, 16 bits.
WaveSpec Pcm(std::vector<int16_t> samples) {
    WaveSpec spec;
    spec.samples = Pcm16Bytes(samples);
    return spec;
}

// Asks for 16 bytes more than the reported size. A reader that ran on past the data would return
// extra bytes and fail the caller's comparison, while a correct one is trimmed to what it read.
std::vector<uint8_t> ReadAll(CWaveFile& wave) {
    std::vector<uint8_t> out(wave.GetSize() + 16);
    uint32_t got = 0;
    EXPECT_EQ(wave.Read(out.data(), uint32_t(out.size()), &got), hr::S_OK);
    out.resize(got);
    return out;
}

// One edited file and what opening it should give. The fields after result matter just when the
// file opens.
struct OpenCase {
    const char* name;
    WaveSpec spec;
    int32_t result;
    uint16_t extraSize;
    std::vector<uint8_t> extra;
    uint32_t dataSize;
};

std::vector<OpenCase> OpenCases() {
    std::vector<OpenCase> cases;
    // Starts from a good file of three samples and lets edit change one aspect. The default data
    // size of 6 is those three samples at 2 bytes each.
    auto add = [&](const char* name, auto edit, int32_t result, uint32_t dataSize = 6, uint16_t extraSize = 0,
                   std::vector<uint8_t> extra = {}) {
        WaveSpec spec = Pcm({1, 2, 3});
        edit(spec);
        cases.push_back({name, spec, result, extraSize, extra, dataSize});
    };
    add("a plain PCM file opens", [](WaveSpec&) {}, hr::S_OK);
    add("a first chunk other than RIFF fails", [](WaveSpec& s) { s.riffId = "LIST"; }, hr::E_FAIL);
    add("a form type other than WAVE fails", [](WaveSpec& s) { s.formType = "AVI "; }, hr::E_FAIL);
    add("a fmt chunk shorter than 16 bytes fails", [](WaveSpec& s) { s.fmtBytes = 14; }, hr::E_FAIL);
    add("a file without a data chunk fails", [](WaveSpec& s) { s.omitData = true; }, hr::E_FAIL);
    add("a PCM file with an 18-byte fmt has extra size 0", [](WaveSpec& s) { s.pcmFmt18 = true; }, hr::S_OK);
    add("a non-PCM format keeps its extra bytes", [](WaveSpec& s) { s.formatTag = 2; s.extra = {9, 8, 7, 6}; },
        hr::S_OK, 6, 4, {9, 8, 7, 6});
    // The size field promises 40 extra bytes where the chunk holds 2. Trusting it would read
    // beyond the chunk.
    add("an extra size larger than the fmt chunk fails, not reads past it",
        [](WaveSpec& s) { s.formatTag = 2; s.extra = {9, 8}; s.extraSizeField = 40; }, hr::E_FAIL);
    // Beyond the 16 common bytes a non-PCM format needs a 2-byte extra size. Here the chunk ends
    // just before it.
    add("a non-PCM fmt of 16 bytes without its extra size fails",
        [](WaveSpec& s) { s.formatTag = 2; s.fmtBytes = 16; s.fmtSize = 16; }, hr::E_FAIL);
    // The 3-byte LIST chunk is followed by a pad byte and the 2-byte junk chunk is not. Without
    // that pad byte the next chunk header would be read one byte too early.
    add("chunks before fmt are skipped, odd ones with their pad byte",
        [](WaveSpec& s) { s.chunksBefore = {{"LIST", {1, 2, 3}}, {"junk", {0, 0}}}; }, hr::S_OK);
    add("a data size past the end of the file is cut to the bytes present",
        [](WaveSpec& s) { s.dataSize = 1000000; }, hr::S_OK, 6);
    add("a RIFF size past the end of the file is cut", [](WaveSpec& s) { s.riffSize = 0x7FFFFFFF; }, hr::S_OK);
    // Four bytes cover the form type WAVE and nothing more, so the fmt chunk lies outside the RIFF
    // chunk.
    add("a RIFF size too small to hold fmt fails", [](WaveSpec& s) { s.riffSize = 4; }, hr::E_FAIL);
    // Sizes near 4 GiB test for wrap-around: the fmt body starts at offset 20, and 20 + 0xFFFFFFF0
    // in 32 bits is 4, which would send the search backwards.
    add("a fmt size that hides the data chunk fails", [](WaveSpec& s) { s.fmtSize = 0xFFFFFFF0u; }, hr::E_FAIL);
    return cases;
}

TEST(CWaveFile, OpensWellFormedFilesAndRefusesBrokenOnes) {
    for (const OpenCase& c : OpenCases()) {
        CWaveFile wave;
        EXPECT_EQ(wave.OpenImage(BuildWaveFile(c.spec)), c.result) << c.name;
        if (c.result != hr::S_OK) {
            // A failed open must leave the object closed, so a read is refused as uninitialised
            // instead of working on a half-parsed file.
            uint32_t got = 0;
            uint8_t byte;
            EXPECT_EQ(wave.Read(&byte, 1, &got), hr::CO_E_NOTINITIALIZED) << c.name << ": left open";
            continue;
        }
        // The checks below dereference the format, so the test has to stop here if it is null.
        ASSERT_NE(wave.Format(), nullptr) << c.name;
        EXPECT_EQ(wave.Format()->formatTag, c.spec.formatTag) << c.name;
        EXPECT_EQ(wave.Format()->channels, 1) << c.name;
        EXPECT_EQ(wave.Format()->samplesPerSec, 22050u) << c.name;
        EXPECT_EQ(wave.Format()->bitsPerSample, 16) << c.name;
        EXPECT_EQ(wave.Format()->extraSize, c.extraSize) << c.name;
        EXPECT_EQ(wave.Format()->extra, c.extra) << c.name;
        EXPECT_EQ(wave.GetSize(), c.dataSize) << c.name;
        EXPECT_EQ(ReadAll(wave), Pcm16Bytes({1, 2, 3})) << c.name;
    }
}

TEST(CWaveFile, EmptyAndTinyFilesFail) {
    // The RIFF header with its form type takes 12 bytes. The lengths are an empty file, the chunk
    // id alone and one byte short of the header.
    for (size_t n : {0u, 4u, 11u}) {
        std::vector<uint8_t> image = BuildWaveFile(Pcm({1}));
        image.resize(n);
        CWaveFile wave;
        EXPECT_EQ(wave.OpenImage(image), hr::E_FAIL) << n << " bytes";
    }
}

TEST(CWaveFile, ReadStopsAtTheEndOfTheDataAndResetRewinds) {
    CWaveFile wave;
    ASSERT_EQ(wave.OpenImage(BuildWaveFile(Pcm({10, 20, 30}))), hr::S_OK);
    uint8_t buf[16];
    // Starts at a value no read here returns, so a call that left the count unset would be
    // noticed.
    uint32_t got = 99;
    ASSERT_EQ(wave.Read(buf, 4, &got), hr::S_OK);
    EXPECT_EQ(got, 4u);
    // Four of the 6 bytes are gone, so 2 remain: the sample 30, low byte first. Reading at the end
    // is a success with a count of 0, not an error.
    ASSERT_EQ(wave.Read(buf, 16, &got), hr::S_OK);
    EXPECT_EQ(got, 2u);
    EXPECT_EQ(buf[0], 30);
    ASSERT_EQ(wave.Read(buf, 16, &got), hr::S_OK);
    EXPECT_EQ(got, 0u);
    ASSERT_EQ(wave.ResetFile(), hr::S_OK);
    ASSERT_EQ(wave.Read(buf, 16, &got), hr::S_OK);
    EXPECT_EQ(got, 6u);
    // The file is open at this point, so the refusal comes from the null pointer and not from the
    // state of the object.
    EXPECT_EQ(wave.Read(nullptr, 16, &got), hr::E_INVALIDARG);
    EXPECT_EQ(wave.Read(buf, 16, nullptr), hr::E_INVALIDARG);
}

TEST(CWaveFile, CallsWithoutAnOpenFileAreRefused) {
    CWaveFile wave;
    uint8_t buf[4];
    uint32_t n = 0;
    EXPECT_EQ(wave.Read(buf, 4, &n), hr::CO_E_NOTINITIALIZED);
    EXPECT_EQ(wave.Write(4, buf, &n), hr::CO_E_NOTINITIALIZED);
    EXPECT_EQ(wave.ResetFile(), hr::CO_E_NOTINITIALIZED);
    EXPECT_EQ(wave.Close(), hr::CO_E_NOTINITIALIZED);
    // Opening for reading takes a null format, as the later tests show, so the null name is what
    // is refused here.
    EXPECT_EQ(wave.Open(nullptr, nullptr, CWaveFile::kModeRead), hr::E_INVALIDARG);
    EXPECT_EQ(wave.Open("no such file.wav", nullptr, CWaveFile::kModeRead), hr::E_FAIL);
}

TEST(CWaveFile, MemorySourceReadsRawSamplesOnly) {
    const uint8_t data[5] = {1, 2, 3, 4, 5};
    WaveFormat format;
    format.channels = 1;
    format.samplesPerSec = 11025;
    format.bitsPerSample = 8;
    CWaveFile wave;
    // Write mode is refused for memory, and the same object must still open for reading
    // afterwards.
    EXPECT_EQ(wave.OpenFromMemory(data, 5, &format, CWaveFile::kModeWrite), hr::E_NOTIMPL);
    ASSERT_EQ(wave.OpenFromMemory(data, 5, &format, CWaveFile::kModeRead), hr::S_OK);
    EXPECT_EQ(wave.Format()->samplesPerSec, 11025u);
    uint8_t buf[8] = {};
    uint32_t got = 0;
    ASSERT_EQ(wave.Read(buf, 3, &got), hr::S_OK);
    EXPECT_EQ(got, 3u);
    ASSERT_EQ(wave.Read(buf, 8, &got), hr::S_OK);
    EXPECT_EQ(got, 2u);   // measured from where the last read stopped
    EXPECT_EQ(buf[0], 4);
    uint32_t wrote = 0;
    // The object is open, so the answer is not implemented rather than not initialised.
    EXPECT_EQ(wave.Write(1, data, &wrote), hr::E_NOTIMPL);
}

class CWaveFileOnDisk : public ::testing::Test {
protected:
    std::vector<uint8_t> FileBytes(const std::string& name) {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(platform::files::ReadWholeFile(name, bytes));
        return bytes;
    }
    ScratchDir m_dir;
};

TEST_F(CWaveFileOnDisk, WrittenFileReadsBackAndMatchesTheLayout) {
    struct RoundTrip { const char* name; WaveSpec spec; };
    WaveSpec adpcm = Pcm({7, -7, 300});
    adpcm.formatTag = 2;
    adpcm.extra = {1, 2, 3};                              // odd: the fmt chunk gets a pad byte
    WaveSpec odd;
    odd.bitsPerSample = 8;
    odd.samples = {0x80, 0x90, 0xA0};                     // odd: the data chunk gets a pad byte
    // The samples include both 16-bit extremes, so a sign or byte-order slip would show in the
    // comparison.
    const RoundTrip kCases[] = {{"pcm16", Pcm({1, -1, 32767, -32768})}, {"adpcm", adpcm}, {"odd8", odd}};
    for (const RoundTrip& c : kCases) {
        WaveFormat format;
        format.formatTag = c.spec.formatTag;
        format.channels = c.spec.channels;
        format.samplesPerSec = c.spec.sampleRate;
        format.bitsPerSample = c.spec.bitsPerSample;
        // Bytes per frame: 1 channel of 16 bits gives 2, and 8 bits gives 1. The byte rate below
        // follows from it, for example 22050 * 2 = 44100.
        format.blockAlign = uint16_t(c.spec.channels * c.spec.bitsPerSample / 8);
        format.avgBytesPerSec = c.spec.sampleRate * format.blockAlign;
        format.extraSize = uint16_t(c.spec.extra.size());
        format.extra = c.spec.extra;
        std::string file = std::string("sound\\") + c.name + ".wav";
        // The directory has to exist before the file in it is opened for writing.
        platform::files::CreateDirectory("sound");
        {
            CWaveFile out;
            ASSERT_EQ(out.Open(file.c_str(), &format, CWaveFile::kModeWrite), hr::S_OK) << c.name;
            uint32_t wrote = 0;
            ASSERT_EQ(out.Write(uint32_t(c.spec.samples.size()), c.spec.samples.data(), &wrote), hr::S_OK);
            EXPECT_EQ(wrote, c.spec.samples.size());
            // The file is closed before its bytes are compared, so the check sees the finished
            // file and not one still being written.
            ASSERT_EQ(out.Close(), hr::S_OK) << c.name;
        }
        // Compares two separate writers byte for byte, including sizes and pad bytes. Reading back
        // alone would miss a mistake shared by the class's own reader and writer.
        EXPECT_EQ(FileBytes(file), BuildWaveFile(c.spec)) << c.name << ": layout differs from the fixture writer";
        CWaveFile in;
        ASSERT_EQ(in.Open(file.c_str(), nullptr, CWaveFile::kModeRead), hr::S_OK) << c.name;
        EXPECT_EQ(in.Format()->formatTag, format.formatTag) << c.name;
        EXPECT_EQ(in.Format()->extra, format.extra) << c.name;
        EXPECT_EQ(in.Format()->avgBytesPerSec, format.avgBytesPerSec) << c.name;
        EXPECT_EQ(ReadAll(in), c.spec.samples) << c.name;
    }
}

TEST_F(CWaveFileOnDisk, FileNamesAreGamePathsMatchedWithoutCase) {
    ASSERT_TRUE(WriteWaveFile(m_dir.HostPath("sound/wav2/Hit.wav"), Pcm({5})));
    CWaveFile wave;
    // The name differs from the file on disk in case and separators. The 2 bytes below are its
    // single sample.
    EXPECT_EQ(wave.Open("SOUND\\wav2\\hit.WAV", nullptr, CWaveFile::kModeRead), hr::S_OK);
    EXPECT_EQ(wave.GetSize(), 2u);
}

}  // namespace
