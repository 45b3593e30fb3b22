#pragma once
// Appends bit fields most significant first; the writer behind the MPEG test streams.
#include <cstddef>
#include <cstdint>
#include <vector>

class MpegBitWriter {
public:
    void Put(uint32_t value, int bits);
    void PadTo(size_t bytes);                   // zero bits up to a byte length
    size_t Bits() const { return m_bits; }
    std::vector<uint8_t>& Bytes() { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
    size_t m_bits = 0;
};
