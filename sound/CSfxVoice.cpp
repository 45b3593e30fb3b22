#include "sound/CSfxVoice.h"

#include "sound/CSoundCache.h"
#include "sound/CWavSound.h"
#include "sound/SoundShared.h"

void CSfxVoice::Reset() {
    m_buffer.reset();
    m_3d = false;
}

bool CSfxVoice::Create(uint32_t id, bool want3D) {
    Release();
    CSoundCache* cache = SoundRefs.cache;
    if (!cache || !SoundRefs.device) return false;
    if (id >= cache->SlotCount()) return false;   // before any table entry is read
    auto* sound = dynamic_cast<CWavSound*>(cache->Find(id));
    if (!sound) {
        auto loaded = std::make_unique<CWavSound>();
        if (!loaded->LoadId(id)) return false;
        sound = loaded.get();
        if (!cache->Insert(id, std::move(loaded))) return false;
    }
    // A sound whose reload failed has no buffer to copy: the voice is skipped.
    if (!sound->Buffer()) return false;
    m_buffer = std::make_unique<platform::audio::Voice>(sound->Buffer());
    if (SoundRefs.softwareOnly || !m_buffer->Has3D()) return true;
    if (!want3D) {
        m_buffer->Set3DEnabled(false);
        return true;
    }
    m_3d = true;
    return true;
}

void CSfxVoice::SetPosition(float x, float y, float z, uint32_t apply) {
    if (m_3d) m_buffer->SetPosition({x, y, z}, apply != 0);
}

platform::audio::Vec3 CSfxVoice::GetPosition() const { return m_buffer ? m_buffer->Position() : platform::audio::Vec3{}; }

void CSfxVoice::SetVolume(int32_t volume) {
    if (m_buffer) m_buffer->SetVolume(volume);
}

// The priority and the hardware voice-management flags have no meaning to our mixer, which never
// runs out of voices.
void CSfxVoice::Play(uint32_t, bool loop) {
    if (m_buffer) m_buffer->Play(loop);
}

void CSfxVoice::Stop() {
    if (m_buffer) m_buffer->Stop();
}

bool CSfxVoice::IsPlaying() const { return m_buffer && m_buffer->IsPlaying(); }

bool CSfxVoice::ArmStopEvent(platform::audio::StopNotice* event) {
    if (!m_buffer || !event) return false;
    m_buffer->SetStopNotice(event);
    return true;
}

void CSfxVoice::Release() { Reset(); }
