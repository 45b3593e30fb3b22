#pragma once
// Reads bits most significant first from a byte buffer through a 64-bit cache. Reads past the end
// give zero bits, so a corrupt length can never take the reader outside its buffer.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

class MpegBitReader {
public:
    MpegBitReader() = default;
    MpegBitReader(const uint8_t* data, size_t bytes) : m_data(data), m_bytes(bytes) {}

    // The next n bits (1..32) without taking them.
    uint32_t Peek(int n) {
        if (m_cacheBits < 32) Refill();
        return uint32_t(m_cache >> (64 - n));
    }
    void Skip(int n) {
        if (m_cacheBits < n) Refill();
        m_cache <<= n;
        m_cacheBits -= n;
        m_pos += size_t(n);
    }
    uint32_t Get(int n) {
        if (n <= 0) return 0;
        if (m_cacheBits < n) Refill();   // one top-up always covers n <= 32
        uint32_t v = uint32_t(m_cache >> (64 - n));
        m_cache <<= n;
        m_cacheBits -= n;
        m_pos += size_t(n);
        return v;
    }
    size_t Position() const { return m_pos; }   // in bits
    void SetPosition(size_t bits) {
        m_pos = bits;
        m_fetch = bits >> 3;
        m_cache = 0;
        m_cacheBits = 0;
        Refill();
        m_cache <<= (bits & 7);
        m_cacheBits -= int(bits & 7);
    }

private:
    // Tops the cache up to at least 32 bits.
    void Refill() {
        uint32_t w;
        if (m_fetch + 4 <= m_bytes) {
            std::memcpy(&w, m_data + m_fetch, 4);
            if constexpr (std::endian::native == std::endian::little) w = __builtin_bswap32(w);
        } else {
            w = 0;
            for (size_t i = 0; i < 4; ++i) w = (w << 8) | (m_fetch + i < m_bytes ? m_data[m_fetch + i] : 0);
        }
        m_cache |= uint64_t(w) << (32 - m_cacheBits);
        m_cacheBits += 32;
        m_fetch += 4;
    }

    const uint8_t* m_data = nullptr;
    size_t m_bytes = 0;
    size_t m_pos = 0;        // bits taken
    size_t m_fetch = 0;      // next byte to load into the cache
    uint64_t m_cache = 0;    // left-aligned
    int m_cacheBits = 0;
};
