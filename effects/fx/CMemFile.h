#pragma once
// A whole effect script held in memory, read through the one bounded reader.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ByteReader.h"

class CMemFile {
public:
    CMemFile() = default;
    virtual ~CMemFile() = default;
    CMemFile(const CMemFile&) = delete;
    CMemFile& operator=(const CMemFile&) = delete;

    // Takes the block; false for an empty name or an empty block (the image is left as it was).
    virtual bool LoadFromMemory(const std::string& name, std::vector<uint8_t> data);
    // The whole file of a game path; false when it does not open, is empty or reads short.
    virtual bool LoadFromFile(const std::string& path);
    void Reset();

    uint32_t Size() const { return uint32_t(m_data.size()); }
    uint32_t Position() const { return uint32_t(m_reader.Position()); }
    const std::string& Name() const { return m_name; }
    ByteReader& Reader() { return m_reader; }   // the read position lives here

private:
    std::vector<uint8_t> m_data;
    ByteReader m_reader;
    std::string m_name;
};
