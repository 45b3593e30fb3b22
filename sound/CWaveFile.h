#pragma once
// RIFF WAVE files: reading the format and the sample data of a sound file, and writing a WAVE file
// with "fmt ", "fact" and "data" chunks. Results are the Windows result codes the callers test.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ByteWriter.h"

namespace hr {
constexpr int32_t S_OK = 0;
constexpr int32_t E_FAIL = int32_t(0x80004005u);
constexpr int32_t E_INVALIDARG = int32_t(0x80070057u);
constexpr int32_t CO_E_NOTINITIALIZED = int32_t(0x800401F0u);
constexpr int32_t E_NOTIMPL = int32_t(0x80004001u);
}  // namespace hr

constexpr uint16_t kWaveFormatPcm = 1;

// The "fmt " chunk: the 16 bytes every format has, then for a non-PCM format its extra bytes.
struct WaveFormat {
    uint16_t formatTag = kWaveFormatPcm;
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint16_t extraSize = 0;
    std::vector<uint8_t> extra;      // extraSize bytes
};

class CWaveFile {
public:
    static constexpr uint32_t kModeRead = 1;
    static constexpr uint32_t kModeWrite = 2;

    CWaveFile() = default;
    ~CWaveFile();
    CWaveFile(const CWaveFile&) = delete;
    CWaveFile& operator=(const CWaveFile&) = delete;

    // Mode 1 reads the named game file (format unused); any other mode writes it in `format`.
    int32_t Open(const char* name, const WaveFormat* format, uint32_t mode);
    // Raw samples in memory in the caller's format; only reading is implemented.
    int32_t OpenFromMemory(const uint8_t* data, uint32_t size, const WaveFormat* format, uint32_t mode);
    // Reads a whole WAVE file image already in memory (what a file or a WAVE resource gives).
    int32_t OpenImage(std::vector<uint8_t> image);

    uint32_t GetSize() const { return m_size; }              // bytes of the data chunk
    const WaveFormat* Format() const { return m_format.get(); }
    int32_t ResetFile();                                      // back to the first sample byte
    int32_t Read(uint8_t* buffer, uint32_t wanted, uint32_t* read);
    int32_t Write(uint32_t bytes, const uint8_t* data, uint32_t* written);
    int32_t Close();

    int32_t ReadFormat();
    int32_t WriteHeader(const WaveFormat& format);

private:
    std::unique_ptr<WaveFormat> m_format;
    uint32_t m_size = 0;
    bool m_fromMemory = false;

    // Reading: the whole file, the RIFF chunk's extent and the data chunk still to read.
    bool m_reading = false;
    std::vector<uint8_t> m_image;
    size_t m_riffData = 0;            // first byte after "RIFF" and its size
    size_t m_riffEnd = 0;
    size_t m_dataPos = 0;
    size_t m_dataLeft = 0;

    // Writing: the file is built here and written whole when it is closed.
    bool m_writing = false;
    std::string m_path;
    ByteWriter m_out;
    size_t m_riffSizeAt = 0;
    size_t m_factValueAt = 0;
    size_t m_dataSizeAt = 0;

    // Memory source.
    const uint8_t* m_memData = nullptr;
    const uint8_t* m_memPos = nullptr;
    uint32_t m_memSize = 0;
};
