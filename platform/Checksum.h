#pragma once
// Checksums over game data: the reflected CRC-32 of IEEE 802.3 (zlib's crc32).
#include <cstddef>
#include <cstdint>

namespace platform::checksum {

// CRC-32 of the bytes, continuing from `crc` (0 to start); the result is the finished value.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0);

}  // namespace platform::checksum
