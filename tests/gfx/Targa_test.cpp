/*
 * Checks that Targa files in the supported layouts decode to the same top-down pixels, and that
 * unsupported or short ones are refused. Well-formed files come from the writer, while packet
 * tests append raw bytes to a hand-made header to control the packet boundaries. Decoded pixels
 * are 32-bit values with red in the highest byte and alpha in the lowest, whereas the file stores
 * blue first.
 */
#include "gfx/TargaImage.h"

#include <gtest/gtest.h>

#include "platform/ByteWriter.h"
#include "tools/formats/TargaWriter.h"

namespace {

// 3 x 2, rows from the top: each pixel different so a flipped image shows.
const std::vector<uint32_t> kPixels = {0xFF000080, 0x00FF0040, 0x0000FF20, 0x11223310, 0x11223310, 0x11223310};

struct LayoutCase {
    const char* name;
    TargaOptions options;
};
// The options are, in order, run-length, top-down, bits per pixel and colour-map type. The four
// cases cross both row orders with both encodings.
const LayoutCase kLayouts[] = {
    {"bottom-up uncompressed", {false, false, 32, 0}},
    {"top-down uncompressed", {false, true, 32, 0}},
    {"bottom-up run-length", {true, false, 32, 0}},
    {"top-down run-length", {true, true, 32, 0}},
};

TEST(Targa, EveryLayoutReadsTheRightWayUp) {
    for (const LayoutCase& c : kLayouts) {
        auto image = ReadTarga(WriteTarga(3, 2, kPixels, c.options));
        ASSERT_TRUE(image) << c.name;
        EXPECT_EQ(image->width, 3) << c.name;
        EXPECT_EQ(image->pixels, kPixels) << c.name;
    }
    auto rgb = ReadTarga(WriteTarga(3, 2, kPixels, {false, false, 24, 0}));
    ASSERT_TRUE(rgb);
    // A 24-bit file has no alpha to store, so the reader must supply 0xFF whatever the source
    // pixel had.
    for (size_t i = 0; i < kPixels.size(); ++i) EXPECT_EQ(rgb->pixels[i], (kPixels[i] & 0xFFFFFF00u) | 0xFF);
}

// Writes the 18-byte header of a 24-bit image without an ID field or colour map. Type 10 is
// run-length true colour, and descriptor bit 0x20 puts the first row at the top.
std::vector<uint8_t> Header(uint8_t type, uint16_t w, uint16_t h, uint8_t descriptor) {
    ByteWriter out;
    out.U8(0);
    out.U8(0);
    out.U8(type);
    // These nine bytes are the colour-map description and the image origin, all left at zero.
    for (int i = 0; i < 9; ++i) out.U8(0);
    out.U16(w);
    out.U16(h);
    out.U8(24);
    out.U8(descriptor);
    return out.Data();
}

// A packet's low seven bits hold its count minus one, and the high bit selects repetition. 0x85
// repeats a pixel six times, 0x05 copies six and 0x00 copies one, which adds up to the width of
// 13. The bytes 1, 2, 3 are blue, green and red, hence 0x030201FF.
TEST(Targa, RunLengthPacketsRepeatOrCopy) {
    auto file = Header(10, 13, 1, 0x20);
    file.insert(file.end(), {0x85, 1, 2, 3});               // one pixel six times
    file.push_back(0x05);                                   // six literal pixels
    for (int i = 0; i < 6; ++i) file.insert(file.end(), {uint8_t(i), 0, 0});
    file.insert(file.end(), {0x00, 9, 9, 9});
    auto image = ReadTarga(file);
    ASSERT_TRUE(image);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(image->pixels[i], 0x030201FFu);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(image->pixels[6 + i], (uint32_t(i) << 8) | 0xFF);
    EXPECT_EQ(image->pixels[12], 0x090909FFu);
}

// The first packet's two surplus pixels are dropped, not carried into the next row, so the second
// row begins with the next packet. Once both rows are full, the remaining bytes have no effect.
TEST(Targa, APacketPastItsRowStaysInItsRow) {
    auto file = Header(10, 2, 2, 0x20);
    file.insert(file.end(), {0x83, 1, 1, 1});   // four pixels for a row of two
    file.insert(file.end(), {0x81, 2, 2, 2});
    file.insert(file.end(), {0x02, 5, 5, 5, 6, 6, 6, 7, 7, 7});   // never mind the last row: cut it
    auto image = ReadTarga(file);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixels, (std::vector<uint32_t>{0x010101FF, 0x010101FF, 0x020202FF, 0x020202FF}));
}

// Both truncated pixel files lack just their final byte, so even a nearly complete image is
// refused. The 65535 x 65535 header claims over four billion pixels and must fail for lack of
// data.
TEST(Targa, UnsupportedOrShortFilesAreRefused) {
    auto full = WriteTarga(3, 2, kPixels, {false, false, 24, 0});
    auto rle = WriteTarga(3, 2, kPixels, {true, false, 24, 0});
    struct Case { const char* name; std::vector<uint8_t> file; };
    const Case kCases[] = {
        {"colour-map type 1", WriteTarga(3, 2, kPixels, {false, false, 24, 1})},
        {"palette image type 1", Header(1, 1, 1, 0)},
        {"uncompressed pixels cut short", std::vector<uint8_t>(full.begin(), full.end() - 1)},
        {"run-length pixels cut short", std::vector<uint8_t>(rle.begin(), rle.end() - 1)},
        {"header cut short", std::vector<uint8_t>(full.begin(), full.begin() + 10)},
        {"huge size with no data", Header(10, 65535, 65535, 0)},
    };
    for (const Case& c : kCases) EXPECT_FALSE(ReadTarga(c.file)) << c.name;
}

}  // namespace
