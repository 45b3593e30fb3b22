#pragma once
// The sound device and our own mixer. One SDL2 output device at 44100 Hz, 16-bit stereo, fed by
// MixVoices on SDL's audio thread. Sample buffers are immutable and shared between the voices that
// play them; a voice has its own cursor, volume and 3D position. The listener and the voices are
// the only state the audio thread shares with the main thread: one mutex guards them, and each
// voice's stop notice is an atomic flag that the main loop polls without waiting.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace platform::audio {

constexpr uint32_t kDeviceRate = 44100;
constexpr int32_t kVolumeMin = -10000;   // hundredths of a decibel: silent
constexpr int32_t kVolumeMax = 0;        // full
// DirectSound's default distances: full volume inside the minimum, no further fall beyond the maximum.
constexpr float kDefaultMinDistance = 1.0f;
constexpr float kDefaultMaxDistance = 1000000000.0f;

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

// Linear PCM as it arrives: 1 or 2 channels, 8-bit unsigned or 16-bit signed samples, any rate.
struct PcmFormat {
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t bitsPerSample = 0;
};
bool IsPlayableFormat(const PcmFormat& format);

// Decoded samples, 16-bit signed and interleaved by channel, shared by every voice that plays them.
struct SampleBuffer {
    uint16_t channels = 1;
    uint32_t sampleRate = kDeviceRate;
    bool allows3D = false;           // mono buffers made with 3D control
    std::vector<int16_t> samples;
    size_t Frames() const { return samples.size() / channels; }
};
using SampleBufferPtr = std::shared_ptr<const SampleBuffer>;

// Converts raw PCM bytes (a trailing part frame is dropped); null for a format that cannot play.
// want3D gives the buffer 3D control when it is mono.
SampleBufferPtr MakeSampleBuffer(const PcmFormat& format, std::span<const uint8_t> bytes, bool want3D);

// An auto-reset event set when a voice stops; TakeSignal reads and clears it.
class StopNotice {
public:
    void Signal() { m_signalled.store(true, std::memory_order_release); }
    bool TakeSignal() { return m_signalled.exchange(false, std::memory_order_acq_rel); }

private:
    std::atomic<bool> m_signalled{false};
};
// The lowest signalled notice (cleared), or notices.size() when none is; never waits.
size_t PollStopNotices(std::span<StopNotice> notices);

struct Listener {
    Vec3 position;
    Vec3 front{0, 0, 1};
    Vec3 top{0, 1, 0};
};

// One voice as the mixer sees it. cursor is in source frames, 32.32 fixed point.
struct VoiceState {
    SampleBufferPtr buffer;
    bool playing = false;
    bool looping = false;
    uint64_t cursor = 0;
    int32_t volume = kVolumeMax;
    bool spatial = false;            // 3D on: attenuation and pan from the listener (mono only)
    Vec3 position;
    StopNotice* stopNotice = nullptr;
};

// Mixes `frames` stereo frames of every playing voice into out (interleaved, saturated), advancing
// the voices; a voice that runs off its end stops, rewinds and signals its notice.
void MixVoices(std::span<VoiceState* const> voices, const Listener& listener, int16_t* out, size_t frames);

// Linear gain of a volume, 10^(v/2000), with v clamped to kVolumeMin..kVolumeMax.
float VolumeToGain(int32_t volume);

// The device. Open is false when SDL has no audio driver or device to give.
bool Open();
void Close();                         // a second Close is harmless
bool IsOpen();
// Mixing capacity the device reports; ours has no hardware limit, so it is never zero while open.
uint32_t FreeHardwareBuffers();

// The listener: immediate, or deferred until CommitDeferredSettings.
void SetListenerPosition(const Vec3& position, bool deferred);
void SetListenerOrientation(const Vec3& front, const Vec3& top, bool deferred);
void CommitDeferredSettings();        // the listener's and every voice's deferred settings

// A playing copy of a shared buffer, mixed by the device while it lives.
class Voice {
public:
    explicit Voice(SampleBufferPtr buffer);
    ~Voice();
    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;

    void Play(bool loop);             // from the current cursor
    void Stop();                      // keeps the cursor and signals the stop notice
    bool IsPlaying() const;
    void SetVolume(int32_t volume);   // clamped to kVolumeMin..kVolumeMax
    bool Has3D() const;               // the buffer has 3D control
    void Set3DEnabled(bool enabled);  // off: plays unpositioned
    void SetPosition(const Vec3& position, bool deferred);
    Vec3 Position() const;            // where the mix places it (a deferred one once committed)
    void SetStopNotice(StopNotice* notice);   // signalled whenever the voice stops

private:
    friend void CommitDeferredSettings();
    friend class StreamVoice;
    VoiceState m_state;
    Vec3 m_pendingPosition;
    bool m_hasPending = false;
};

// A looping 44100 Hz 16-bit stereo buffer that the main thread rewrites while it plays, as a
// streaming DirectSound buffer is: the music stream refills the blocks the play cursor has passed.
class StreamVoice {
public:
    explicit StreamVoice(size_t frames);   // silent
    size_t Frames() const { return m_frames; }
    // Copies interleaved stereo samples in from the given frame on, wrapping at the end.
    void Write(size_t frame, std::span<const int16_t> samples);
    size_t PlayCursor() const;             // the frame being played
    void Play();                           // looping, from the cursor
    void Stop();
    void SetVolume(int32_t volume);

private:
    size_t m_frames;
    std::shared_ptr<SampleBuffer> m_buffer;
    std::unique_ptr<Voice> m_voice;
};

// Tests: stop the device's own thread and run its mix by hand.
void SetPausedForTests(bool paused);
void Render(int16_t* out, size_t frames);   // the device's mix of every live voice
Listener CurrentListener();

}  // namespace platform::audio
