#pragma once
// Reads bits most significant first from a byte buffer. Reads past the end give zero bits, so a
// corrupt length can never take the reader outside its buffer.
#include <cstddef>
#include <cstdint>

class MpegBitReader {
public:
    MpegBitReader() = default;
    MpegBitReader(const uint8_t* data, size_t bytes) : m_data(data), m_bytes(bytes) {}

    // The next n bits (1..32) without taking them.
    uint32_t Peek(int n) const {
        size_t byte = m_pos >> 3;
        uint64_t w;
        if (byte + 8 <= m_bytes) {
            const uint8_t* p = m_data + byte;
            w = (uint64_t(p[0]) << 56) | (uint64_t(p[1]) << 48) | (uint64_t(p[2]) << 40) |
                (uint64_t(p[3]) << 32) | (uint64_t(p[4]) << 24) | (uint64_t(p[5]) << 16) |
                (uint64_t(p[6]) << 8) | uint64_t(p[7]);
        } else {
            w = 0;
            for (int i = 0; i < 8; ++i)
                w = (w << 8) | (byte + size_t(i) < m_bytes ? m_data[byte + size_t(i)] : 0);
        }
        return uint32_t((w << (m_pos & 7)) >> (64 - n));
    }
    void Skip(int n) { m_pos += size_t(n); }
    uint32_t Get(int n) {
        if (n <= 0) return 0;
        uint32_t v = Peek(n);
        m_pos += size_t(n);
        return v;
    }
    size_t Position() const { return m_pos; }   // in bits
    void SetPosition(size_t bits) { m_pos = bits; }

private:
    const uint8_t* m_data = nullptr;
    size_t m_bytes = 0;
    size_t m_pos = 0;
};
