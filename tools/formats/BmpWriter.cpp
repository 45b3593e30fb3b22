/*
 * Builds an uncompressed 24-bit bitmap in memory, and a generated palette image whose pixels have
 * the layout the writer takes.
 */
#include "tools/formats/BmpWriter.h"

#include "platform/ByteWriter.h"

std::vector<uint8_t> WriteBmp24(int width, int height, const std::vector<uint32_t>& pixels) {
    // Rounds the row up to a multiple of four: width 3 needs 9 bytes and takes 12.
    const uint32_t rowBytes = uint32_t((width * 3 + 3) & ~3);
    const uint32_t dataSize = rowBytes * uint32_t(height);
    ByteWriter out;
    out.U8('B');
    out.U8('M');
    // Pixel data starts at 54, after the 14-byte file header and the 40-byte info header.
    out.U32(54 + dataSize);
    out.U32(0);
    out.U32(54);
    out.U32(40);
    out.I32(width);
    out.I32(height);
    out.U16(1);
    out.U16(24);
    out.U32(0);
    out.U32(dataSize);
    out.U32(2835);
    out.U32(2835);
    out.U32(0);
    out.U32(0);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            // The bounds-checked access throws if fewer than width x height pixels were given.
            uint32_t p = pixels.at(size_t(y) * width + x);
            out.U8(uint8_t(p));
            out.U8(uint8_t(p >> 8));
            out.U8(uint8_t(p >> 16));
        }
        for (uint32_t pad = uint32_t(width) * 3; pad < rowBytes; ++pad) out.U8(0);
    }
    return out.Data();
}

std::vector<uint32_t> SamplePalettePixels(int rows) {
    std::vector<uint32_t> pixels(size_t(64) * rows);
    for (int r = 0; r < rows; ++r) {
        // Hues around the colour wheel; each column is brighter than the one before.
        const uint32_t hr = (r * 97) % 256, hg = (r * 53 + 80) % 256, hb = (r * 29 + 160) % 256;
        for (int c = 0; c < 64; ++c) {
            // Runs from 4 to 256, so column 0 is nearly black and column 63 has the full hue.
            uint32_t k = uint32_t(c * 4 + 4);
            pixels[size_t(r) * 64 + c] = ((hr * k / 256) << 16) | ((hg * k / 256) << 8) | (hb * k / 256);
        }
    }
    return pixels;
}
