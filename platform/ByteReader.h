#pragma once
// The one bounded little-endian reader for packet bodies and files. It never reads past its end; once
// a read fails it stays failed, so callers read every field first and apply them only when Ok().
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

class ByteReader {
public:
    ByteReader() = default;
    ByteReader(const uint8_t* data, size_t size) : m_data(data), m_size(data ? size : 0) {}
    explicit ByteReader(std::span<const uint8_t> bytes) : ByteReader(bytes.data(), bytes.size()) {}

    bool   Ok() const { return m_ok; }                        // false once any read ran short
    size_t Position() const { return m_pos; }
    size_t Remaining() const { return m_ok ? m_size - m_pos : 0; }

    uint8_t  U8() { uint8_t v = 0; Take(&v, 1); return v; }
    int8_t   I8() { return static_cast<int8_t>(U8()); }
    uint16_t U16() { uint8_t b[2] = {}; Take(b, 2); return static_cast<uint16_t>(b[0] | (b[1] << 8)); }
    int16_t  I16() { return static_cast<int16_t>(U16()); }
    uint32_t U32() {
        uint8_t b[4] = {};
        Take(b, 4);
        return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
    }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    float   F32() { uint32_t u = U32(); float f; std::memcpy(&f, &u, 4); return f; }

    // Copies n bytes; on a short read fills out with zeroes and fails.
    bool Bytes(void* out, size_t n) { return Take(out, n); }
    // A fixed-size text field: n bytes, the text ending at the first NUL (or at n).
    std::string FixedString(size_t n) {
        std::string s(n, '\0');
        if (!Take(s.data(), n)) return {};
        s.resize(strnlen(s.data(), n));
        return s;
    }
    // A view of the next n bytes, consumed; empty and failed when fewer remain.
    std::span<const uint8_t> View(size_t n) {
        if (!Need(n)) return {};
        std::span<const uint8_t> v(m_data + m_pos, n);
        m_pos += n;
        return v;
    }
    bool Skip(size_t n) { if (!Need(n)) return false; m_pos += n; return true; }
    bool Seek(size_t pos) { if (!m_ok || pos > m_size) { m_ok = false; return false; } m_pos = pos; return true; }
    void Fail() { m_ok = false; }

private:
    bool Need(size_t n) {
        if (!m_ok || n > m_size - m_pos) { m_ok = false; return false; }
        return true;
    }
    bool Take(void* out, size_t n) {
        if (!Need(n)) { if (n) std::memset(out, 0, n); return false; }
        if (n) std::memcpy(out, m_data + m_pos, n);
        m_pos += n;
        return true;
    }

    const uint8_t* m_data = nullptr;
    size_t m_size = 0;
    size_t m_pos = 0;
    bool m_ok = true;
};
