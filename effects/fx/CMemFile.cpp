/*
 * Keeps a named block of bytes and a reader over it; loading from a file reads the bytes and hands
 * them to the memory load.
 */
#include "effects/fx/CMemFile.h"

#include <utility>

#include "platform/Files.h"

bool CMemFile::LoadFromMemory(const std::string& name, std::vector<uint8_t> data) {
    if (name.empty() || data.empty()) return false;
    m_data = std::move(data);
    // Built after the move, because it is given m_data's own address.
    m_reader = ByteReader(m_data.data(), m_data.size());
    m_name = name;
    return true;
}

bool CMemFile::LoadFromFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!platform::files::ReadWholeFile(path, bytes) || bytes.empty()) return false;
    return LoadFromMemory(path, std::move(bytes));
}

void CMemFile::Reset() {
    m_data.clear();
    m_data.shrink_to_fit();
    m_reader = ByteReader();
    m_name.clear();
}
