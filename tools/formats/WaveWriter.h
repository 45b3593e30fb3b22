#pragma once
// Writes RIFF WAVE files for the tests and the sample folder, well formed by default and with knobs
// for the malformed files a reader must refuse or cut.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct WaveSpec {
    uint16_t formatTag = 1;
    uint16_t channels = 1;
    uint32_t sampleRate = 22050;
    uint16_t bitsPerSample = 16;
    std::vector<uint8_t> samples;                 // the data chunk's bytes
    std::vector<uint8_t> extra;                   // non-PCM: the bytes after the u16 extra size

    std::string riffId = "RIFF";
    std::string formType = "WAVE";
    std::optional<uint32_t> riffSize;             // declared RIFF size, when it should lie
    bool pcmFmt18 = false;                        // PCM with an 18-byte "fmt " (extra size 0)
    std::optional<uint32_t> fmtSize;              // declared "fmt " size, when it should lie
    std::optional<uint16_t> extraSizeField;       // declared extra size, when it should lie
    std::optional<size_t> fmtBytes;               // cut the written "fmt " body to this many bytes
    std::vector<std::pair<std::string, std::vector<uint8_t>>> chunksBefore;   // before "fmt "
    bool fact = true;
    std::optional<uint32_t> dataSize;             // declared data size, when it should lie
    bool omitData = false;
};

std::vector<uint8_t> BuildWaveFile(const WaveSpec& spec);
bool WriteWaveFile(const std::string& hostPath, const WaveSpec& spec);   // creates the folders

// Little-endian 16-bit sample bytes.
std::vector<uint8_t> Pcm16Bytes(const std::vector<int16_t>& samples);
