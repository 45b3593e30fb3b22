/*
 * Drives the sound manager with constant-valued waves and checks the exact samples the mixer
 * returns. The fixtures put waves in a scratch directory, initialise a manager and pause the
 * device, so playback advances when a test renders. A voice holds its slot until ReapVoices finds
 * it finished, which first takes rendering past the end of its wave. The cache and the
 * software-only mode are shared through the process-wide SoundRefs, and the later tests also use
 * the global SoundMgr and SoundVolume, which their teardown puts back.
 */
#include "sound/CSoundMgr.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/Globals.h"
#include "gfx/CCamera.h"
#include "sound/CSoundCache.h"
#include "sound/SoundEffects.h"
#include "sound/SoundFileTable.h"
#include "sound/SoundShared.h"
#include "support/ScratchDir.h"
#include "tools/formats/WaveWriter.h"

namespace {

// Ids are indices into kTable, so the two must stay in the same order. No file is written for
// kMissing.
constexpr uint32_t kLong = 0, kShort = 1, kStereo = 2, kMissing = 3;
const char* const kTable[] = {"sound\\wav2\\long.wav", "sound\\wav2\\short.wav", "sound\\wav2\\stereo.wav",
                              "sound\\wav2\\missing.wav"};
constexpr size_t kShortFrames = 100;

// The wave has the device's own rate, so one source frame gives one output frame and tests can
// count frames exactly. Samples are interleaved, hence frames times channels values.
WaveSpec Constant(uint16_t channels, size_t frames, int16_t value) {
    WaveSpec spec;
    spec.channels = channels;
    spec.sampleRate = platform::audio::kDeviceRate;
    spec.samples = Pcm16Bytes(std::vector<int16_t>(frames * channels, value));
    return spec;
}

// A manager on the dummy device, its own mixing thread stopped so the test runs the mix.
class SoundMgrOnDevice : public ::testing::Test {
protected:
    void SetUp() override {
        // One second of audio, far longer than the 101 frames or so a test renders, so a long
        // voice is still playing when the short ones have ended.
        ASSERT_TRUE(WriteWaveFile(m_dir.HostPath("sound/wav2/long.wav"), Constant(1, platform::audio::kDeviceRate, 8000)));
        ASSERT_TRUE(WriteWaveFile(m_dir.HostPath("sound/wav2/short.wav"), Constant(1, kShortFrames, 8000)));
        ASSERT_TRUE(WriteWaveFile(m_dir.HostPath("sound/wav2/stereo.wav"), Constant(2, kShortFrames, 8000)));
        // The cache gets 4 slots to match the table, so ids 0 to 3 are in range and id 4 is not.
        ASSERT_TRUE(m_mgr.Init(nullptr, 10000000, 4, kTable));
        platform::audio::SetPausedForTests(true);
    }
    // The output is interleaved stereo: two values per frame, left first. Each call moves the
    // playing voices on by that many frames.
    std::vector<int16_t> Render(size_t frames) {
        std::vector<int16_t> out(frames * 2);
        platform::audio::Render(out.data(), frames);
        return out;
    }
    std::vector<int> BusySlots() const {
        std::vector<int> busy;
        for (int s = 0; s < CSoundMgr::kVoiceSlots; ++s)
            if (m_mgr.VoiceInSlot(s)) busy.push_back(s);
        return busy;
    }
    ScratchDir m_dir;
    CSoundMgr m_mgr;
};

TEST_F(SoundMgrOnDevice, SixtyFourthVoiceIsDroppedAndAFreedSlotIsTheNextUsed) {
    // Slots are handed out from 62 downwards: the 62 long voices fill slots 62 to 1 and the short
    // one gets slot 0, which makes 63 voices and no free slot.
    for (int i = 0; i < 62; ++i) m_mgr.PlaySound3D(kLong, 0, 0, 0, 0, 0);
    m_mgr.PlaySound3D(kShort, 0, 0, 0, 0, 0);
    ASSERT_EQ(m_mgr.FreeSlotCount(), 0u);
    EXPECT_NE(m_mgr.VoiceInSlot(62), nullptr) << "the first voice takes slot 62";
    const CSfxVoice* shortVoice = m_mgr.VoiceInSlot(0);
    ASSERT_NE(shortVoice, nullptr);
    m_mgr.PlaySound3D(kShort, 0, 0, 0, 0, 0);
    EXPECT_EQ(m_mgr.VoiceInSlot(0), shortVoice) << "the 64th voice replaced a playing one";
    EXPECT_EQ(m_mgr.FreeSlotCount(), 0u);

    // One frame past the end of the short wave lets its voice finish while the long ones play on.
    // The slot stays taken until the reap.
    Render(kShortFrames + 1);
    m_mgr.ReapVoices();
    EXPECT_EQ(m_mgr.VoiceInSlot(0), nullptr);
    EXPECT_EQ(m_mgr.FreeSlotCount(), 1u);
    m_mgr.PlaySound3D(kShort, 0, 0, 0, 0, 0);
    EXPECT_NE(m_mgr.VoiceInSlot(0), nullptr);
    EXPECT_EQ(m_mgr.FreeSlotCount(), 0u);
}

TEST_F(SoundMgrOnDevice, OneFinishedVoiceIsReapedPerPassLowestSlotFirst) {
    m_mgr.PlaySound3D(kShort, 0, 0, 0, 0, 0);   // slot 62
    m_mgr.PlaySound3D(kLong, 0, 0, 0, 0, 0);    // slot 61
    m_mgr.PlaySound3D(kShort, 0, 0, 0, 0, 0);   // slot 60
    m_mgr.PlaySound3D(kShort, 0, 0, 0, 0, 0);   // slot 59
    Render(kShortFrames + 1);
    // The three short voices have ended, in slots 59, 60 and 62. The passes free them in that
    // order, and the fourth finds nothing to free because slot 61 still plays.
    const std::vector<std::vector<int>> kAfterEachPass = {{60, 61, 62}, {61, 62}, {61}, {61}};
    for (const std::vector<int>& busy : kAfterEachPass) {
        m_mgr.ReapVoices();
        EXPECT_EQ(BusySlots(), busy);
    }
    EXPECT_EQ(m_mgr.FreeSlotCount(), 62u);
    m_mgr.PlaySound3D(kShort, 0, 0, 0, 0, 0);
    EXPECT_NE(m_mgr.VoiceInSlot(62), nullptr) << "the slot freed last is used first";
}

TEST_F(SoundMgrOnDevice, SoundsThatCannotPlayLeaveTheirSlotFree) {
    m_mgr.PlaySound3D(kMissing, 0, 0, 0, 0, 0);
    m_mgr.PlaySound3D(4, 0, 0, 0, 0, 0);        // beyond the cache's slots
    // A failed start must give its slot back, otherwise missing files would slowly use up the 63
    // slots.
    EXPECT_EQ(m_mgr.FreeSlotCount(), size_t(CSoundMgr::kVoiceSlots));
    EXPECT_TRUE(BusySlots().empty());
}

TEST_F(SoundMgrOnDevice, VoicesOfOneSoundShareItsCachedBuffer) {
    m_mgr.PlaySound3D(kShort, 0, 0, 0, 0, 0);
    m_mgr.PlaySound3D(kShort, 0, 0, 0, 0, 0);
    // 100 mono frames of 2 bytes make 200 bytes. Two separate copies would show as 400.
    EXPECT_EQ(SoundRefs.cache->UsedBytes(), kShortFrames * 2);
    // Both voices are mixed at full volume: 8000 + 8000 = 16000 on each side.
    EXPECT_EQ(Render(1), (std::vector<int16_t>{16000, 16000}));
}

// One sound placed at x, with the left and right samples expected in its first rendered frame.
struct PlaceCase {
    const char* name;
    uint32_t id;
    float x;
    bool turned;                                  // the listener faces -z
    int16_t left, right;
};

TEST_F(SoundMgrOnDevice, MonoSoundsArePositionedAndStereoOnesAreNot) {
    const PlaceCase kCases[] = {
        {"a mono sound at the listener's right is louder on the right", kShort, 1, false, 4000, 8000},
        {"after the listener turns round the same sound is on its left", kShort, 1, true, 8000, 4000},
        {"a stereo sound plays unpositioned", kStereo, 1, false, 8000, 8000},
    };
    for (const PlaceCase& c : kCases) {
        // The first three values are the front vector and the next three the up vector. Turning
        // front from +z to -z swaps the listener's left and right without moving the sound.
        m_mgr.SetListenerOrientation(0, 0, c.turned ? -1.0f : 1.0f, 0, 1, 0, 0);
        m_mgr.PlaySound3D(c.id, 0, c.x, 0, 0, 0);
        std::vector<int16_t> out = Render(1);
        EXPECT_EQ(out[0], c.left) << c.name;
        EXPECT_EQ(out[1], c.right) << c.name;
        // With the frame already rendered this makes 101, so the voice ends and is reaped.
        // Otherwise it would be mixed into the next case.
        Render(kShortFrames);
        m_mgr.ReapVoices();
    }
}

TEST_F(SoundMgrOnDevice, TwoDVoiceIsNeverPositioned) {
    m_mgr.PlaySound(kShort, 0, 0);
    CSfxVoice voice;
    ASSERT_TRUE(voice.Create(kShort, false));
    EXPECT_FALSE(voice.Has3D());
    // A voice created without 3D ignores its position. If this one were panned, the sum with the
    // manager's own 8000 would not be 16000 on both sides.
    voice.SetPosition(5, 0, 0, 0);
    voice.Play(0, true);
    EXPECT_EQ(Render(1), (std::vector<int16_t>{16000, 16000}));
}

TEST_F(SoundMgrOnDevice, SoftwareOnlyModeHasNoThreeD) {
    SoundRefs.softwareOnly = true;                // what a device without mixing capacity gives
    CSfxVoice voice;
    // 3D is asked for but not granted, and Create still succeeds: the voice plays the same 8000 on
    // both sides despite the position set below.
    ASSERT_TRUE(voice.Create(kShort, true));
    EXPECT_FALSE(voice.Has3D());
    voice.SetPosition(1, 0, 0, 0);
    voice.Play(0, false);
    EXPECT_EQ(Render(1), (std::vector<int16_t>{8000, 8000}));
}

TEST_F(SoundMgrOnDevice, ReleaseAllLeavesAManagerThatDoesNothing) {
    m_mgr.PlaySound3D(kShort, 0, 0, 0, 0, 0);
    m_mgr.ReleaseAll();
    EXPECT_FALSE(platform::audio::IsOpen());
    EXPECT_EQ(SoundRefs.cache, nullptr);
    // Calls after the release must be harmless, as the cache pointer is now null. A voice created
    // outside the manager fails for the same missing cache.
    m_mgr.PlaySound3D(kShort, 0, 0, 0, 0, 0);
    m_mgr.ReapVoices();
    EXPECT_TRUE(BusySlots().empty());
    CSfxVoice voice;
    EXPECT_FALSE(voice.Create(kShort, true));
    m_mgr.ReleaseAll();   // a second release is harmless
}

// The process-wide calls with the game's own table.
class SoundEffectsOnDevice : public ::testing::Test {
protected:
    void SetUp() override {
        SoundMgr = std::make_unique<CSoundMgr>();
        ASSERT_TRUE(SoundMgr->Init(nullptr, 10000000, uint32_t(kSoundFileCount), SoundFileTable()));
        platform::audio::SetPausedForTests(true);
    }
    void TearDown() override {
        // The manager goes first, so that the last test finds SoundMgr null. The volume is reset
        // because its test ends at -20000, which would silence later sounds.
        SoundMgr.reset();
        SoundVolume = 0;
    }
    int16_t RenderLeft() {
        int16_t out[2];
        platform::audio::Render(out, 1);
        return out[0];
    }
    ScratchDir m_dir;
};

TEST_F(SoundEffectsOnDevice, SoundNumberNPlaysTableEntryNPlusOne) {
    ASSERT_TRUE(WriteWaveFile(m_dir.HostPath("sound/wav2/out002.wav"), Constant(1, 10, 1000)));
    // This file is entry 550. It exists so that a lookup without the added one would find it and
    // fill slot 61, making the test fail.
    ASSERT_TRUE(WriteWaveFile(m_dir.HostPath("sound/wav2/mb067_sd05.wav"), Constant(1, 10, 1000)));
    PlaySoundEffect(0);
    EXPECT_NE(SoundMgr->VoiceInSlot(62), nullptr) << "sound 0 plays out002";
    PlaySoundEffect(550);
    EXPECT_EQ(SoundMgr->VoiceInSlot(61), nullptr) << "sound 550 is entry 551, beyond the table";
}

TEST_F(SoundEffectsOnDevice, SoundVolumeIsAppliedClampedToTheVolumeRange) {
    ASSERT_TRUE(WriteWaveFile(m_dir.HostPath("sound/wav2/out002.wav"), Constant(1, 10, 10000)));
    // Volume is in hundredths of a decibel: -600 is -6 dB, a factor of 10^(-0.3) or about 0.5012,
    // so 10000 becomes 5012.
    const struct { const char* name; int32_t volume; int16_t left; } kCases[] = {
        {"full volume", 0, 10000},
        {"-600 roughly halves", -600, 5012},
        {"a volume above 0 is full, not louder", 2000, 10000},
        {"a volume below -10000 is silent", -20000, 0},
    };
    for (const auto& c : kCases) {
        SoundVolume = c.volume;
        PlaySoundEffectAt(0, 0, 0, 0);
        EXPECT_EQ(RenderLeft(), c.left) << c.name;
        // The wave has 10 frames and one is already rendered, so 20 more end it. The temporary
        // vector of 40 samples lives until the call returns.
        platform::audio::Render(std::vector<int16_t>(40).data(), 20);
        SoundMgr->ReapVoices();
    }
}

TEST_F(SoundEffectsOnDevice, SampleFolderSoundsPlay) {
    ASSERT_TRUE(PutSampleData(m_dir.Path()));
    // Nothing is rendered here, so the voices cannot finish: five sounds plus the positioned one
    // below hold six slots.
    for (uint16_t number : {69, 347, 407, 408, 409}) PlaySoundEffect(number);
    PlaySoundEffectAt(162, 1, 0, 0);
    EXPECT_EQ(SoundMgr->FreeSlotCount(), size_t(CSoundMgr::kVoiceSlots - 6));
    CSfxVoice first, second;                      // the select scene's two music voices
    EXPECT_TRUE(first.Create(0, false));
    EXPECT_TRUE(second.Create(1, false));
}

TEST_F(SoundEffectsOnDevice, CameraTurnTurnsTheListener) {
    CCamera cam;
    cam.SetEyeXYZ(1000, 500, 0);
    cam.Yaw(1.5707964f);
    platform::audio::Listener listener = platform::audio::CurrentListener();
    // The expected front is the plain difference of target and eye, so its length is the viewing
    // distance and not necessarily 1.
    EXPECT_FLOAT_EQ(listener.front.x, cam.target.x - cam.eye.x);
    EXPECT_FLOAT_EQ(listener.front.y, cam.target.y - cam.eye.y);
    EXPECT_FLOAT_EQ(listener.front.z, cam.target.z - cam.eye.z);
    EXPECT_FLOAT_EQ(listener.top.y, cam.up.y);
}

// No fixture is used, so there is no manager. The calls on a voice whose Create failed must do
// nothing rather than use a missing buffer.
TEST(SoundEffects, DoNothingWithoutTheManager) {
    ASSERT_EQ(SoundMgr, nullptr);
    PlaySoundEffect(347);
    PlaySoundEffectAt(69, 1, 2, 3);
    CSfxVoice voice;
    EXPECT_FALSE(voice.Create(0, false));
    voice.Play(0, true);
    voice.SetVolume(0);
    voice.Stop();
    EXPECT_FALSE(voice.IsPlaying());
}

}  // namespace
