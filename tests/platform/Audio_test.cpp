/*
 * Checks the mixer's arithmetic, the stop notices and the device around them. The first tests
 * build VoiceState objects by hand and call MixVoices, which needs no open device. The AudioDevice
 * tests open the device but pause it, so that voices move on when the test calls Render and the
 * results are exact. The last tests let the device's own thread do the mixing and wait for a stop
 * notice, or read what SDL wrote to disk. Output is 16-bit stereo, left before right.
 */
#include "platform/Audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/System.h"
#include "support/ScopedEnv.h"

namespace {

using platform::audio::MakeSampleBuffer;
using platform::audio::PcmFormat;
using platform::audio::VoiceState;

// Writes each value as two bytes, low byte first: -200 is 0xFF38 and becomes 38 FF.
std::vector<uint8_t> Pcm16(std::initializer_list<int> values) {
    std::vector<uint8_t> bytes;
    for (int v : values) {
        bytes.push_back(uint8_t(v & 0xFF));
        bytes.push_back(uint8_t((v >> 8) & 0xFF));
    }
    return bytes;
}

// Makes a voice that can be mixed without a device. The buffer must not be null, since its
// allows3D decides whether the voice starts out positioned.
VoiceState Playing(platform::audio::SampleBufferPtr buffer, int32_t volume = 0) {
    VoiceState v;
    v.buffer = std::move(buffer);
    v.playing = true;
    v.volume = volume;
    v.spatial = v.buffer->allows3D;
    return v;
}

std::vector<int16_t> Mix(std::vector<VoiceState*> voices, size_t frames,
                         const platform::audio::Listener& listener = platform::audio::Listener{}) {
    // Filled with an arbitrary value instead of zero, so a frame the mixer fails to write cannot
    // pass for silence.
    std::vector<int16_t> out(frames * 2, 12345);
    platform::audio::MixVoices(voices, listener, out.data(), frames);
    return out;
}

// Channels, rate and bits. At 44100 Hz one input sample gives one output frame, so expected values
// can be read straight off the input.
const PcmFormat kMono16{1, 44100, 16};

// Formats, samples and volumes run in parallel: entry i of each belongs to voice i.
struct MixCase {
    const char* name;
    std::vector<PcmFormat> formats;               // one voice per format
    std::vector<std::vector<uint8_t>> samples;
    std::vector<int32_t> volumes;
    bool playing;
    std::vector<int16_t> expected;                // interleaved left, right
    int tolerance;
};

TEST(AudioMix, ExactSamples) {
    // Volume is in hundredths of a decibel, so -600 scales by 10^(-600/2000), about 0.5012, and
    // turns 10000 into 5012. An 8-bit sample becomes (value - 128) * 256: 192 gives 16384. At
    // 22050 Hz the position moves half a sample per frame, so 1000 and 3000 have 2000 between
    // them, and the last sample is held for its second half. In the row with a part frame, 5 bytes
    // hold one 4-byte stereo frame and the odd byte is ignored.
    const MixCase kCases[] = {
        {"one voice at full volume passes its samples unchanged", {kMono16}, {Pcm16({100, -200, 300})},
         {0}, true, {100, 100, -200, -200, 300, 300}, 0},
        {"two voices are summed", {kMono16, kMono16}, {Pcm16({1000, -1000}), Pcm16({250, 250})}, {0, 0},
         true, {1250, 1250, -750, -750}, 0},
        {"a sum past the 16-bit range saturates instead of wrapping", {kMono16, kMono16},
         {Pcm16({20000, -20000}), Pcm16({20000, -20000})}, {0, 0}, true, {32767, 32767, -32768, -32768}, 0},
        {"volume -600 roughly halves", {kMono16}, {Pcm16({10000})}, {-600}, true, {5012, 5012}, 1},
        {"volume -10000 is silent", {kMono16}, {Pcm16({30000})}, {-10000}, true, {0, 0}, 0},
        {"a volume above 0 is clamped to full, not amplified", {kMono16}, {Pcm16({10000})}, {500}, true,
         {10000, 10000}, 0},
        {"a volume below -10000 is clamped to silent", {kMono16}, {Pcm16({10000})}, {-30000}, true, {0, 0}, 0},
        {"a stopped voice is silent", {kMono16}, {Pcm16({10000, 10000})}, {0}, false, {0, 0, 0, 0}, 0},
        {"8-bit samples are unsigned around 128", {{1, 44100, 8}}, {{192, 64, 128}}, {0}, true,
         {16384, 16384, -16384, -16384, 0, 0}, 0},
        {"stereo keeps its channels apart", {{2, 44100, 16}}, {Pcm16({1000, -3000, 7, 8})}, {0}, true,
         {1000, -3000, 7, 8}, 0},
        {"22050 Hz is resampled with a point between each pair", {{1, 22050, 16}}, {Pcm16({0, 1000, 3000})},
         {0}, true, {0, 0, 500, 500, 1000, 1000, 2000, 2000, 3000, 3000, 3000, 3000, 0, 0}, 0},
        {"88200 Hz skips every other sample", {{1, 88200, 16}}, {Pcm16({10, 20, 30, 40})}, {0}, true,
         {10, 10, 30, 30, 0, 0}, 0},
        {"a part frame at the end is dropped", {{2, 44100, 16}}, {{1, 0, 2, 0, 3}}, {0}, true, {1, 2, 0, 0}, 0},
    };
    for (const MixCase& c : kCases) {
        std::vector<VoiceState> voices;
        for (size_t i = 0; i < c.formats.size(); ++i) {
            voices.push_back(Playing(MakeSampleBuffer(c.formats[i], c.samples[i], false), c.volumes[i]));
            voices.back().playing = c.playing;
        }
        std::vector<VoiceState*> pointers;
        // Pointers are taken after the vector is complete, because a push_back that reallocates
        // would leave earlier ones dangling.
        for (VoiceState& v : voices) pointers.push_back(&v);
        // The length of the expected list sets how many frames are mixed, so trailing zeros in a
        // row check what follows the end of the sound.
        std::vector<int16_t> out = Mix(pointers, c.expected.size() / 2);
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_NEAR(out[i], c.expected[i], c.tolerance) << c.name << " at sample " << i;
    }
}

// The sample data is the same harmless pair throughout, so the null result is due to the format:
// channels other than 1 or 2, a rate of 0, or bits other than 8 or 16.
TEST(AudioMix, UnplayableFormatsGiveNoBuffer) {
    const PcmFormat kBad[] = {{0, 44100, 16}, {3, 44100, 16}, {1, 0, 16}, {1, 44100, 24}, {1, 44100, 4}};
    for (const PcmFormat& f : kBad) EXPECT_EQ(MakeSampleBuffer(f, Pcm16({1, 2}), false), nullptr);
}

// The sound ends halfway through the call: two frames carry samples and the other two are silence.
// Taking the signal clears it, so the second TakeSignal finds nothing.
TEST(AudioMix, VoiceAtItsEndStopsRewindsAndSignalsOnce) {
    platform::audio::StopNotice notice;
    VoiceState v = Playing(MakeSampleBuffer(kMono16, Pcm16({5, 6}), false));
    v.stopNotice = &notice;
    std::vector<int16_t> out = Mix({&v}, 4);
    EXPECT_EQ(out, (std::vector<int16_t>{5, 5, 6, 6, 0, 0, 0, 0}));
    EXPECT_FALSE(v.playing);
    EXPECT_EQ(v.cursor, 0u);
    EXPECT_TRUE(notice.TakeSignal());
    EXPECT_FALSE(notice.TakeSignal());
}

TEST(AudioMix, LoopingVoiceWrapsWithoutStopping) {
    platform::audio::StopNotice notice;
    VoiceState v = Playing(MakeSampleBuffer(kMono16, Pcm16({1, 2, 3}), false));
    v.looping = true;
    v.stopNotice = &notice;
    // Seven frames over three samples make two full passes and one sample of a third, so the wrap
    // happens twice within one call.
    std::vector<int16_t> out = Mix({&v}, 7);
    EXPECT_EQ(out, (std::vector<int16_t>{1, 1, 2, 2, 3, 3, 1, 1, 2, 2, 3, 3, 1, 1}));
    EXPECT_TRUE(v.playing);
    EXPECT_FALSE(notice.TakeSignal());
}

// A buffer without samples is still a valid buffer, and its voice has to signal its end like any
// other, or code waiting for the notice would wait for good.
TEST(AudioMix, EmptyBufferEndsAtOnce) {
    platform::audio::StopNotice notice;
    VoiceState v = Playing(MakeSampleBuffer(kMono16, {}, false));
    v.stopNotice = &notice;
    EXPECT_EQ(Mix({&v}, 2), (std::vector<int16_t>{0, 0, 0, 0}));
    EXPECT_TRUE(notice.TakeSignal());
}

struct PlaceCase {
    const char* name;
    platform::audio::Vec3 position;
    bool stereo;
    bool spatial;
    int16_t left, right;
};

TEST(AudioMix, PositionedMonoSources) {
    // The listener stands at the origin looking along +z with +y up, so +x is its right.
    const PlaceCase kCases[] = {
        {"a source at the listener plays at full on both sides", {0, 0, 0}, false, true, 8000, 8000},
        {"a source at the right is louder on the right", {1, 0, 0}, false, true, 4000, 8000},
        {"a source at the left is louder on the left", {-1, 0, 0}, false, true, 8000, 4000},
        {"a source straight ahead is centred", {0, 0, 1}, false, true, 8000, 8000},
        {"inside the minimum distance there is no fall-off", {0, 0, 0.5f}, false, true, 8000, 8000},
        {"four units away falls to a quarter", {0, 0, 4}, false, true, 2000, 2000},
        {"with 3D off a source is not positioned", {4, 0, 0}, false, false, 8000, 8000},
        {"a stereo source is never positioned", {4, 0, 0}, true, true, 8000, 8000},
        {"a position that is not a number is silent, not noise", {NAN, 0, 0}, false, true, 0, 0},
    };
    // The side turned away from a source gets half, so x = 1 gives 4000 on the left and 8000 on
    // the right. Distance divides the level once it exceeds 1: at z = 4, 8000 becomes 2000, while
    // 0.5 leaves it alone.
    for (const PlaceCase& c : kCases) {
        platform::audio::SampleBufferPtr buffer = c.stereo ? MakeSampleBuffer({2, 44100, 16}, Pcm16({8000, 8000}), true)
                                                 : MakeSampleBuffer(kMono16, Pcm16({8000}), true);
        VoiceState v = Playing(buffer);
        // Overrides what Playing derived from the buffer, so the stereo row asks for positioning
        // that its buffer does not allow and must still play unchanged.
        v.spatial = c.spatial;
        v.position = c.position;
        std::vector<int16_t> out = Mix({&v}, 1);
        EXPECT_EQ(out[0], c.left) << c.name;
        EXPECT_EQ(out[1], c.right) << c.name;
    }
}

TEST(AudioMix, TurnedListenerHearsTheSourceOnItsOtherSide) {
    // Facing -z, the source at +x is on the listener's left.
    platform::audio::Listener turned;
    turned.front = {0, 0, -1};
    VoiceState v = Playing(MakeSampleBuffer(kMono16, Pcm16({8000}), true));
    v.position = {1, 0, 0};
    std::vector<int16_t> out = Mix({&v}, 1, turned);
    EXPECT_GT(out[0], out[1]);
}

// The last argument is a request; stereo data is refused 3D even when asked for it.
TEST(AudioMix, OnlyMonoBuffersGet3DControl) {
    EXPECT_TRUE(MakeSampleBuffer(kMono16, Pcm16({1}), true)->allows3D);
    EXPECT_FALSE(MakeSampleBuffer(kMono16, Pcm16({1}), false)->allows3D);
    EXPECT_FALSE(MakeSampleBuffer({2, 44100, 16}, Pcm16({1, 1}), true)->allows3D);
}

// The result is the index of a notice, or the number of notices when none is signalled. A poll
// consumes what it reports, so 1 and 3 come out in turn, and then 4.
TEST(AudioStopNotices, PollTakesTheLowestSignalledOneWithoutWaiting) {
    platform::audio::StopNotice notices[4];
    EXPECT_EQ(platform::audio::PollStopNotices(notices), 4u);
    notices[3].Signal();
    notices[1].Signal();
    EXPECT_EQ(platform::audio::PollStopNotices(notices), 1u);
    EXPECT_EQ(platform::audio::PollStopNotices(notices), 3u);
    EXPECT_EQ(platform::audio::PollStopNotices(notices), 4u);
}

class AudioDevice : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform::audio::Open());
        // Without the pause the device's thread would take samples between two calls of Render,
        // and the expected values would depend on timing.
        platform::audio::SetPausedForTests(true);
    }
    void TearDown() override { platform::audio::Close(); }
    std::vector<int16_t> Render(size_t frames) {
        std::vector<int16_t> out(frames * 2);
        platform::audio::Render(out.data(), frames);
        return out;
    }
};

TEST_F(AudioDevice, VoicesShareOneBufferAndPlayOnTheirOwn) {
    platform::audio::SampleBufferPtr buffer = MakeSampleBuffer(kMono16, Pcm16({100, 200, 300}), true);
    platform::audio::Voice a(buffer), b(buffer);
    platform::audio::StopNotice notice;
    a.SetStopNotice(&notice);
    a.Play(false);
    EXPECT_EQ(Render(1), (std::vector<int16_t>{100, 100}));
    b.Play(false);
    // Each voice keeps its own position in the shared buffer: a is at its second sample when b
    // starts at the first.
    EXPECT_EQ(Render(2), (std::vector<int16_t>{300, 300, 500, 500}));   // 200 + 100, then 300 + 200
    // Voice a has played its last sample but is not finished yet. The end is noticed when a later
    // frame finds nothing more to play, which is the next Render.
    EXPECT_FALSE(notice.TakeSignal());
    EXPECT_EQ(Render(1), (std::vector<int16_t>{300, 300}));              // a has ended, b plays on
    EXPECT_TRUE(notice.TakeSignal());
    EXPECT_FALSE(a.IsPlaying());
    EXPECT_TRUE(b.IsPlaying());
}

// Stopping a voice that is not playing gives no signal. Stop also keeps the position, unlike
// reaching the end, which rewinds.
TEST_F(AudioDevice, StopSignalsOnlyAPlayingVoice) {
    platform::audio::Voice v(MakeSampleBuffer(kMono16, Pcm16({1, 2, 3, 4}), false));
    platform::audio::StopNotice notice;
    v.SetStopNotice(&notice);
    v.Stop();
    EXPECT_FALSE(notice.TakeSignal());
    v.Play(true);
    Render(1);
    v.Stop();
    EXPECT_TRUE(notice.TakeSignal());
    EXPECT_EQ(Render(1), (std::vector<int16_t>{0, 0}));
    v.Play(false);   // resumes where it stopped
    EXPECT_EQ(Render(1), (std::vector<int16_t>{2, 2}));
}

TEST_F(AudioDevice, DeferredSettingsWaitForTheCommit) {
    // Every sample is 0x1010 (4112), so the level depends on distance alone and not on how far the
    // voice has played.
    platform::audio::Voice v(MakeSampleBuffer(kMono16, std::vector<uint8_t>(400, 0x10), true));
    v.Play(true);
    v.SetPosition({0, 0, 4}, false);
    int16_t near = Render(1)[0];
    v.SetPosition({0, 0, 1}, true);
    platform::audio::SetListenerPosition({0, 0, 3}, true);
    EXPECT_EQ(Render(1)[0], near);
    EXPECT_FLOAT_EQ(platform::audio::CurrentListener().position.z, 0.0f);
    platform::audio::CommitDeferredSettings();
    EXPECT_FLOAT_EQ(platform::audio::CurrentListener().position.z, 3.0f);
    // The source at z = 1 and the listener at z = 3 are 2 apart, so 4112 / 4 = 1028 becomes 4112 /
    // 2 = 2056. Had just one of the two settings been applied, the distance would be 1.
    EXPECT_EQ(Render(1)[0], near * 2);   // two units from the moved listener instead of four
}

TEST_F(AudioDevice, ThreeDOffPlaysUnpositioned) {
    platform::audio::Voice v(MakeSampleBuffer(kMono16, Pcm16({8000}), true));
    ASSERT_TRUE(v.Has3D());
    // Eight units to the side would make the sound quieter and uneven, so a plain 8000 on both
    // sides shows that the position is ignored.
    v.SetPosition({8, 0, 0}, false);
    v.Set3DEnabled(false);
    v.Play(false);
    EXPECT_EQ(Render(1), (std::vector<int16_t>{8000, 8000}));
}

TEST_F(AudioDevice, ReportsFreeHardwareBuffersWhileOpen) {
    EXPECT_GT(platform::audio::FreeHardwareBuffers(), 63u);
    platform::audio::Close();
    EXPECT_EQ(platform::audio::FreeHardwareBuffers(), 0u);
    platform::audio::Close();   // a second close is harmless
}

// Waits up to two seconds for the device's own thread to stop a voice.
bool WaitForStop(platform::audio::StopNotice& notice) {
    // TakeSignal clears the notice, so a caller gets true once for each stop.
    for (int i = 0; i < 400; ++i) {
        if (notice.TakeSignal()) return true;
        platform::sys::Sleep(5);
    }
    return false;
}

TEST(AudioDeviceOpen, FailsWithoutAnAudioDriver) {
    // SDL picks its audio driver from this variable when audio is started, so it has to be set
    // before Open.
    ScopedEnv noDriver("SDL_AUDIODRIVER", "no-such-driver");
    EXPECT_FALSE(platform::audio::Open());
    EXPECT_FALSE(platform::audio::IsOpen());
}

// Nothing here calls Render or pauses the device, so the sound can reach its end only if the
// device's thread runs the mix. The notice is declared before the voice and so outlives it.
TEST(AudioDeviceOpen, DummyDriverRunsTheMixOnItsOwnThread) {
    ASSERT_TRUE(platform::audio::Open());
    platform::audio::StopNotice notice;
    platform::audio::Voice v(MakeSampleBuffer(kMono16, Pcm16({1, 2, 3}), false));
    v.SetStopNotice(&notice);
    v.Play(false);
    EXPECT_TRUE(WaitForStop(notice));
    platform::audio::Close();
}

TEST(AudioDeviceOpen, DeviceOutputIsInterleavedLeftThenRight) {
    // SDL's disk driver writes what the device plays to a file, so the callback's output is seen whole.
    std::string path = (std::filesystem::current_path() / "disk-audio.raw").string();
    // Removes the output of an earlier run, so whatever is read below was written by this one.
    std::filesystem::remove(path);
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILE", path.c_str());
    ASSERT_TRUE(platform::audio::Open());
    platform::audio::StopNotice notice;
    {
        std::vector<uint8_t> samples;
        // The bytes 40 1F are 0x1F40, low byte first.
        for (int i = 0; i < 2000; ++i) samples.insert(samples.end(), {0x40, 0x1F});   // 8000
        platform::audio::Voice v(MakeSampleBuffer(kMono16, samples, true));
        v.SetPosition({1, 0, 0}, false);
        v.SetStopNotice(&notice);
        v.Play(false);
        EXPECT_TRUE(WaitForStop(notice));
    }
    // The file is read after the device is closed, when nothing writes to it any more.
    platform::audio::Close();
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t loudFrames = 0;
    // Four bytes make one stereo frame; an incomplete one at the end of the file is left out.
    for (size_t i = 0; i + 4 <= bytes.size(); i += 4) {
        int16_t left, right;
        std::memcpy(&left, &bytes[i], 2);
        std::memcpy(&right, &bytes[i + 2], 2);
        // The device also writes silence before and after the sound, and how much of it depends on
        // timing.
        if (left == 0 && right == 0) continue;
        EXPECT_EQ(left, 4000) << "frame " << i / 4;
        EXPECT_EQ(right, 8000) << "frame " << i / 4;
        ++loudFrames;
        // Stops at the first wrong frame, since swapped channels would otherwise report the same
        // failure 2000 times.
        if (left != 4000) break;
    }
    // One output frame per input sample: fewer would mean lost audio, more would mean repeated
    // audio.
    EXPECT_EQ(loudFrames, 2000u);
}

}  // namespace
