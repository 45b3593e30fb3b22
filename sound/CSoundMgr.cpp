#include "sound/CSoundMgr.h"

#include <span>

#include "mpeg/AudioDecoder.h"
#include "mpeg/FileInputModule.h"
#include "mpeg/MpegCodecModule.h"
#include "platform/Files.h"
#include "platform/MessageQueue.h"
#include "sound/CSoundCache.h"
#include "sound/SoundShared.h"

std::unique_ptr<CSoundMgr> SoundMgr;

namespace {

// The manager whose music the timer refills, recorded by the constructor.
CSoundMgr* g_musicManager = nullptr;

void MusicTimerProc(WindowHandle, uint32_t, uintptr_t, uint32_t) {
    if (g_musicManager) g_musicManager->FillMusicBuffer();
}

} // namespace

CSoundMgr::CSoundMgr() {
    DecoderNew(&m_decoder);
    g_musicManager = this;
}

CSoundMgr::~CSoundMgr() {
    ReleaseAll();
    DecoderDelete(m_decoder);
    if (g_musicManager == this) g_musicManager = nullptr;
}

// The audio device belongs to the process, not to the window.
bool CSoundMgr::Init(WindowHandle, uint32_t cacheBytes, uint32_t cacheSlots,
                     std::span<const char* const> fileTable) {
    // Sound paths are game paths: the game folder is the working directory.
    m_workingDirectory = ".";
    if (!platform::audio::Open()) return false;
    m_device = true;
    m_softwareOnly = platform::audio::FreeHardwareBuffers() == 0;
    m_listener = !m_softwareOnly;

    SoundRefs.manager = this;
    SoundRefs.fileTable = fileTable;
    SoundRefs.softwareOnly = m_softwareOnly;
    SoundRefs.device = true;

    // The music stream's decoder gets the MPEG codec and the file input once.
    if (m_decoder && m_fileInputModule < 0) {
        DecoderModule codec, input;
        GetMpegCodecModule(&codec);
        DecoderAddCodecModule(m_decoder, &codec);
        GetFileInputModule(&input);
        m_fileInputModule = DecoderAddInputModule(m_decoder, &input);
    }

    m_cache = std::make_unique<CSoundCache>();
    SoundRefs.cache = m_cache.get();
    if (!m_cache->Init(cacheBytes, cacheSlots)) return false;

    m_stopEvents = std::make_unique<platform::audio::StopNotice[]>(kVoiceSlots);
    for (int slot = 0; slot < kVoiceSlots; ++slot) m_freeSlots.push_back(slot);
    return true;
}

void CSoundMgr::ReleaseAll() {
    StopMusic();
    m_musicBuffer.reset();
    for (auto& voice : m_voices) voice.reset();   // before the notices they signal
    m_stopEvents.reset();
    m_freeSlots.clear();
    m_cache.reset();
    m_listener = false;
    if (m_device) platform::audio::Close();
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
    size_t slot = platform::audio::PollStopNotices({m_stopEvents.get(), size_t(kVoiceSlots)});
    if (slot >= size_t(kVoiceSlots)) return;
    // A slot goes back on the stack only when it held a voice, so it is never listed twice.
    if (!m_voices[slot]) return;
    m_voices[slot].reset();
    m_freeSlots.push_back(int(slot));
}

void CSoundMgr::SetListenerOrientation(float frontX, float frontY, float frontZ, float topX, float topY,
                                       float topZ, uint32_t apply) {
    if (!m_listener) return;
    platform::audio::SetListenerOrientation({frontX, frontY, frontZ}, {topX, topY, topZ}, apply != 0);
}

void CSoundMgr::SetListenerPosition(float x, float y, float z, uint32_t apply) {
    if (!m_listener) return;
    platform::audio::SetListenerPosition({x, y, z}, apply != 0);
}

void CSoundMgr::CommitListener() {
    if (m_listener) platform::audio::CommitDeferredSettings();
}

void CSoundMgr::SetWorkingDirectory(const char* path) { m_workingDirectory = path ? path : "."; }

bool CSoundMgr::CreateMusicBuffer() {
    m_musicBuffer.reset();
    if (!m_device || !platform::audio::IsOpen() || m_musicFrameBytes < 4) return false;
    // The buffer's format is fixed at 44100 Hz 16-bit stereo: 4 bytes a frame.
    m_musicBuffer = std::make_unique<platform::audio::StreamVoice>(kMusicBlocks * m_musicFrameBytes / 4);
    return true;
}

bool CSoundMgr::PlayMusic(const char* name, bool loop) {
    if (!m_device || !m_decoder || !name) return false;
    m_musicLoop = loop;
    std::string path = platform::files::Resolve(m_workingDirectory + "\\" + name);
    if (path.empty()) return false;
    if (m_musicTimer) {
        // A second start replaces the first; its timer must not keep refilling.
        platform::messagequeue::KillTimer(m_musicTimer);
        m_musicTimer = 0;
    }
    if (m_musicBuffer) m_musicBuffer->Stop();
    DecoderInputDelete(m_decoder);
    if (DecoderInputNew(m_decoder, path.c_str(), m_fileInputModule) != kDecoderOk) return false;
    if (DecoderInputOpen(m_decoder) != kDecoderOk) return false;
    if (DecoderDecodeFrame(m_decoder, nullptr) != kDecoderOk) return false;
    const DecoderFrame& frame = m_decoder->frame;
    m_musicFrameBytes = frame.samplesPerChannel * frame.bytesPerSample * frame.channels;
    if (!CreateMusicBuffer()) return false;
    // The writer starts 10 frames ahead of the play cursor.
    m_musicWriteOffset = 0;
    for (uint32_t i = 0; i < 10; ++i) {
        if (i > 0 && DecoderDecodeFrame(m_decoder, nullptr) != kDecoderOk) break;
        m_musicBuffer->Write(m_musicWriteOffset / 4, std::span<const int16_t>(
            reinterpret_cast<const int16_t*>(m_decoder->frame.samples), m_musicFrameBytes / 2));
        m_musicWriteOffset += m_musicFrameBytes;
    }
    m_musicPlayBlock = m_musicLastBlock = 0;
    m_musicTimer = platform::messagequeue::SetTimer(25, MusicTimerProc);
    m_musicBuffer->Play();
    return true;
}

void CSoundMgr::StopMusic() {
    if (!m_device) return;
    if (m_musicTimer) platform::messagequeue::KillTimer(m_musicTimer);
    m_musicTimer = 0;
    if (m_musicBuffer) m_musicBuffer->Stop();
    if (m_decoder && m_decoder->input.open) DecoderInputClose(m_decoder);
}

bool CSoundMgr::FillMusicBuffer() {
    if (!m_musicBuffer || m_musicFrameBytes == 0) return false;
    uint32_t block = uint32_t(m_musicBuffer->PlayCursor() * 4 / m_musicFrameBytes);
    if (block == m_musicLastBlock) return false;
    uint32_t n = block - m_musicLastBlock;
    if (block <= m_musicLastBlock) n = block + kMusicBlocks - m_musicLastBlock;
    m_musicLastBlock = m_musicPlayBlock = block;
    for (uint32_t i = 0; i < n; ++i) {
        if (DecoderDecodeFrame(m_decoder, nullptr) != kDecoderOk) break;
        // The decoder's own buffer holds a whole frame of the largest size, so a shorter frame
        // replays the rest of the one before, as the original did.
        m_musicBuffer->Write(m_musicWriteOffset / 4, std::span<const int16_t>(
            reinterpret_cast<const int16_t*>(m_decoder->frame.samples), m_musicFrameBytes / 2));
        m_musicWriteOffset += m_musicFrameBytes;
        if (m_musicWriteOffset >= kMusicBlocks * m_musicFrameBytes) m_musicWriteOffset = 0;
    }
    if (m_decoder->status.position <= 0.9999f) return true;
    if (m_musicLoop) DecoderInputSeekToRatio(m_decoder, 0.0f);
    else StopMusic();
    return true;
}

void CSoundMgr::SetMusicVolume(int32_t volume) {
    if (m_musicBuffer) m_musicBuffer->SetVolume(volume);
}
