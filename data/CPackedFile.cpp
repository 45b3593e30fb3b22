/*
 * Turns the bytes of a packed file into a plain table, or into nothing when a check fails. Read
 * loads the file and hands it to Unpack, which undoes the bit reordering through a 256-entry
 * lookup and either copies the body or sends it through Inflate and compares a checksum. The
 * lookup is fixed at construction, while the window and the stored checksum are rewritten as files
 * are unpacked, so one object can serve many files in turn but not two at once.
 */
#include "data/CPackedFile.h"

#include <cstring>
#include <new>
#include <sstream>

#include "platform/ByteReader.h"
#include "platform/Checksum.h"
#include "platform/Files.h"
#include "platform/Settings.h"

namespace {

// MSB-first bit reader over the unscrambled body; refuses to read past its end.
class BitStream {
public:
    BitStream(std::span<const uint8_t> bytes, const std::array<uint8_t, 256>& unscramble)
        : m_bytes(bytes), m_unscramble(unscramble) {}

    // Call before Take with the same n. Bytes are added below the unread bits, so with n up to 12
    // at most 19 bits are pending.
    bool Need(int n) {
        while (m_bits < n) {
            if (m_pos >= m_bytes.size()) return false;
            m_acc = (m_acc << 8) | m_unscramble[m_bytes[m_pos++]];
            m_bits += 8;
        }
        return true;
    }
    // With the byte 0xB5 loaded, Take(1) gives 1 and a following Take(4) gives 0xB5 >> 3 = 22,
    // masked to 6. The mask drops bits already consumed, which stay in m_acc.
    uint32_t Take(int n) {
        m_bits -= n;
        return uint32_t(m_acc >> m_bits) & ((1u << n) - 1);
    }

private:
    std::span<const uint8_t> m_bytes;
    const std::array<uint8_t, 256>& m_unscramble;
    size_t m_pos = 0;
    uint64_t m_acc = 0;
    int m_bits = 0;
};

}  // namespace

CPackedFile::CPackedFile() : CPackedFile(BitOrderFromSettings()) {}

CPackedFile::CPackedFile(const BitOrder& order) : m_unscramble(UnscrambleTable(order)) {}

CPackedFile::BitOrder CPackedFile::DefaultBitOrder() { return {5, 2, 7, 0, 3, 6, 1, 4}; }

bool CPackedFile::IsPermutation(const BitOrder& order) {
    unsigned seen = 0;
    for (uint8_t p : order) {
        // Checked before the shift, so that only bits 0 to 7 of seen can be set; a repeated
        // position then leaves a gap, and 0,0,2,3,4,5,6,7 gives 0xFD.
        if (p > 7) return false;
        seen |= 1u << p;
    }
    return seen == 0xFF;
}

CPackedFile::BitOrder CPackedFile::BitOrderFromSettings() {
    std::string text = platform::settings::Get(kBitOrderKey, "");
    if (text.empty()) return DefaultBitOrder();
    BitOrder order{};
    std::istringstream in(text);
    std::string item;
    size_t n = 0;
    while (std::getline(in, item, ',')) {
        size_t b = item.find_first_not_of(' '), e = item.find_last_not_of(' ');
        // Accepts one digit with optional spaces around it: "12" fails because e differs from b,
        // and a ninth item is refused before it could be written past the array.
        if (n >= order.size() || b == std::string::npos || e != b || item[b] < '0' || item[b] > '7')
            return DefaultBitOrder();
        order[n++] = uint8_t(item[b] - '0');
    }
    return n == order.size() && IsPermutation(order) ? order : DefaultBitOrder();
}

std::array<uint8_t, 256> CPackedFile::UnscrambleTable(const BitOrder& order) {
    std::array<uint8_t, 256> table{};
    for (unsigned stored = 0; stored < 256; ++stored) {
        unsigned real = 0;
        for (unsigned bit = 0; bit < 8; ++bit) {
            // With the default order, stored 0x03 has bits 0 and 1 set, which move to bits 5 and 2
            // and give 0x24.
            if (stored & (1u << bit)) real |= 1u << order[bit];
        }
        table[stored] = uint8_t(real);
    }
    return table;
}

std::optional<std::vector<uint8_t>> CPackedFile::Read(const std::string& path, uint32_t* size) {
    std::vector<uint8_t> file;
    try {
        if (!platform::files::ReadWholeFile(path, file)) return std::nullopt;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    auto table = Unpack(file);
    // The caller's size is written on success only and keeps its old value otherwise.
    if (table && size) *size = uint32_t(table->size());
    return table;
}

std::optional<std::vector<uint8_t>> CPackedFile::Unpack(std::span<const uint8_t> file) {
    if (file.size() < kHeaderSize) return std::nullopt;
    uint8_t header[8];
    // Starts at offset 1: the lead-in byte is skipped without being examined.
    for (size_t i = 0; i < 8; ++i) header[i] = m_unscramble[file[1 + i]];
    ByteReader in(header, sizeof header);
    uint32_t p = in.U32();
    uint32_t n = in.U32();
    std::span<const uint8_t> rest = file.subspan(kHeaderSize);
    // Bytes after the first P of the body are ignored; too few are an error.
    if (rest.size() < p) return std::nullopt;
    std::span<const uint8_t> body = rest.first(p);

    if (p < n) {
        // Every output byte costs at least one bit of the stream: refuse a size the body cannot
        // reach before allocating it.
        if (p < 4 || n > uint64_t(p - 4) * 8) return std::nullopt;
    }
    std::vector<uint8_t> out;
    try {
        out.resize(n);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    // N = 0 always ends here and gives an empty table, which is a success and not the same as
    // nullopt.
    if (p >= n) {
        for (uint32_t i = 0; i < n; ++i) out[i] = m_unscramble[body[i]];
        return out;
    }
    uint8_t crc[4];
    for (size_t i = 0; i < 4; ++i) crc[i] = m_unscramble[body[i]];
    // Lowest byte first: 78 56 34 12 becomes 0x12345678.
    m_storedCrc = uint32_t(crc[0]) | uint32_t(crc[1]) << 8 | uint32_t(crc[2]) << 16 | uint32_t(crc[3]) << 24;
    if (!Inflate(body.subspan(4), out.data(), n)) return std::nullopt;
    if (platform::checksum::Crc32(out.data(), n) != m_storedCrc) return std::nullopt;
    return out;
}

// LZSS: flag 1 and an 8-bit literal, or flag 0, a 12-bit absolute window position (0 ends the
// stream) and a 4-bit length code copying 2..17 bytes. The first byte goes to window position 1.
bool CPackedFile::Inflate(std::span<const uint8_t> stream, uint8_t* out, size_t n) {
    // A window left over from an earlier file would make a bad reference yield that file's bytes.
    std::memset(m_window, 0, sizeof m_window);
    BitStream bits(stream, m_unscramble);
    size_t written = 0;
    // Position 0 is the end mark, so writing starts at 1. After the window wraps, position 0 does
    // hold data, but a copy can reach it only by running on from an earlier position.
    unsigned w = 1;
    for (;;) {
        if (!bits.Need(1)) return false;
        if (bits.Take(1)) {
            if (!bits.Need(8) || written >= n) return false;
            uint8_t b = uint8_t(bits.Take(8));
            out[written++] = b;
            m_window[w] = b;
            w = (w + 1) & (kWindowSize - 1);
            continue;
        }
        if (!bits.Need(12)) return false;
        unsigned pos = bits.Take(12);
        if (pos == 0) break;
        if (!bits.Need(4)) return false;
        unsigned length = bits.Take(4) + 2;
        if (length > n - written) return false;
        // Must go byte by byte, since the source may overlap what is being written: after one
        // literal A at position 1, a copy from 1 of length 5 reads back its own output and gives
        // five more.
        for (unsigned k = 0; k < length; ++k) {
            uint8_t b = m_window[(pos + k) & (kWindowSize - 1)];
            out[written++] = b;
            m_window[w] = b;
            w = (w + 1) & (kWindowSize - 1);
        }
    }
    // An end mark that comes before n bytes were produced is a failure too.
    return written == n;
}
