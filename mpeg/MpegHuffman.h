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

    // One big-value pair with its linbits and signs. Most pairs are resolved, signs included, by
    // one read of the quick table; escapes and long codes go through Decode.
    template <class Reader> void DecodePair(Reader& r, int linbits, int& x, int& y) const {
        if (const uint32_t e = m_quick[r.Peek(kQuickBits)]) {
            r.Skip(int(e & 0xFF));
            x = int8_t(e >> 8);
            y = int8_t(e >> 16);
            return;
        }
        int v = Decode(r);
        x = v >> 4;
        y = v & 15;
        if (linbits && x == 15) x += int(r.Get(linbits));
        if (x && r.Get(1)) x = -x;
        if (linbits && y == 15) y += int(r.Get(linbits));
        if (y && r.Get(1)) y = -y;
    }
    // One count1 quadruple (v, w, x, y) with its signs.
    template <class Reader> void DecodeQuad(Reader& r, int* out) const {
        if (const uint32_t e = m_quick[r.Peek(kQuickBits)]) {
            r.Skip(int(e & 0xFF));
            for (int i = 0; i < 4; ++i) out[i] = int32_t(e << (22 - 2 * i)) >> 30;   // 2-bit signed fields
            return;
        }
        int v = Decode(r);
        for (int i = 0; i < 4; ++i) {
            out[i] = (v >> (3 - i)) & 1;
            if (out[i] && r.Get(1)) out[i] = -1;
        }
    }

    MpegHuffman() = default;
    // escapes: 15 in a pair takes linbits (tables 16 to 31), so such pairs stay off the quick table.
    MpegHuffman(const uint16_t* codes, const uint8_t* lengths, int count, bool escapes = false);

private:
    static constexpr uint32_t kPointer = 0x80000000u;
    static constexpr int kLevelBits = 8;
    static constexpr int kQuickBits = 8;
    size_t Build(const std::vector<int>& members, int prefixBits, int levelBits);
    void BuildQuick(bool escapes);

    const uint16_t* m_codes = nullptr;
    const uint8_t* m_lengths = nullptr;
    std::vector<uint32_t> m_lookup;
    // By the next 8 bits: total bits (code and signs) | x << 8 | y << 16 as signed bytes, or for
    // count1 2-bit signed fields v, w, x, y from bit 8 up; 0 when the pair needs the slow way.
    std::vector<uint32_t> m_quick;
    int m_rootBits = 0;
    int m_side = 0;
};
