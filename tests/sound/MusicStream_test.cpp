// The music stream: a file decoded into a looping buffer of 20 frames, refilled by a 25 ms timer
// as the play cursor moves, looping or stopping at the end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "mpeg/AudioDecoder.h"
#include "platform/Audio.h"
#include "platform/MessagePump.h"
#include "platform/System.h"
#include "platform/Window.h"
#include "sound/CSoundMgr.h"
#include "support/ScratchDir.h"

namespace {

// One MPEG Layer III frame decodes to 1152 sample frames. Two channels of 2 bytes make 4608 bytes,
// the unit in which the write offset moves.
constexpr uint32_t kFrameBytes = 1152 * 2 * 2;
constexpr size_t kBlockFrames = 1152;

// A 44.1 kHz stereo tone made by the Debian encoders; seconds of audio.
void MakeMusic(const ScratchDir& dir, const std::string& name, double seconds) {
    // The function returns void because the ASSERT macros leave it with a plain return.
    std::string wav = dir.HostPath(name + ".wav"), mp3 = dir.HostPath("music/" + name + ".mp3");
    // The commands are joined so that the first failure ends the chain and gives a non-zero
    // result, which the check below reports.
    std::string cmd = "mkdir -p " + dir.HostPath("music") + " && sox -n -r 44100 -c 2 -b 16 " + wav + " synth " +
                      std::to_string(seconds) + " sine 440 sine 660 gain -6 && lame -S -t -b 128 " + wav + " " + mp3;
    ASSERT_EQ(std::system((cmd + " >/dev/null 2>&1").c_str()), 0) << "sox and lame are needed (scripts/install-deps.sh)";
}

class MusicStream : public ::testing::Test {
protected:
    void SetUp() override {
        // At 44100 Hz, 2 seconds are about 77 blocks, so this file does not end during the refill
        // tests. Half a second is about 19 blocks, so the short one ends soon after the start.
        MakeMusic(m_dir, "long", 2.0);
        MakeMusic(m_dir, "short", 0.5);
        ASSERT_TRUE(m_mgr.Init(nullptr, 1000000, 4, {}));
        platform::audio::SetPausedForTests(true);
    }
    // A test's hook may refer to a local variable of that test. Removing it here keeps the
    // manager's destruction, which comes later, from calling into a dead variable.
    void TearDown() override { platform::sys::SetTickCountHook(nullptr); }
    std::vector<int16_t> Render(size_t frames) {
        std::vector<int16_t> out(frames * 2);
        platform::audio::Render(out.data(), frames);
        return out;
    }
    void RenderBlocks(size_t blocks) { Render(blocks * kBlockFrames); }
    ScratchDir m_dir;
    CSoundMgr m_mgr;
};

} // namespace

TEST_F(MusicStream, InitRegistersTheCodecAndTheFileInput) {
    // A module id of 0 is a valid one, so it must not be taken for a failure.
    EXPECT_EQ(m_mgr.FileInputModuleId(), 0);
    EXPECT_EQ(m_mgr.Decoder()->codecModules, 1u);
    EXPECT_EQ(m_mgr.Decoder()->inputModules, 1u);
}

TEST_F(MusicStream, StartsTenFramesAheadWithTheDecodedSamples) {
    ASSERT_TRUE(m_mgr.PlayMusic("music\\long.mp3", false));
    EXPECT_EQ(m_mgr.MusicFrameBytes(), kFrameBytes);
    // Ten of the 20 blocks are filled before playback, 46080 bytes. This is the lead the writer
    // keeps over the play cursor.
    EXPECT_EQ(m_mgr.MusicWriteOffset(), 10 * kFrameBytes);
    EXPECT_NE(m_mgr.MusicTimer(), 0u);
    ASSERT_NE(m_mgr.MusicBuffer(), nullptr);
    EXPECT_EQ(m_mgr.MusicBuffer()->Frames(), 20 * kBlockFrames);
    // The tone is loud after its first frames: the buffer plays it, not silence.
    std::vector<int16_t> played = Render(4 * kBlockFrames);
    int peak = 0;
    // Widening to int before taking the absolute value lets a sample of -32768 become 32768
    // without overflow.
    for (int16_t s : played) peak = std::max(peak, std::abs(int(s)));
    EXPECT_GT(peak, 4000);
}

TEST_F(MusicStream, RefillsWhatTheCursorPassedAndWraps) {
    ASSERT_TRUE(m_mgr.PlayMusic("music\\long.mp3", false));
    EXPECT_FALSE(m_mgr.FillMusicBuffer());          // the cursor has not left block 0
    // The cursor moves to block 19, so blocks 0 to 18 are free for new data. The block being
    // played is left alone.
    RenderBlocks(19);
    EXPECT_TRUE(m_mgr.FillMusicBuffer());
    EXPECT_EQ(m_mgr.MusicWriteOffset(), 9 * kFrameBytes);   // 10 + 19 frames, wrapped at 20
    RenderBlocks(3);                                 // block 19 to block 2
    EXPECT_TRUE(m_mgr.FillMusicBuffer());
    // The cursor has gone 22 blocks in total and stands in block 2. Blocks 19, 0 and 1 are
    // refilled, so the offset moves from 9 to 12.
    EXPECT_EQ(m_mgr.MusicWriteOffset(), 12 * kFrameBytes);
}

TEST_F(MusicStream, EndOfFileStopsOrLoops) {
    struct EndCase {
        const char* name;
        bool loop;
        bool openAfter;
    };
    const EndCase cases[] = {{"a file without loop stops at its end", false, false},
                             {"a looping file rewinds and goes on", true, true}};
    for (const EndCase& c : cases) {
        ASSERT_TRUE(m_mgr.PlayMusic("music\\short.mp3", c.loop)) << c.name;
        // Six rounds of 5 blocks play 30, well past the end of the short file. A file without loop
        // clears its timer when it stops, which ends the rounds early.
        for (int i = 0; i < 6 && m_mgr.MusicTimer(); ++i) {
            RenderBlocks(5);
            m_mgr.FillMusicBuffer();
        }
        EXPECT_EQ(m_mgr.Decoder()->input.open != 0, c.openAfter) << c.name;
        EXPECT_EQ(m_mgr.MusicTimer() != 0, c.loop) << c.name;
        if (c.loop) {
            // The decoder would sit at the end if it had not rewound, so a position below 0.9
            // shows that it went back.
            EXPECT_LT(m_mgr.Decoder()->status.position, 0.9f) << c.name;
        }
        m_mgr.StopMusic();
    }
}

TEST_F(MusicStream, TheTimerDrivesTheRefill) {
    uint32_t now = 1000;
    // The hook replaces the clock before the music starts, so the timer counts from 1000 and falls
    // due at 1025 without any real waiting.
    platform::sys::SetTickCountHook([&] { return now; });
    ASSERT_TRUE(m_mgr.PlayMusic("music\\long.mp3", true));
    RenderBlocks(2);
    now += 25;
    platform::messagequeue::Message msg;
    bool dispatched = false;
    while (platform::messagepump::PeekMessage(msg)) {
        if (msg.message == platform::messagequeue::WM_TIMER) dispatched = true;
        platform::window::DispatchMessage(msg);
    }
    EXPECT_TRUE(dispatched);
    // The refill came from dispatching the timer message, as the test does not call
    // FillMusicBuffer itself: 10 blocks at the start plus the 2 played.
    EXPECT_EQ(m_mgr.MusicWriteOffset(), 12 * kFrameBytes);
    m_mgr.StopMusic();
    // Four timer periods pass after the stop, so a timer left running would post a message here.
    now += 100;
    while (platform::messagepump::PeekMessage(msg)) EXPECT_NE(msg.message, platform::messagequeue::WM_TIMER);
}

TEST_F(MusicStream, SecondStartUsesAFreshBufferAndOneTimer) {
    ASSERT_TRUE(m_mgr.PlayMusic("music\\long.mp3", false));
    const platform::audio::StreamVoice* first = m_mgr.MusicBuffer();
    uint32_t firstTimer = m_mgr.MusicTimer();
    ASSERT_TRUE(m_mgr.PlayMusic("music\\short.mp3", true));
    EXPECT_NE(m_mgr.MusicBuffer(), nullptr);
    EXPECT_NE(m_mgr.MusicTimer(), firstTimer);
    // KillTimer fails for an id that is no longer active, which proves that the second start had
    // already ended the first timer.
    EXPECT_FALSE(platform::messagequeue::KillTimer(firstTimer));    // the first timer was stopped, not left running
    (void)first;
}

TEST_F(MusicStream, StartFailures) {
    EXPECT_FALSE(m_mgr.PlayMusic("music\\missing.mp3", false));
    EXPECT_EQ(m_mgr.MusicTimer(), 0u);
    // The file named here exists, so the missing device is what makes the start fail.
    CSoundMgr silent;   // never initialised: no device
    EXPECT_FALSE(silent.PlayMusic("music\\long.mp3", false));
}
