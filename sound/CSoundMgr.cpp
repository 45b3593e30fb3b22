#include "sound/CSoundMgr.h"

#include "sound/CSoundCache.h"
#include "sound/SoundShared.h"

CSoundMgr::CSoundMgr() = default;

CSoundMgr::~CSoundMgr() { ReleaseAll(); }

// The audio device belongs to the process, not to the window.
bool CSoundMgr::Init(WindowHandle, uint32_t cacheBytes, uint32_t cacheSlots,
                     std::span<const char* const> fileTable) {
    // Sound paths are game paths: the game folder is the working directory.
    m_workingDirectory = ".";
    if (!audio::Open()) return false;
    m_device = true;
    m_softwareOnly = audio::FreeHardwareBuffers() == 0;
    m_listener = !m_softwareOnly;

    SoundRefs.manager = this;
    SoundRefs.fileTable = fileTable;
    SoundRefs.softwareOnly = m_softwareOnly;
    SoundRefs.device = true;

    m_cache = std::make_unique<CSoundCache>();
    SoundRefs.cache = m_cache.get();
    if (!m_cache->Init(cacheBytes, cacheSlots)) return false;

    m_stopEvents = std::make_unique<audio::StopNotice[]>(kVoiceSlots);
    for (int slot = 0; slot < kVoiceSlots; ++slot) m_freeSlots.push_back(slot);
    return true;
}

void CSoundMgr::ReleaseAll() {
    for (auto& voice : m_voices) voice.reset();   // before the notices they signal
    m_stopEvents.reset();
    m_freeSlots.clear();
    m_cache.reset();
    m_listener = false;
    if (m_device) audio::Close();
    m_device = false;
    m_softwareOnly = false;
    if (SoundRefs.manager == this) SoundRefs = SoundShared{};
}

void CSoundMgr::Play(uint32_t id, uint32_t priority, bool positioned, float x, float y, float z, int32_t volume) {
    if (m_freeSlots.empty()) return;
    auto voice = std::make_unique<CSfxVoice>();
    if (!voice->Create(id, positioned)) return;
    if (positioned) voice->SetPosition(x, y, z, 0);
    voice->SetVolume(volume);
    // The slot freed last is used first, so the first voice after start-up gets slot 62.
    int slot = m_freeSlots.back();
    m_freeSlots.pop_back();
    if (!voice->ArmStopEvent(&m_stopEvents[size_t(slot)])) {
        m_freeSlots.push_back(slot);
        return;
    }
    voice->Play(priority, false);
    m_voices[size_t(slot)] = std::move(voice);
}

void CSoundMgr::PlaySound3D(uint32_t id, uint32_t priority, float x, float y, float z, int32_t volume) {
    Play(id, priority, true, x, y, z, volume);
}

void CSoundMgr::PlaySound(uint32_t id, uint32_t priority, int32_t volume) {
    Play(id, priority, false, 0, 0, 0, volume);
}

void CSoundMgr::ReapVoices() {
    if (!m_stopEvents) return;
    size_t slot = audio::PollStopNotices({m_stopEvents.get(), size_t(kVoiceSlots)});
    if (slot >= size_t(kVoiceSlots)) return;
    // A slot goes back on the stack only when it held a voice, so it is never listed twice.
    if (!m_voices[slot]) return;
    m_voices[slot].reset();
    m_freeSlots.push_back(int(slot));
}

void CSoundMgr::SetListenerOrientation(float frontX, float frontY, float frontZ, float topX, float topY,
                                       float topZ, uint32_t apply) {
    if (!m_listener) return;
    audio::SetListenerOrientation({frontX, frontY, frontZ}, {topX, topY, topZ}, apply != 0);
}

void CSoundMgr::SetListenerPosition(float x, float y, float z, uint32_t apply) {
    if (!m_listener) return;
    audio::SetListenerPosition({x, y, z}, apply != 0);
}

void CSoundMgr::CommitListener() {
    if (m_listener) audio::CommitDeferredSettings();
}

void CSoundMgr::SetWorkingDirectory(const char* path) { m_workingDirectory = path ? path : "."; }
