#pragma once
// The layer III Huffman code tables as multi-level lookup tables built once from the standard's
// code words and lengths.
#include <cstddef>
#include <cstdint>
#include <vector>

class MpegHuffman {
public:
    // The big-value tables 0..31 and the count1 tables A (32) and B (33); 4 and 14 are empty.
    static const MpegHuffman& Table(int index);
    // Linbits of a big-value table (0..31).
    static int Linbits(int index);

    bool Empty() const { return m_lookup.empty(); }
    // True when the code words form a complete prefix code (every bit pattern decodes).
    bool Complete() const { return m_complete; }
    // Decodes one value (x << 4 | y, or the count1 quadruple); the reader peeks bits MSB first.
    template <class Reader> int Decode(Reader& r) const {
        uint32_t e = m_lookup[r.Peek(m_rootBits)];
        while (e & kPointer) {
            r.Skip(int((e >> 26) & 0x1F));
            int bits = int((e >> 21) & 0x1F);
            e = m_lookup[(e & 0x1FFFFF) + r.Peek(bits)];
        }
        r.Skip(int(e >> 16) & 0xFF);
        return int(e & 0xFFFF);
    }

    MpegHuffman() = default;
    MpegHuffman(const uint16_t* codes, const uint8_t* lengths, int count);

private:
    static constexpr uint32_t kPointer = 0x80000000u;
    static constexpr int kLevelBits = 8;
    size_t Build(const std::vector<int>& members, int prefixBits, int levelBits);

    const uint16_t* m_codes = nullptr;
    const uint8_t* m_lengths = nullptr;
    std::vector<uint32_t> m_lookup;
    int m_rootBits = 0;
    int m_side = 0;
    bool m_complete = true;
};
