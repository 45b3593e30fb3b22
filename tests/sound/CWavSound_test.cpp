/*
 * Checks which wave files a sound accepts, what it reports about them and how it is unloaded and
 * reloaded. The fixture writes one good or deliberately unsuitable file per table entry, then sets
 * SoundRefs by hand, since no manager is initialised here. LoadId reads the file table and the
 * software-only flag from that shared state, so a test sets them before it loads.
 */
#include "sound/CWavSound.h"

#include <gtest/gtest.h>

#include "sound/SoundShared.h"
#include "support/ScratchDir.h"
#include "tools/formats/WaveWriter.h"

namespace {

// The position is the id used in the cases. There are seven entries, so id 7 is the first one past
// the end.
const char* const kTable[] = {"sound\\wav2\\mono.wav", "sound\\wav2\\stereo.wav", "sound\\wav2\\adpcm.wav",
                              "sound\\wav2\\deep.wav", "sound\\wav2\\missing.wav", "sound\\wav2\\broken.wav",
                              "sound\\wav3\\eight.wav"};

class CWavSoundFiles : public ::testing::Test {
protected:
    void SetUp() override {
        WaveSpec mono;
        // Four 16-bit samples make 8 bytes. The stereo copy keeps the same 8 bytes, read as two
        // frames.
        mono.samples = Pcm16Bytes({1, 2, 3, 4});
        WaveSpec stereo = mono;
        stereo.channels = 2;
        WaveSpec adpcm = mono;
        adpcm.formatTag = 2;
        adpcm.extra = {0, 0};
        WaveSpec deep = mono;
        deep.bitsPerSample = 24;
        // Nine bytes are three whole 24-bit samples, so the sample width is the reason for the
        // refusal, not a broken length.
        deep.samples.resize(9);
        WaveSpec eight;
        eight.bitsPerSample = 8;
        eight.samples = {0x80, 0xFF, 0x00};
        ASSERT_TRUE(WriteWaveFile(m_dir.HostPath("sound/wav2/mono.wav"), mono));
        ASSERT_TRUE(WriteWaveFile(m_dir.HostPath("sound/wav2/stereo.wav"), stereo));
        ASSERT_TRUE(WriteWaveFile(m_dir.HostPath("sound/wav2/adpcm.wav"), adpcm));
        ASSERT_TRUE(WriteWaveFile(m_dir.HostPath("sound/wav2/deep.wav"), deep));
        WaveSpec cut;
        cut.riffId = "RIFX";
        ASSERT_TRUE(WriteWaveFile(m_dir.HostPath("sound/wav2/broken.wav"), cut));
        ASSERT_TRUE(WriteWaveFile(m_dir.HostPath("sound/wav3/eight.wav"), eight));
        // Named by number, in the root of the scratch directory. Table entry 5 is the broken file,
        // so a successful load of id 5 proves the table was not used.
        ASSERT_TRUE(WriteWaveFile(m_dir.HostPath("5.wav"), mono));
        SoundRefs = SoundShared{};
        SoundRefs.fileTable = kTable;
    }
    // SoundRefs is process-wide. Leaving kTable in it would carry this table into other tests.
    void TearDown() override { SoundRefs = SoundShared{}; }
    ScratchDir m_dir;
};

struct LoadCase {
    const char* name;
    uint32_t id;
    bool softwareOnly;
    bool loads;
    uint32_t size;
    bool has3D;
};

TEST_F(CWavSoundFiles, LoadsOnlyPlayablePcmFiles) {
    const LoadCase kCases[] = {
        {"a mono file gets 3D control", 0, false, true, 8, true},
        {"a stereo file has no 3D control", 1, false, true, 8, false},
        {"in the software-only mode a mono file has no 3D control", 0, true, true, 8, false},
        {"an 8-bit file from wav3 loads", 6, false, true, 3, true},
        {"a non-PCM file gives no sound", 2, false, false, 0, false},
        {"a 24-bit file gives no sound", 3, false, false, 0, false},
        {"a missing file gives no sound", 4, false, false, 0, false},
        {"a file that is not RIFF gives no sound", 5, false, false, 0, false},
        {"an id beyond the table gives no sound, not a read past it", 7, false, false, 0, false},
    };
    for (const LoadCase& c : kCases) {
        SoundRefs.softwareOnly = c.softwareOnly;
        // A new sound for each case, so that the size or buffer of an earlier load cannot pass for
        // the result of a failed one.
        CWavSound sound;
        EXPECT_EQ(sound.LoadId(c.id), c.loads) << c.name;
        EXPECT_EQ(sound.IsUnloaded(), !c.loads) << c.name;
        EXPECT_EQ(sound.GetSize(), c.size) << c.name;
        // The buffer is looked at after a successful load, as a refused file leaves none to
        // inspect.
        if (c.loads) {
            EXPECT_EQ(sound.Buffer()->allows3D, c.has3D) << c.name;
        }
    }
}

TEST_F(CWavSoundFiles, WithoutATableFilesAreNamedByNumber) {
    SoundRefs.fileTable = {};
    CWavSound sound;
    EXPECT_TRUE(sound.LoadId(5));
    EXPECT_EQ(sound.GetSize(), 8u);
}

TEST_F(CWavSoundFiles, UnloadKeepsTheIdAndSizeForTheReload) {
    CWavSound sound;
    ASSERT_TRUE(sound.LoadId(1));
    // Unload drops the buffer but not the id, which is what Reload needs to find the file again.
    // The two channels below show that the stereo file came back.
    sound.Unload();
    EXPECT_TRUE(sound.IsUnloaded());
    EXPECT_EQ(sound.Id(), 1);
    EXPECT_EQ(sound.GetSize(), 8u);
    EXPECT_TRUE(sound.Reload());
    EXPECT_EQ(sound.Buffer()->channels, 2);
}

}  // namespace
