#pragma once
// The one owner of the sound device: the sound cache and up to 63 one-shot voices, each in a slot
// with its stop notice. Finished voices are recycled by polling, one per pass of the main loop.
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>

#include "platform/Audio.h"
#include "platform/System.h"
#include "sound/CSfxVoice.h"

class CSoundCache;
struct AudioDecoder;

class CSoundMgr {
public:
    static constexpr int kVoiceSlots = 63;

    CSoundMgr();
    ~CSoundMgr();
    CSoundMgr(const CSoundMgr&) = delete;
    CSoundMgr& operator=(const CSoundMgr&) = delete;

    // Opens the device and the cache; an empty table names sound files by number.
    bool Init(WindowHandle window, uint32_t cacheBytes, uint32_t cacheSlots, std::span<const char* const> fileTable);
    void ReleaseAll();

    void PlaySound3D(uint32_t id, uint32_t priority, float x, float y, float z, int32_t volume);
    void PlaySound(uint32_t id, uint32_t priority, int32_t volume);
    void ReapVoices();                            // recycles at most one finished voice

    void SetListenerOrientation(float frontX, float frontY, float frontZ, float topX, float topY, float topZ,
                                uint32_t apply);
    // The listener's position and the commit are kept as part of the sound manager's interface;
    // nothing calls them today.
    void SetListenerPosition(float x, float y, float z, uint32_t apply);
    void CommitListener();
    // A game path that sound file names start from; kept as part of the sound manager's interface,
    // nothing calls it today.
    void SetWorkingDirectory(const char* path);
    const std::string& WorkingDirectory() const { return m_workingDirectory; }

    // The music stream: one file decoded into a looping buffer of 20 frames that a 25 ms timer
    // refills; it loops or stops at the end. Only 44100 Hz 16-bit stereo files play as they should.
    bool PlayMusic(const char* name, bool loop);
    void StopMusic();
    bool FillMusicBuffer();                       // the timer's work; false when nothing was refilled
    void SetMusicVolume(int32_t volume);          // kept as part of the sound manager's interface; nothing calls it today
    bool CreateMusicBuffer();
    static constexpr uint32_t kMusicBlocks = 20;

    AudioDecoder* Decoder() const { return m_decoder; }
    int32_t FileInputModuleId() const { return m_fileInputModule; }
    const platform::audio::StreamVoice* MusicBuffer() const { return m_musicBuffer.get(); }
    uint32_t MusicWriteOffset() const { return m_musicWriteOffset; }
    uint32_t MusicFrameBytes() const { return m_musicFrameBytes; }
    uint32_t MusicTimer() const { return m_musicTimer; }

    const CSfxVoice* VoiceInSlot(int slot) const { return m_voices.at(size_t(slot)).get(); }
    size_t FreeSlotCount() const { return m_freeSlots.size(); }
    bool SoftwareOnly() const { return m_softwareOnly; }

private:
    void Play(uint32_t id, uint32_t priority, bool positioned, float x, float y, float z, int32_t volume);

    std::string m_workingDirectory;
    bool m_softwareOnly = false;                  // no 3D and no listener
    bool m_device = false;
    bool m_listener = false;
    std::array<std::unique_ptr<CSfxVoice>, kVoiceSlots> m_voices;
    std::unique_ptr<platform::audio::StopNotice[]> m_stopEvents;
    std::deque<int> m_freeSlots;                  // used as a stack at its back
    std::unique_ptr<CSoundCache> m_cache;

    AudioDecoder* m_decoder = nullptr;            // from construction to destruction
    int32_t m_fileInputModule = -1;
    std::unique_ptr<platform::audio::StreamVoice> m_musicBuffer;
    uint32_t m_musicFrameBytes = 0;
    uint32_t m_musicWriteOffset = 0;              // bytes, 0 .. 20 frames
    uint32_t m_musicPlayBlock = 0;
    uint32_t m_musicLastBlock = 0;
    bool m_musicLoop = false;
    uint32_t m_musicTimer = 0;
};

extern std::unique_ptr<CSoundMgr> SoundMgr;   // null while sound is off
