#pragma once
// Received bytes not yet cut into frames. Doubles when an append would fill it, so it is never full
// and the read index meets the write index only when it is empty.
#include <cstdint>
#include <memory>

class CRingBuffer {
public:
    explicit CRingBuffer(uint32_t capacity);
    virtual ~CRingBuffer() = default;

    uint32_t GetCount() const;                                  // buffered bytes
    uint32_t GetCapacity() const { return m_capacity; }
    void Append(const uint8_t* bytes, int n);                   // grows first while n >= free space
    void Peek(uint8_t* out, uint32_t n) const;                  // n <= GetCount(), consumes nothing
    void PeekAt(uint32_t offset, uint8_t* out, uint32_t n) const;   // offset + n <= GetCount()
    uint8_t At(uint32_t offset) const { return m_data[Wrap(m_read + offset)]; }   // offset < GetCount()
    bool Skip(uint32_t n);                                      // true when bytes remain
    // The offset of the first `pattern` (n bytes) that starts at `from` or later and lies wholly in
    // the buffered bytes; GetCount() when there is none. Reads in place, copies nothing.
    uint32_t Find(uint32_t from, const uint8_t* pattern, uint32_t n) const;
    void Clear();                                               // drops every buffered byte
    void Grow();                                                // doubles the capacity

private:
    // A block position from an index below twice the capacity, without a division on the hot path.
    uint32_t Wrap(uint32_t i) const { return i >= m_capacity ? i - m_capacity : i; }

    uint32_t m_capacity;
    std::unique_ptr<uint8_t[]> m_data;
    uint32_t m_read = 0;
    uint32_t m_write = 0;
};
