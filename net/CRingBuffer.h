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
    bool Skip(uint32_t n);                                      // true when bytes remain
    void Clear();                                               // drops every buffered byte
    void Grow();                                                // doubles the capacity

private:
    uint32_t m_capacity;
    std::unique_ptr<uint8_t[]> m_data;
    uint32_t m_read = 0;
    uint32_t m_write = 0;
};
