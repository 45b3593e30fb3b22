#pragma once
// One voice: a playing copy of a cached sound's buffer, positioned when the sound is mono.
#include <cstdint>
#include <memory>

#include "platform/Audio.h"

class CSfxVoice {
public:
    CSfxVoice() = default;
    ~CSfxVoice() { Release(); }
    CSfxVoice(const CSfxVoice&) = delete;
    CSfxVoice& operator=(const CSfxVoice&) = delete;

    void Reset();
    // Fills the voice with a copy of the cached sound `id`, loading it on a miss.
    bool Create(uint32_t id, bool want3D);
    void SetPosition(float x, float y, float z, uint32_t apply);   // apply 1 defers to the commit
    platform::audio::Vec3 GetPosition() const;              // (0, 0, 0) on an empty voice
    void SetVolume(int32_t volume);               // hundredths of a decibel, clamped to -10000..0
    void Play(uint32_t priority, bool loop);
    void Stop();
    bool IsPlaying() const;
    bool ArmStopEvent(platform::audio::StopNotice* event);  // signalled when the voice stops
    void Release();

    bool Has3D() const { return m_3d; }

private:
    std::unique_ptr<platform::audio::Voice> m_buffer;
    bool m_3d = false;                            // the voice keeps its 3D control
};
