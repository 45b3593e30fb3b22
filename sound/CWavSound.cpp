/*
 * Loads one sound file into a sample buffer that the cache can drop and load again. LoadId stores
 * the id, Load turns it into a path and reads the file through CWaveFile, and CreateBuffer makes
 * the buffer. Unloading drops only the buffer; the id stays, so a reload repeats Load.
 */
#include "sound/CWavSound.h"

#include <string>
#include <vector>

#include "sound/CSoundMgr.h"
#include "sound/CWaveFile.h"
#include "sound/SoundShared.h"

void CWavSound::Destroy() {
    ReleaseBuffer();
    Reset();
}

void CWavSound::Reset() {
    CCacheItem::Reset();
    // With the id gone, a later Load fails until LoadId sets a new one.
    m_id = -1;
    m_size = 0;
    m_buffer.reset();
}

bool CWavSound::LoadId(uint32_t id) {
    m_id = int32_t(id);
    return Load();
}

bool CWavSound::Load() {
    if (m_id < 0) return false;
    std::string dir = SoundRefs.manager ? SoundRefs.manager->WorkingDirectory() : ".";
    std::string path;
    if (!SoundRefs.fileTable.empty()) {
        if (size_t(m_id) >= SoundRefs.fileTable.size() || !SoundRefs.fileTable[size_t(m_id)]) return false;
        path = dir + "\\" + SoundRefs.fileTable[size_t(m_id)];
    } else {
        // Without a table the id itself is the name: id 7 reads "7.wav" in the sound folder.
        path = dir + "\\" + std::to_string(m_id) + ".wav";
    }
    CWaveFile wave;
    if (wave.Open(path.c_str(), nullptr, CWaveFile::kModeRead) < 0) return false;
    std::vector<uint8_t> samples(wave.GetSize());
    uint32_t got = 0;
    if (wave.Read(samples.data(), uint32_t(samples.size()), &got) < 0) return false;
    samples.resize(got);
    if (!CreateBuffer(samples, *wave.Format())) return false;
    // Set only after the buffer exists, so a failed load leaves the earlier size in place.
    m_size = got;
    return true;
}

bool CWavSound::CreateBuffer(std::span<const uint8_t> samples, const WaveFormat& format) {
    if (format.formatTag != kWaveFormatPcm) return false;
    platform::audio::PcmFormat pcm{format.channels, format.samplesPerSec, format.bitsPerSample};
    // Mono sounds get 3D control unless the device mixes in software only.
    platform::audio::SampleBufferPtr buffer = platform::audio::MakeSampleBuffer(pcm, samples, !SoundRefs.softwareOnly);
    if (!buffer) return false;
    m_buffer = std::move(buffer);
    return true;
}
