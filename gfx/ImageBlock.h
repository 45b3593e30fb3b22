#pragma once
// The image block shared by the texture archives and the icon banks: u8 encoding (0 run-length, any
// other raw), u16 width, u16 height, 10 unread bytes, then RGB565 pixels, rows from the top.
// Run-length data is a run of control bytes c, each followed by its pixels: c > 0x80 stands for
// c & 0x7F transparent pixels, 1 <= c <= 0x80 for c literal pixels; runs go on across row ends.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "gfx/Image16.h"

constexpr size_t kImageBlockHeaderSize = 15;

struct ImageBlockSize {
    uint16_t width, height;
};

// The block's size, when its header is there and its pixel data can cover that many pixels.
std::optional<ImageBlockSize> PeekImageBlock(std::span<const uint8_t> block);

// Decodes the block (the bytes from its start to the end of its file) into target, converting to
// RGB555 when the target kind's format asks for it (formatSelect 0 a 2D surface, 1 a texture).
// False, with the target partly written, when the block is larger than the target, its data runs
// short, or a control byte is 0.
bool DecodeImageBlock(Image16* target, std::span<const uint8_t> block, uint8_t formatSelect);
// The same with the conversion chosen by the caller.
bool DecodeImageBlockAs(Image16* target, std::span<const uint8_t> block, bool toRgb555);

// A new image of the block's own size holding its pixels; null when the block does not decode.
std::unique_ptr<Image16> ReadImageBlock(std::span<const uint8_t> block, bool toRgb555);

// An ARGB4444 pixel from an RGB565 colour and the top four bits of an alpha-block value.
constexpr uint16_t MakeArgb4444(uint16_t colour, uint16_t alpha) {
    return uint16_t((((colour >> 12) & 0xF) << 8) | (((colour >> 7) & 0xF) << 4) | ((colour >> 1) & 0xF) |
                    (alpha & 0xF000));
}
