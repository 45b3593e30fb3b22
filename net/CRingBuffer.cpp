#include "net/CRingBuffer.h"

#include <algorithm>
#include <cstring>

CRingBuffer::CRingBuffer(uint32_t capacity)
    : m_capacity(std::max<uint32_t>(capacity, 2)), m_data(std::make_unique<uint8_t[]>(m_capacity)) {}

uint32_t CRingBuffer::GetCount() const {
    return m_write >= m_read ? m_write - m_read : m_write + m_capacity - m_read;
}

void CRingBuffer::Append(const uint8_t* bytes, int n) {
    if (n <= 0) return;
    uint32_t count = uint32_t(n);
    while (count >= m_capacity - GetCount()) Grow();
    uint32_t first = std::min(count, m_capacity - m_write);
    std::memcpy(m_data.get() + m_write, bytes, first);
    std::memcpy(m_data.get(), bytes + first, count - first);
    m_write = (m_write + count) % m_capacity;
}

void CRingBuffer::PeekAt(uint32_t offset, uint8_t* out, uint32_t n) const {
    uint32_t start = (m_read + offset) % m_capacity;
    uint32_t first = std::min(n, m_capacity - start);
    std::memcpy(out, m_data.get() + start, first);
    std::memcpy(out + first, m_data.get(), n - first);
}

void CRingBuffer::Peek(uint8_t* out, uint32_t n) const { PeekAt(0, out, n); }

bool CRingBuffer::Skip(uint32_t n) {
    // Never past the write index: skipping more than is buffered would make the ring look full.
    m_read = Wrap(m_read + std::min(n, GetCount()));
    return m_read != m_write;
}

uint32_t CRingBuffer::Find(uint32_t from, const uint8_t* pattern, uint32_t n) const {
    uint32_t count = GetCount();
    if (n == 0 || n > count) return count;
    uint32_t last = count - n;   // the last offset where a whole pattern still fits
    uint32_t offset = from;
    while (offset <= last) {
        // The run of buffered bytes that is contiguous in the block from this offset on.
        uint32_t start = Wrap(m_read + offset);
        uint32_t run = std::min(last - offset + 1, m_capacity - start);
        const uint8_t* base = m_data.get() + start;
        const void* hit = std::memchr(base, pattern[0], run);
        if (!hit) { offset += run; continue; }
        offset += uint32_t(static_cast<const uint8_t*>(hit) - base);
        uint32_t i = 1;
        while (i < n && At(offset + i) == pattern[i]) ++i;
        if (i == n) return offset;
        ++offset;
    }
    return count;
}

void CRingBuffer::Clear() { m_read = m_write = 0; }

void CRingBuffer::Grow() {
    uint32_t oldCapacity = m_capacity;
    auto bigger = std::make_unique<uint8_t[]>(size_t(oldCapacity) * 2);
    std::memcpy(bigger.get(), m_data.get(), oldCapacity);
    if (m_write < m_read) {
        // The wrapped part goes behind the old end so the bytes stay contiguous from the read index.
        std::memcpy(bigger.get() + oldCapacity, m_data.get(), m_write);
        m_write += oldCapacity;
    }
    m_data = std::move(bigger);
    m_capacity = oldCapacity * 2;
}
