#pragma once
// Writes Truevision Targa files of true colour, uncompressed (type 2) or run-length (type 10).
#include <cstdint>
#include <vector>

struct TargaOptions {
    bool runLength = false;
    bool topDown = false;      // descriptor bit 0x20
    uint8_t depth = 24;        // 24 or 32
    uint8_t colourMapType = 0; // anything but 0 makes a file the reader refuses
};

// pixels: width x height values R << 24 | G << 16 | B << 8 | A, rows from the top.
std::vector<uint8_t> WriteTarga(uint16_t width, uint16_t height, const std::vector<uint32_t>& pixels,
                                const TargaOptions& options);
