#pragma once
// One chunk of an effect script being read from a memory image or written to a byte stream: a u16
// id and a u32 body size, then the body. A written chunk patches its size on Close.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"

class CMemFile;

class CEwsChunk {
public:
    struct Link {
        std::string element, child;
    };

    explicit CEwsChunk(CMemFile& image);            // reads the 6-byte header at the image's position
    CEwsChunk(ByteWriter& stream, uint16_t id);     // writes the id and a size of 0
    ~CEwsChunk() = default;                         // does not close the chunk
    CEwsChunk(const CEwsChunk&) = delete;
    CEwsChunk& operator=(const CEwsChunk&) = delete;

    int32_t Read(void* buffer, uint32_t n);         // n, or -1 when writing or short
    void Write(const void* buffer, uint32_t n);     // nothing when reading
    void Close();                                   // writing: size = bytes after the size field
    void AddLink(const std::string& element, const std::string& child) { m_links.push_back({element, child}); }
    void TakeLinks() { m_links.clear(); }

    bool IsReading() const { return m_reading; }
    uint16_t Id() const { return m_id; }
    uint32_t Size() const { return m_size; }
    const std::vector<Link>& Links() const { return m_links; }
    CMemFile* Image() const { return m_image; }
    // The fields of the body: reads fail (and stay failed) on a writing chunk, writes to a reading
    // chunk go nowhere.
    ByteReader& In();
    ByteWriter& Out();

private:
    CMemFile* m_image = nullptr;
    ByteWriter* m_stream = nullptr;
    bool m_reading = false;
    uint16_t m_id = 0;
    uint32_t m_size = 0;
    size_t m_sizePosition = 0;
    size_t m_endPosition = 0;
    std::vector<Link> m_links;
    ByteReader m_noInput;
    ByteWriter m_noOutput;
};
