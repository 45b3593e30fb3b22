/*
 * Grows the buffer bit by bit from a running bit count.
 */
#include "tools/formats/MpegBitWriter.h"

void MpegBitWriter::Put(uint32_t value, int bits) {
    for (int i = bits - 1; i >= 0; --i) {
        // At a multiple of 8 the last byte is full.
        if ((m_bits & 7) == 0) m_bytes.push_back(0);
        if ((value >> i) & 1) m_bytes.back() |= uint8_t(0x80 >> (m_bits & 7));
        ++m_bits;
    }
}

void MpegBitWriter::PadTo(size_t bytes) {
    while (m_bits < bytes * 8) Put(0, 1);
}
