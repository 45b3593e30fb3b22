#pragma once
// The writer every outgoing packet and every written file is built with: appends little-endian
// fields to a byte vector.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class ByteWriter {
public:
    void U8(uint8_t v) { m_bytes.push_back(v); }
    void U16(uint16_t v) { U8(uint8_t(v)); U8(uint8_t(v >> 8)); }
    void U32(uint32_t v) { U16(uint16_t(v)); U16(uint16_t(v >> 16)); }
    void I16(int16_t v) { U16(uint16_t(v)); }
    void I32(int32_t v) { U32(uint32_t(v)); }
    void F32(float f) { uint32_t u; std::memcpy(&u, &f, 4); U32(u); }
    void Bytes(const void* p, size_t n) { auto b = static_cast<const uint8_t*>(p); m_bytes.insert(m_bytes.end(), b, b + n); }
    // Writes s into an n-byte field, cut to n bytes and padded with NULs. GCC 12 at -O3 reports the
    // padding as overrunning a short vector it has just grown (its bug 107852); the sizes are exact.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#endif
    void FixedString(const std::string& s, size_t n) {
        size_t k = s.size() < n ? s.size() : n;
        Bytes(s.data(), k);
        m_bytes.insert(m_bytes.end(), n - k, 0);
    }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    void PutU16At(size_t pos, uint16_t v) { m_bytes.at(pos) = uint8_t(v); m_bytes.at(pos + 1) = uint8_t(v >> 8); }
    void PutU32At(size_t pos, uint32_t v) { PutU16At(pos, uint16_t(v)); PutU16At(pos + 2, uint16_t(v >> 16)); }
    size_t Size() const { return m_bytes.size(); }
    const std::vector<uint8_t>& Data() const { return m_bytes; }
    std::vector<uint8_t>& Data() { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};
