/*
 * Compresses a table with a hash-chain LZSS coder and wraps it in the scrambled packed-file
 * layout. PackTable chooses the form: LzssEncode turns the content into bits through
 * LzssBitWriter, and its result is used if it comes out smaller than the content, which is
 * otherwise stored plain. ScramblePackedFile then adds the header and substitutes the bytes, and
 * WritePackedTable puts the result on disk. The match limits follow from the bit fields of a copy,
 * so they have to change together with LzssBitWriter::Copy.
 */
#include "tools/formats/PackedFileWriter.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/ByteWriter.h"
#include "platform/Checksum.h"

namespace {

constexpr unsigned kWindow = CPackedFile::kWindowSize;
constexpr size_t kMinMatch = 3;      // what the hash sees; a two-byte copy saves a single bit
// The 4-bit length code holds the length less 2, so its largest value, 15, means 17.
constexpr size_t kMaxMatch = 17;
// Limits how many earlier places are tried for one position; a higher value can find longer
// matches but takes more time.
constexpr int kChainDepth = 96;
constexpr unsigned kHashBits = 15;

unsigned Hash3(const uint8_t* p) {
    // The product wraps at 32 bits and its top 15 bits are kept. Different triples can share a
    // value, so a match still has to be compared byte by byte.
    return ((unsigned(p[0]) << 16 | unsigned(p[1]) << 8 | p[2]) * 2654435761u) >> (32 - kHashBits);
}

}  // namespace

void LzssBitWriter::Bits(uint32_t value, int count) {
    for (int i = count - 1; i >= 0; --i) {
        // m_used counts the bits taken in the last byte; at 8 it is full and a zeroed one is
        // begun.
        if (m_used == 8) {
            m_bytes.push_back(0);
            m_used = 0;
        }
        if ((value >> i) & 1) m_bytes.back() |= uint8_t(0x80 >> m_used);
        ++m_used;
    }
}

void LzssBitWriter::Literal(uint8_t value) {
    Bits(1, 1);
    Bits(value, 8);
}

// A copy takes 17 bits where three literals take 27.
void LzssBitWriter::Copy(unsigned position, unsigned lengthCode) {
    Bits(0, 1);
    Bits(position, 12);
    Bits(lengthCode, 4);
}

void LzssBitWriter::End() {
    // The end mark looks like the start of a copy from window position 0 and carries no length
    // code.
    Bits(0, 1);
    Bits(0, 12);
}

std::vector<uint8_t> LzssBitWriter::Bytes() const { return m_bytes; }

// Input byte j sits at window position (1 + j) mod 4096 until input j + 4096 replaces it. A copy from
// j at input i is valid for distances 1..4095, except from window position 0 (the end mark).
std::vector<uint8_t> LzssEncode(std::span<const uint8_t> content) {
    const size_t n = content.size();
    const uint8_t* data = content.data();
    // head holds the latest input index for a hash and prev the one before it, so a chain runs
    // from near to far and ends at -1.
    std::vector<int64_t> head(size_t(1) << kHashBits, -1);
    std::vector<int64_t> prev(n, -1);
    LzssBitWriter out;
    auto insert = [&](size_t i) {
        // The last two bytes have no full triple to hash.
        if (i + kMinMatch > n) return;
        unsigned h = Hash3(data + i);
        prev[i] = head[h];
        head[h] = int64_t(i);
    };
    size_t i = 0;
    while (i < n) {
        size_t bestLength = 0, bestFrom = 0;
        if (i + kMinMatch <= n) {
            size_t limit = std::min(kMaxMatch, n - i);
            int depth = kChainDepth;
            for (int64_t j = head[Hash3(data + i)]; j >= 0 && depth-- > 0; j = prev[size_t(j)]) {
                size_t from = size_t(j);
                // Later links are older still, so none of them can be in reach.
                if (i - from >= kWindow) break;
                // Input 4095, for one, sits at window position 0, and a copy from there would read
                // as the end mark.
                if ((from + 1) % kWindow == 0) continue;
                // A match may run on into the bytes it produces: in "aaaaa", one literal is
                // followed by a copy from distance 1 that covers the other four.
                size_t length = 0;
                while (length < limit && data[from + length] == data[i + length]) ++length;
                if (length > bestLength) {
                    bestLength = length;
                    bestFrom = from;
                    if (length == limit) break;
                }
            }
        }
        if (bestLength >= kMinMatch) {
            out.Copy(unsigned((bestFrom + 1) % kWindow), unsigned(bestLength - 2));
            // Each copied byte is entered too, so that later matches can start inside this one.
            for (size_t k = 0; k < bestLength; ++k) insert(i + k);
            i += bestLength;
        } else {
            out.Literal(data[i]);
            insert(i);
            ++i;
        }
    }
    out.End();
    return out.Bytes();
}

std::vector<uint8_t> ScramblePackedFile(uint32_t p, uint32_t n, std::span<const uint8_t> body,
                                        const CPackedFile::BitOrder& order, uint8_t leadIn) {
    // The inverse of the reader's table: real byte to stored byte.
    std::array<uint8_t, 256> unscramble = CPackedFile::UnscrambleTable(order);
    std::array<uint8_t, 256> scramble{};
    for (unsigned stored = 0; stored < 256; ++stored) scramble[unscramble[stored]] = uint8_t(stored);
    ByteWriter w;
    w.U8(leadIn);
    w.U32(p);
    w.U32(n);
    w.Bytes(body.data(), body.size());
    std::vector<uint8_t> file = std::move(w.Data());
    // The lead-in byte stays as given; the header and the body are both substituted.
    for (size_t k = 1; k < file.size(); ++k) file[k] = scramble[file[k]];
    return file;
}

std::vector<uint8_t> PackTable(std::span<const uint8_t> content, PackMode mode, const CPackedFile::BitOrder& order) {
    const uint32_t n = uint32_t(content.size());
    if (mode == PackMode::kPacked) {
        std::vector<uint8_t> stream = LzssEncode(content);
        // The 4 bytes are the checksum in front of the stream. Content of 100 bytes needs a stream
        // of 95 or less, so a packed file has its first size below the second, while a plain one
        // has both equal.
        if (stream.size() + 4 < content.size()) {
            ByteWriter body;
            body.U32(platform::checksum::Crc32(content.data(), content.size()));
            body.Bytes(stream.data(), stream.size());
            return ScramblePackedFile(uint32_t(body.Size()), n, body.Data(), order);
        }
    }
    return ScramblePackedFile(n, n, content, order);
}

bool WritePackedTable(const std::string& hostPath, std::span<const uint8_t> content, PackMode mode) {
    std::vector<uint8_t> file = PackTable(content, mode);
    std::error_code ec;
    std::filesystem::path path(hostPath);
    // A bare file name has no parent, so there is no folder to make.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(hostPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    return bool(out);
}
