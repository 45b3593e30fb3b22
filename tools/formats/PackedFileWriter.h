#pragma once
// Writer of the packed table format read by CPackedFile: the stored body, or a CRC-32 and an LZSS
// stream made by a real encoder (hash chains over a 4096-byte window), every byte after the
// lead-in scrambled with the bit order.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "data/CPackedFile.h"

enum class PackMode { kStored, kPacked };

// MSB-first writer of LZSS tokens; the last byte is padded with zero bits.
class LzssBitWriter {
public:
    void Literal(uint8_t value);                       // flag 1, 8 bits
    void Copy(unsigned position, unsigned lengthCode); // flag 0, 12-bit position, 4-bit code (L + 2 bytes)
    void End();                                        // flag 0, position 0
    void Bits(uint32_t value, int count);
    std::vector<uint8_t> Bytes() const;

private:
    std::vector<uint8_t> m_bytes;
    int m_used = 8;   // bits used of the last byte
};

// The LZSS stream of the content, ending with the end mark.
std::vector<uint8_t> LzssEncode(std::span<const uint8_t> content);

// A whole file from a real (unscrambled) header and body: lead-in, P, N, body, scrambled.
std::vector<uint8_t> ScramblePackedFile(uint32_t p, uint32_t n, std::span<const uint8_t> body,
                                        const CPackedFile::BitOrder& order, uint8_t leadIn = 0x4B);

// The packed file of a table. kPacked falls back to the stored body when packing would not make
// the body shorter than the table (a body of P >= N is read as stored).
std::vector<uint8_t> PackTable(std::span<const uint8_t> content, PackMode mode,
                               const CPackedFile::BitOrder& order = CPackedFile::BitOrderFromSettings());

// Writes PackTable's file to a host path, creating the folders on the way.
bool WritePackedTable(const std::string& hostPath, std::span<const uint8_t> content,
                      PackMode mode = PackMode::kPacked);
