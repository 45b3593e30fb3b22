#pragma once
// Reader of the packed table format: a lead-in byte, the body size P and the table size N (u32 each),
// then the body; every byte after the lead-in has its bits reordered by one fixed permutation. A body
// with P >= N holds the table as it is, a shorter one a CRC-32 and an LZSS bit stream.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

class CPackedFile {
public:
    // Entry i is the bit position in the real byte of bit i of a stored byte.
    using BitOrder = std::array<uint8_t, 8>;

    static constexpr size_t kHeaderSize = 9;
    static constexpr size_t kWindowSize = 4096;
    static constexpr const char* kBitOrderKey = "table.bitorder";

    CPackedFile();                                  // bit order from client.ini
    explicit CPackedFile(const BitOrder& order);
    virtual ~CPackedFile() = default;

    // The unpacked table of the file, or nothing (missing, short, corrupt); shows no message.
    std::optional<std::vector<uint8_t>> Read(const std::string& path, uint32_t* size = nullptr);
    // The same for the bytes of a whole file already in memory.
    std::optional<std::vector<uint8_t>> Unpack(std::span<const uint8_t> file);

    static BitOrder DefaultBitOrder();
    // client.ini's "table.bitorder" (eight comma-separated positions); the default when it is
    // missing or not a permutation of 0..7.
    static BitOrder BitOrderFromSettings();
    static bool IsPermutation(const BitOrder& order);
    // Maps a stored byte to its real byte.
    static std::array<uint8_t, 256> UnscrambleTable(const BitOrder& order);

private:
    bool Inflate(std::span<const uint8_t> stream, uint8_t* out, size_t n);

    std::array<uint8_t, 256> m_unscramble;
    uint32_t m_storedCrc = 0;
    uint8_t m_window[kWindowSize] = {};
};
