#pragma once
// A cached sound: the samples of one sound file in a buffer that voices share.
#include <cstdint>
#include <span>

#include "platform/Audio.h"
#include "sound/CCacheItem.h"

struct WaveFormat;

class CWavSound : public CCacheItem {
public:
    CWavSound() = default;
    ~CWavSound() override { Destroy(); }

    void Destroy() override;
    bool Reload() override { return Load(); }
    void Unload() override { ReleaseBuffer(); }
    uint32_t GetSize() const override { return m_size; }
    bool IsUnloaded() const override { return !m_buffer; }
    void Reset() override;

    bool LoadId(uint32_t id);                     // stores the id, then Load
    bool Load();                                  // the file of the stored id, from the sound file table
    // Makes the shared buffer; only 8-bit and 16-bit PCM with one or two channels is accepted.
    bool CreateBuffer(std::span<const uint8_t> samples, const WaveFormat& format);
    void ReleaseBuffer() { m_buffer.reset(); }

    int32_t Id() const { return m_id; }
    const platform::audio::SampleBufferPtr& Buffer() const { return m_buffer; }

private:
    int32_t m_id = -1;
    uint32_t m_size = 0;                          // sample bytes read at the last load
    platform::audio::SampleBufferPtr m_buffer;
};
