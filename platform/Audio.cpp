/*
 * Mixes the playing voices into 16-bit stereo and feeds the result to an SDL output device. SDL's
 * thread enters through Callback, which calls Render; that holds the device lock while MixVoices
 * works out each voice's gains, resamples it into a float accumulator and saturates the sum.
 * Voices register on construction and leave on destruction, and their setters take the same lock,
 * so a change falls between two renders and not inside one. Deferred positions and orientations
 * wait in pending copies until CommitDeferredSettings applies them together. Voices can exist
 * before Open, but their cursors move only when something renders.
 */
#include "platform/Audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/System.h"

namespace platform::audio {
namespace {

constexpr size_t kChunkFrames = 256;               // the mix works in stack-sized pieces
constexpr uint32_t kReportedHardwareBuffers = 256;
constexpr uint16_t kCallbackFrames = 1024;         // about 23 ms of latency

struct Device {
    std::mutex lock;                  // guards everything below except id
    std::vector<Voice*> voices;       // live voices, index-parallel to states
    // Kept as its own list so that Render can hand it to MixVoices as a span, without building one
    // on the audio thread.
    std::vector<VoiceState*> states;
    Listener listener;
    Listener pendingListener;
    bool listenerPending = false;
    SDL_AudioDeviceID id = 0;
};

// Never destroyed: voices held by process-wide objects may outlive every other static.
Device& D() {
    static Device* device = new Device;
    return *device;
}

Vec3 Sub(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

struct Gains {
    float left, right;
};

// Inverse-distance fall-off with rolloff 1 and a pan from the side the source is on. The far ear
// drops to half at 90 degrees, so a sound beside the listener never vanishes from one side.
Gains VoiceGains(const VoiceState& v, const Listener& listener) {
    float gain = VolumeToGain(v.volume);
    if (!v.spatial || v.buffer->channels != 1) return {gain, gain};
    Vec3 d = Sub(v.position, listener.position);
    float distance = std::sqrt(Dot(d, d));
    float fall = distance <= kDefaultMinDistance
                     ? 1.0f
                     : kDefaultMinDistance / std::min(distance, kDefaultMaxDistance);
    Vec3 right = Cross(listener.top, listener.front);   // left-handed: top x front points right
    float rightLength = std::sqrt(Dot(right, right));
    float pan = 0.0f;
    // Both lengths divide, so a source exactly at the listener, or a front parallel to top, keeps
    // the centre pan.
    if (distance > 0.0f && rightLength > 0.0f)
        pan = std::clamp(Dot(d, right) / (distance * rightLength), -1.0f, 1.0f);
    float left = gain * fall * (pan > 0.0f ? 1.0f - 0.5f * pan : 1.0f);
    float rightGain = gain * fall * (pan < 0.0f ? 1.0f + 0.5f * pan : 1.0f);
    if (!std::isfinite(left) || !std::isfinite(rightGain)) return {0.0f, 0.0f};   // a NaN position
    return {left, rightGain};
}

// The natural end of a voice. Unlike Voice::Stop it rewinds, so the next Play starts from the
// first frame. Under Render it runs with the device lock held, so it must not call anything that
// takes that lock.
void EndVoice(VoiceState& v) {
    v.playing = false;
    v.cursor = 0;
    if (v.stopNotice) v.stopNotice->Signal();
}

// Adds `count` frames that all lie before the source's last frame, so each has a next frame to
// interpolate towards.
template <int Channels>
void MixInner(const int16_t* s, uint64_t& cursor, uint64_t step, size_t count, float* acc, Gains g) {
    uint64_t c = cursor;
    for (size_t k = 0; k < count; ++k, c += step) {
        // The high 32 bits of the cursor are the source frame, the low 32 the fraction towards the
        // next one: 0x80000000 gives 0.5.
        const int16_t* p = s + Channels * size_t(c >> 32);
        float frac = float(uint32_t(c)) * (1.0f / 4294967296.0f);
        if constexpr (Channels == 1) {
            float a = p[0];
            float x = a + (float(p[1]) - a) * frac;
            acc[2 * k] += x * g.left;
            acc[2 * k + 1] += x * g.right;
        } else {
            float l = p[0], r = p[1];
            acc[2 * k] += (l + (float(p[2]) - l) * frac) * g.left;
            acc[2 * k + 1] += (r + (float(p[3]) - r) * frac) * g.right;
        }
    }
    cursor = c;
}

// Adds `frames` frames of one voice into acc, resampling linearly to the device rate.
template <int Channels>
void MixVoiceFrames(VoiceState& v, Gains g, float* acc, size_t frames) {
    const SampleBuffer& b = *v.buffer;
    const size_t n = b.Frames();
    // An empty buffer ends even when looping: below, n - 1 would wrap round and the modulo by end
    // would divide by zero.
    if (n == 0) { EndVoice(v); return; }
    // Source frames per output frame in 32.32 fixed point: 22050 Hz gives 0x80000000, half a
    // frame. Any rate of 1 Hz or more gives a step above zero, which the division for count relies
    // on.
    const uint64_t step = (uint64_t(b.sampleRate) << 32) / kDeviceRate;
    const uint64_t end = uint64_t(n) << 32;
    const uint64_t lastFrame = uint64_t(n - 1) << 32;
    const int16_t* s = b.samples.data();
    size_t i = 0;
    while (i < frames) {
        // Tested before a frame is mixed, so a voice whose cursor reaches the end with the last
        // requested frame still counts as playing until the next mix.
        if (v.cursor >= end) {
            if (!v.looping) { EndVoice(v); return; }
            // The modulo keeps the overshoot, where a reset to zero would shift the loop by a
            // fraction of a frame each time round.
            v.cursor %= end;
        }
        if (v.cursor < lastFrame) {
            // Rounds up to the number of steps that start before the last frame. With 3 frames at
            // half a frame per step, a cursor at 0 gives 4 outputs (0, 0.5, 1, 1.5); positions 2
            // and 2.5 go through the code for the last frame.
            size_t count = size_t(std::min<uint64_t>(frames - i, (lastFrame - v.cursor + step - 1) / step));
            MixInner<Channels>(s, v.cursor, step, count, acc + 2 * i, g);
            i += count;
            continue;
        }
        // Within the last frame: towards the first when looping, else held.
        const int16_t* p = s + Channels * (n - 1);
        const int16_t* q = v.looping ? s : p;
        float frac = float(uint32_t(v.cursor)) * (1.0f / 4294967296.0f);
        // Channels - 1 is 0 for mono, so both sides read the one sample, and 1 for stereo.
        float l = p[0], r = p[Channels - 1];
        acc[2 * i] += (l + (float(q[0]) - l) * frac) * g.left;
        acc[2 * i + 1] += (r + (float(q[Channels - 1]) - r) * frac) * g.right;
        ++i;
        v.cursor += step;
    }
}

void MixVoice(VoiceState& v, Gains g, float* acc, size_t frames) {
    if (v.buffer->channels == 1) MixVoiceFrames<1>(v, g, acc, frames);
    else MixVoiceFrames<2>(v, g, acc, frames);
}

// len is in bytes and a stereo 16-bit frame takes 4, so 4096 bytes ask for 1024 frames.
void Callback(void*, Uint8* stream, int len) {
    Render(reinterpret_cast<int16_t*>(stream), size_t(len) / (2 * sizeof(int16_t)));
}

}  // namespace

bool IsPlayableFormat(const PcmFormat& f) {
    return (f.channels == 1 || f.channels == 2) && (f.bitsPerSample == 8 || f.bitsPerSample == 16) &&
           f.sampleRate > 0;
}

SampleBufferPtr MakeSampleBuffer(const PcmFormat& format, std::span<const uint8_t> bytes, bool want3D) {
    if (!IsPlayableFormat(format)) return nullptr;
    auto buffer = std::make_shared<SampleBuffer>();
    buffer->channels = format.channels;
    buffer->sampleRate = format.sampleRate;
    buffer->allows3D = want3D && format.channels == 1;
    size_t bytesPerSample = format.bitsPerSample / 8;
    // Whole frames first, then samples: 7 bytes of 16-bit stereo hold one frame, so 2 samples, and
    // the last 3 bytes are left out.
    size_t count = bytes.size() / (bytesPerSample * format.channels) * format.channels;
    buffer->samples.resize(count);
    for (size_t i = 0; i < count; ++i) {
        // 8-bit PCM is unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
        if (bytesPerSample == 1)
            buffer->samples[i] = int16_t((int(bytes[i]) - 128) * 256);
        else
            buffer->samples[i] = int16_t(uint16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8)));
    }
    return buffer;
}

// Clears only the notice it returns. Others signalled at the same time stay set, so a caller
// drains them by calling until it gets notices.size().
size_t PollStopNotices(std::span<StopNotice> notices) {
    for (size_t i = 0; i < notices.size(); ++i)
        if (notices[i].TakeSignal()) return i;
    return notices.size();
}

float VolumeToGain(int32_t volume) {
    volume = std::clamp(volume, kVolumeMin, kVolumeMax);
    // The minimum is exact silence, where the formula would still give 0.00001. A volume of -2000
    // gives 0.1.
    return volume == kVolumeMin ? 0.0f : std::pow(10.0f, float(volume) / 2000.0f);
}

// Takes no lock itself: the caller must keep the voices and listener unchanged for the whole call,
// as Render does.
void MixVoices(std::span<VoiceState* const> voices, const Listener& listener, int16_t* out, size_t frames) {
    float acc[2 * kChunkFrames];
    for (size_t done = 0; done < frames;) {
        size_t chunk = std::min(kChunkFrames, frames - done);
        std::fill(acc, acc + 2 * chunk, 0.0f);
        for (VoiceState* v : voices) {
            // Tested for every chunk, since a voice may have ended in the one before.
            if (!v->playing || !v->buffer) continue;
            MixVoice(*v, VoiceGains(*v, listener), acc, chunk);
        }
        for (size_t i = 0; i < 2 * chunk; ++i)
            out[2 * done + i] = int16_t(std::lrint(std::clamp(acc[i], -32768.0f, 32767.0f)));
        done += chunk;
    }
}

// Does nothing when already open. A failed device open gives back the audio subsystem, so a later
// call can try again from the start.
bool Open() {
    Device& d = D();
    if (d.id) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // The mixer's thread reads the voices of the static objects: an end from inside the run stops it first.
    static const bool stopsAtEnd = (sys::AddEndStep(Close), true);
    (void)stopsAtEnd;
    SDL_AudioSpec want{};
    want.freq = int(kDeviceRate);
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kCallbackFrames;
    want.callback = Callback;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware takes.
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    {
        // SDL opens a device paused, so the listener is reset before the first callback can run.
        std::lock_guard<std::mutex> g(d.lock);
        d.listener = Listener{};
        d.pendingListener = Listener{};
        d.listenerPending = false;
    }
    d.id = id;
    SDL_PauseAudioDevice(id, 0);
    return true;
}

// Call without the device lock held: SDL waits for a running callback to finish, and that callback
// needs the lock.
void Close() {
    Device& d = D();
    if (!d.id) return;
    SDL_CloseAudioDevice(d.id);
    d.id = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool IsOpen() { return D().id != 0; }

uint32_t FreeHardwareBuffers() { return IsOpen() ? kReportedHardwareBuffers : 0; }

void SetListenerPosition(const Vec3& position, bool deferred) {
    Device& d = D();
    std::lock_guard<std::mutex> g(d.lock);
    // The first deferred change starts from the live listener, so committing a position alone
    // leaves the orientation as it was. Later ones add to the same pending copy.
    if (!d.listenerPending) d.pendingListener = d.listener;
    d.pendingListener.position = position;
    if (deferred) { d.listenerPending = true; return; }
    // An immediate change goes into both copies; otherwise a commit of an earlier deferred
    // orientation would bring back the old position.
    d.listener.position = position;
}

void SetListenerOrientation(const Vec3& front, const Vec3& top, bool deferred) {
    Device& d = D();
    std::lock_guard<std::mutex> g(d.lock);
    if (!d.listenerPending) d.pendingListener = d.listener;
    d.pendingListener.front = front;
    d.pendingListener.top = top;
    if (deferred) { d.listenerPending = true; return; }
    d.listener.front = front;
    d.listener.top = top;
}

// Everything is applied under one lock, so no render hears the listener moved but the voices not
// yet.
void CommitDeferredSettings() {
    Device& d = D();
    std::lock_guard<std::mutex> g(d.lock);
    if (d.listenerPending) d.listener = d.pendingListener;
    d.listenerPending = false;
    for (Voice* v : d.voices) {
        if (!v->m_hasPending) continue;
        v->m_state.position = v->m_pendingPosition;
        v->m_hasPending = false;
    }
}

Listener CurrentListener() {
    Device& d = D();
    std::lock_guard<std::mutex> g(d.lock);
    return d.listener;
}

Voice::Voice(SampleBufferPtr buffer) {
    m_state.buffer = std::move(buffer);
    m_state.spatial = m_state.buffer && m_state.buffer->allows3D;
    Device& d = D();
    std::lock_guard<std::mutex> g(d.lock);
    // The lists hold raw pointers into this object, which is why a Voice cannot be copied or
    // moved.
    d.voices.push_back(this);
    d.states.push_back(&m_state);
}

Voice::~Voice() {
    Device& d = D();
    std::lock_guard<std::mutex> g(d.lock);
    auto it = std::find(d.voices.begin(), d.voices.end(), this);
    size_t i = size_t(it - d.voices.begin());
    // The last entry fills the gap, in both lists at the same index to keep them parallel. The
    // order of voices doesn't matter to a sum. Once the lock is released the mixer holds no
    // pointer to this voice.
    d.voices[i] = d.voices.back();
    d.states[i] = d.states.back();
    d.voices.pop_back();
    d.states.pop_back();
}

void Voice::Play(bool loop) {
    std::lock_guard<std::mutex> g(D().lock);
    m_state.looping = loop;
    // A voice without a buffer never starts.
    m_state.playing = m_state.buffer != nullptr;
}

void Voice::Stop() {
    std::lock_guard<std::mutex> g(D().lock);
    // A voice that has already stopped or run out does not signal a second time.
    if (!m_state.playing) return;
    m_state.playing = false;
    if (m_state.stopNotice) m_state.stopNotice->Signal();
}

bool Voice::IsPlaying() const {
    std::lock_guard<std::mutex> g(D().lock);
    return m_state.playing;
}

void Voice::SetVolume(int32_t volume) {
    std::lock_guard<std::mutex> g(D().lock);
    m_state.volume = std::clamp(volume, kVolumeMin, kVolumeMax);
}

// Takes no lock because Set3DEnabled calls it with the mutex held, and std::mutex is not
// recursive. The buffer pointer is set in the constructor and not changed afterwards.
bool Voice::Has3D() const { return m_state.buffer && m_state.buffer->allows3D; }

void Voice::Set3DEnabled(bool enabled) {
    std::lock_guard<std::mutex> g(D().lock);
    m_state.spatial = enabled && Has3D();
}

void Voice::SetPosition(const Vec3& position, bool deferred) {
    std::lock_guard<std::mutex> g(D().lock);
    if (deferred) {
        m_pendingPosition = position;
        m_hasPending = true;
        return;
    }
    m_state.position = position;
    // Drops a waiting deferred position, which the next commit would otherwise put over this newer
    // one.
    m_hasPending = false;
}

Vec3 Voice::Position() const {
    std::lock_guard<std::mutex> g(D().lock);
    return m_state.position;
}

void Voice::SetStopNotice(StopNotice* notice) {
    std::lock_guard<std::mutex> g(D().lock);
    // The voice does not own the notice: it must outlive the voice or be replaced with null first.
    m_state.stopNotice = notice;
}

// At least one frame, because Write and PlayCursor take a remainder by m_frames. The voice shares
// m_buffer, so what Write stores is what the mixer reads.
StreamVoice::StreamVoice(size_t frames) : m_frames(frames ? frames : 1) {
    auto buffer = std::make_shared<SampleBuffer>();
    buffer->channels = 2;
    buffer->sampleRate = kDeviceRate;
    buffer->samples.assign(m_frames * 2, 0);
    m_buffer = buffer;
    m_voice = std::make_unique<Voice>(m_buffer);
}

void StreamVoice::Write(size_t frame, std::span<const int16_t> samples) {
    std::lock_guard<std::mutex> g(D().lock);   // the mixer reads the same samples under this lock
    size_t total = m_buffer->samples.size();
    size_t at = (frame % m_frames) * 2;
    // With 4 frames, writing 4 samples at frame 3 fills indices 6, 7, 0 and 1. Input longer than
    // the buffer overwrites its own beginning.
    for (size_t i = 0; i < samples.size(); ++i) m_buffer->samples[(at + i) % total] = samples[i];
}

size_t StreamVoice::PlayCursor() const {
    std::lock_guard<std::mutex> g(D().lock);
    // The mixer wraps a looping cursor only when it next mixes, so it can stand at or past the end
    // here; the remainder brings it back into range.
    return size_t(m_voice->m_state.cursor >> 32) % m_frames;
}

void StreamVoice::Play() { m_voice->Play(true); }

void StreamVoice::Stop() { m_voice->Stop(); }

void StreamVoice::SetVolume(int32_t volume) { m_voice->SetVolume(volume); }

void SetPausedForTests(bool paused) {
    if (D().id) SDL_PauseAudioDevice(D().id, paused ? 1 : 0);
}

// Holds the lock for the whole mix, so voice and listener setters wait until it is done. The
// voices' cursors advance, so a call made by hand consumes sound just as the device does.
void Render(int16_t* out, size_t frames) {
    Device& d = D();
    std::lock_guard<std::mutex> g(d.lock);
    MixVoices(d.states, d.listener, out, frames);
}

}  // namespace platform::audio
