/*
 * Reads and writes RIFF wave files through an image held in memory, and can also read raw samples
 * from a caller's block. An object is in one mode at a time, reading, writing or from memory, and
 * the opening calls close the previous one first. For reading, the format is parsed, the data
 * chunk is located, and Read then moves a position through it. For writing, the header and samples
 * gather in a buffer whose size fields are filled in by Close, and only then does the content
 * reach the file.
 */
#include "sound/CWaveFile.h"

#include <algorithm>
#include <cstring>

#include "platform/ByteReader.h"
#include "platform/Files.h"

namespace {

constexpr size_t kPcmFormatBytes = 16;
constexpr uint32_t kMaxFileBytes = 0xFFFFFFF0u;   // RIFF sizes are 32-bit

// Finds chunk `id` among the chunks in [from, end) of image: start is its first data byte and
// size its declared size. A chunk of odd size is followed by a pad byte.
bool FindChunk(const std::vector<uint8_t>& image, size_t from, size_t end, const char* id, size_t& start,
               uint32_t& size) {
    ByteReader r(image.data(), std::min(end, image.size()));
    if (!r.Seek(from)) return false;
    while (r.Remaining() >= 8) {
        char tag[4];
        r.Bytes(tag, 4);
        uint32_t n = r.U32();
        if (std::memcmp(tag, id, 4) == 0) {
            start = r.Position();
            size = n;
            return true;
        }
        // A chunk of size 5 is followed by one pad byte, so 6 are skipped. The sum is 64-bit
        // because a declared size of 0xFFFFFFFF plus its pad would wrap to 0 in 32 bits and the
        // search would go on inside the chunk.
        uint64_t skip = uint64_t(n) + (n & 1);
        if (skip > r.Remaining()) return false;
        r.Skip(size_t(skip));
    }
    return false;
}

// Writes a chunk's size over its placeholder and pads it to an even length, as RIFF wants.
void EndChunk(ByteWriter& out, size_t sizeAt) {
    // Taken before the pad byte is added, so the stored size covers the data only: with the field
    // at 52 and 59 bytes written, the size is 3.
    uint32_t size = uint32_t(out.Size() - (sizeAt + 4));
    out.PutU32At(sizeAt, size);
    if (size & 1) out.U8(0);
}

}  // namespace

CWaveFile::~CWaveFile() { Close(); }

int32_t CWaveFile::Open(const char* name, const WaveFormat* format, uint32_t mode) {
    if (m_reading || m_writing || m_fromMemory) Close();
    if (mode == kModeRead) {
        if (!name) return hr::E_INVALIDARG;
        m_format.reset();
        std::vector<uint8_t> image;
        // There are no executable resources to fall back on: a name that is no file fails here.
        if (!platform::files::ReadWholeFile(name, image)) return hr::E_FAIL;
        return OpenImage(std::move(image));
    }
    if (!name || !format) return hr::E_INVALIDARG;
    // The empty file is made at once so that a name that cannot be created fails here and not in
    // Close, after the samples have been written.
    if (!platform::files::CreateEmptyFile(name)) return hr::E_FAIL;
    m_path = name;
    m_writing = true;
    m_out = ByteWriter();
    int32_t result = WriteHeader(*format);
    if (result < 0) {
        m_writing = false;
        return result;
    }
    // On a file being written this starts the data chunk, so the samples passed to Write follow
    // directly.
    return ResetFile();
}

int32_t CWaveFile::OpenImage(std::vector<uint8_t> image) {
    if (m_reading || m_writing || m_fromMemory) Close();
    m_format.reset();
    m_size = 0;
    m_image = std::move(image);
    m_reading = true;
    int32_t result = ReadFormat();
    if (result >= 0) result = ResetFile();
    if (result < 0) {
        Close();
        return result;
    }
    // Keeps the full length of the data, because Read counts m_dataLeft down.
    m_size = uint32_t(m_dataLeft);
    return hr::S_OK;
}

int32_t CWaveFile::OpenFromMemory(const uint8_t* data, uint32_t size, const WaveFormat* format, uint32_t mode) {
    if (m_reading || m_writing || m_fromMemory) Close();
    // The block is borrowed, not copied, so it must outlive the reads. It is taken as bare
    // samples: no RIFF header is looked for, and the format comes from the caller.
    m_memData = data;
    m_memPos = data;
    m_memSize = data ? size : 0;
    m_format = format ? std::make_unique<WaveFormat>(*format) : nullptr;
    m_fromMemory = true;
    return mode == kModeRead ? hr::S_OK : hr::E_NOTIMPL;
}

int32_t CWaveFile::ReadFormat() {
    if (!m_reading) return hr::CO_E_NOTINITIALIZED;
    ByteReader r(m_image.data(), m_image.size());
    char riff[4], wave[4];
    r.Bytes(riff, 4);
    uint32_t riffSize = r.U32();
    r.Bytes(wave, 4);
    if (!r.Ok() || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(wave, "WAVE", 4) != 0) return hr::E_FAIL;
    // Offset 8 is the "WAVE" tag, the first byte that the RIFF size counts; chunk searches add 4
    // to step over it.
    m_riffData = 8;
    // A size that claims more than the file holds is cut: 100 declared in a 60-byte image ends the
    // search at 60. The sum is 64-bit so that a huge size cannot wrap.
    m_riffEnd = size_t(std::min<uint64_t>(uint64_t(m_riffData) + riffSize, m_image.size()));

    size_t start = 0;
    uint32_t chunkSize = 0;
    if (!FindChunk(m_image, m_riffData + 4, m_riffEnd, "fmt ", start, chunkSize) || chunkSize < kPcmFormatBytes)
        return hr::E_FAIL;
    // Only the bytes that are both inside the chunk and inside the file are read.
    ByteReader f(m_image.data() + start, std::min<size_t>(chunkSize, m_riffEnd - start));
    auto format = std::make_unique<WaveFormat>();
    format->formatTag = f.U16();
    format->channels = f.U16();
    format->samplesPerSec = f.U32();
    format->avgBytesPerSec = f.U32();
    format->blockAlign = f.U16();
    format->bitsPerSample = f.U16();
    if (!f.Ok()) return hr::E_FAIL;
    // Plain PCM ends after the 16 bytes read so far; other formats carry an extra size and that
    // many further bytes.
    if (format->formatTag != kWaveFormatPcm) {
        format->extraSize = f.U16();
        std::span<const uint8_t> extra = f.View(format->extraSize);
        if (!f.Ok()) return hr::E_FAIL;    // the extra size claims more than the chunk holds
        format->extra.assign(extra.begin(), extra.end());
    }
    // Stored only once it has parsed completely, so a failure leaves no half-filled format behind.
    m_format = std::move(format);
    return hr::S_OK;
}

// What this does depends on the mode: it rewinds a memory block, finds the data chunk of a file
// being read, or appends the data chunk's header to a file being written.
int32_t CWaveFile::ResetFile() {
    if (m_fromMemory) {
        m_memPos = m_memData;
        return hr::S_OK;
    }
    if (m_reading) {
        size_t start = 0;
        uint32_t size = 0;
        if (!FindChunk(m_image, m_riffData + 4, m_riffEnd, "data", start, size)) return hr::E_FAIL;
        m_dataPos = start;
        m_dataLeft = std::min<size_t>(size, m_image.size() - start);   // a data size past the end is cut
        return hr::S_OK;
    }
    if (m_writing) {
        m_out.Bytes("data", 4);
        // Close finds the size field by this offset; 0 means that no data chunk was started.
        m_dataSizeAt = m_out.Size();
        m_out.U32(0);
        return hr::S_OK;
    }
    return hr::CO_E_NOTINITIALIZED;
}

int32_t CWaveFile::Read(uint8_t* buffer, uint32_t wanted, uint32_t* read) {
    if (m_fromMemory) {
        if (!m_memPos) return hr::CO_E_NOTINITIALIZED;
        if (!buffer || !read) return hr::E_INVALIDARG;
        // What is left runs from the position to the block's end: at byte 80 of 100, a request for
        // 50 gets 20.
        uint32_t n = std::min<uint32_t>(wanted, uint32_t(m_memData + m_memSize - m_memPos));
        std::memcpy(buffer, m_memPos, n);
        m_memPos += n;
        *read = n;
        return hr::S_OK;
    }
    if (!m_reading) return hr::CO_E_NOTINITIALIZED;
    if (!buffer || !read) return hr::E_INVALIDARG;
    // At the end of the data this is 0 and the call still succeeds, so callers must look at the
    // count and not only at the result.
    uint32_t n = uint32_t(std::min<size_t>(wanted, m_dataLeft));
    if (n) std::memcpy(buffer, m_image.data() + m_dataPos, n);
    m_dataPos += n;
    m_dataLeft -= n;
    *read = n;
    return hr::S_OK;
}

int32_t CWaveFile::Write(uint32_t bytes, const uint8_t* data, uint32_t* written) {
    if (m_fromMemory) return hr::E_NOTIMPL;
    if (!m_writing) return hr::CO_E_NOTINITIALIZED;
    if (!data || !written) return hr::E_INVALIDARG;
    *written = 0;
    // Checked before anything is appended, so a refused write leaves the buffer as it was and
    // reports 0 bytes.
    if (uint64_t(m_out.Size()) + bytes > kMaxFileBytes) return hr::E_FAIL;
    m_out.Bytes(data, bytes);
    *written = bytes;
    return hr::S_OK;
}

int32_t CWaveFile::WriteHeader(const WaveFormat& format) {
    if (!m_writing) return hr::E_FAIL;
    m_out.Bytes("RIFF", 4);
    // The total length is not known yet, so the field's offset is kept and Close fills it in.
    m_riffSizeAt = m_out.Size();
    m_out.U32(0);
    m_out.Bytes("WAVE", 4);

    m_out.Bytes("fmt ", 4);
    size_t fmtSizeAt = m_out.Size();
    m_out.U32(0);
    m_out.U16(format.formatTag);
    m_out.U16(format.channels);
    m_out.U32(format.samplesPerSec);
    m_out.U32(format.avgBytesPerSec);
    m_out.U16(format.blockAlign);
    m_out.U16(format.bitsPerSample);
    if (format.formatTag != kWaveFormatPcm) {
        m_out.U16(format.extraSize);
        // Missing extra bytes are written as zeros, so the chunk always holds as many as extraSize
        // declares.
        for (size_t i = 0; i < format.extraSize; ++i) m_out.U8(i < format.extra.size() ? format.extra[i] : 0);
    }
    EndChunk(m_out, fmtSizeAt);

    m_out.Bytes("fact", 4);
    m_out.U32(4);
    m_factValueAt = m_out.Size();
    m_out.U32(0xFFFFFFFFu);
    return hr::S_OK;
}

// For a file being written this is the step that stores it, so a failed save shows only in this
// result; the destructor discards it.
int32_t CWaveFile::Close() {
    if (m_fromMemory) {
        m_fromMemory = false;
        m_memData = m_memPos = nullptr;
        m_memSize = 0;
        return hr::S_OK;
    }
    if (m_reading) {
        m_reading = false;
        m_image = {};
        m_dataLeft = 0;
        m_size = 0;
        return hr::S_OK;
    }
    if (!m_writing) return hr::CO_E_NOTINITIALIZED;
    m_writing = false;
    // The data chunk is finished first because its pad byte belongs to the RIFF size. In PCM the
    // samples start at offset 56; 3 bytes and a pad make 60, so the data size is 3 and the RIFF
    // size 52.
    if (m_dataSizeAt) EndChunk(m_out, m_dataSizeAt);
    m_out.PutU32At(m_riffSizeAt, uint32_t(m_out.Size() - 8));
    m_out.PutU32At(m_factValueAt, 0);    // the sample count is left 0, as the writer always did
    bool ok = platform::files::WriteFileAtomic(m_path, m_out.Data().data(), m_out.Size());
    m_out = ByteWriter();
    m_dataSizeAt = 0;
    return ok ? hr::S_OK : hr::E_FAIL;
}
