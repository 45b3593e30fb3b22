#pragma once
// Truevision Targa images: uncompressed (type 2) or run-length (type 10) true colour without a colour
// map. Pixels are B, G, R, with A after them only at 32 bits per pixel (other depths read three bytes
// and get alpha 255); rows are stored bottom-up unless descriptor bit 0x20 is set.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

struct TargaImage {
    uint16_t width = 0, height = 0;
    std::vector<uint32_t> pixels;   // rows from the top, each R << 24 | G << 16 | B << 8 | A
};

// Refused (nothing): another image type, a colour map, a file shorter than its pixels. A run-length
// packet that runs past its row's end drops the pixels beyond it; the next row starts a new packet.
std::optional<TargaImage> ReadTarga(std::span<const uint8_t> file);
