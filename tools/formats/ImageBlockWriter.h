#pragma once
// Writes the image block of the texture archives and icon banks: raw or run-length RGB565.
#include <cstdint>
#include <vector>

enum class BlockEncoding { kRaw, kRunLength };

// pixels holds width x height values, rows from the top.
std::vector<uint8_t> EncodeImageBlock(uint16_t width, uint16_t height, const std::vector<uint16_t>& pixels,
                                      BlockEncoding encoding);
// A block with the given encoding byte and pixel data as they stand (for malformed fixtures).
std::vector<uint8_t> RawImageBlock(uint8_t encoding, uint16_t width, uint16_t height, const std::vector<uint8_t>& data);
