/*
 * Checks the decoding of single 16-bit image blocks, raw and run-length, along with the colour
 * conversions and the blit that work on the decoded images. Most blocks come from the encoder;
 * malformed ones are assembled byte by byte so that they can break its rules. In run-length data a
 * control byte from 0x01 to 0x80 announces that many literal pixels, and one above 0x80 announces
 * its low seven bits' worth of transparent pixels, stored as 0. The conversion test switches the
 * global pixel formats and leaves both at 565.
 */
#include "gfx/ImageBlock.h"

#include <gtest/gtest.h>

#include <vector>

#include "gfx/PixelFormatCode.h"
#include "platform/ByteWriter.h"
#include "tools/formats/ImageBlockWriter.h"

namespace {

// The two lists run in parallel: a true flag writes the number as a 16-bit pixel, a false one as a
// single control byte. There must be at least as many flags as numbers, since the index is not
// checked.
std::vector<uint8_t> Data(std::initializer_list<int> controlsAndValues, std::vector<bool> isValue) {
    ByteWriter w;
    size_t i = 0;
    for (int v : controlsAndValues) {
        if (isValue[i++]) w.U16(uint16_t(v));
        else w.U8(uint8_t(v));
    }
    return w.Data();
}

// Going through Row keeps the result independent of the pitch, so expected values can be listed as
// tightly packed pixels.
std::vector<uint16_t> Pixels(const Image16& image) {
    std::vector<uint16_t> out;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) out.push_back(image.Row(y)[x]);
    return out;
}

TEST(ImageBlock, RunLengthRunsCarryAcrossRowEnds) {
    // 4 x 2: three transparent pixels, then five literals that go on into the second row.
    auto data = Data({0x83, 0x05, 1, 2, 3, 4, 5}, {false, false, true, true, true, true, true});
    auto image = ReadImageBlock(RawImageBlock(0, 4, 2, data), false);
    ASSERT_TRUE(image);
    EXPECT_EQ(Pixels(*image), (std::vector<uint16_t>{0, 0, 0, 1, 2, 3, 4, 5}));
}

// Tests the largest count of both kinds: 0x80 is still a literal run of 128, and 0xFF is a
// transparent run of 127. Together they fill the width of 255 exactly.
TEST(ImageBlock, ControlByteLimits) {
    std::vector<uint16_t> literals(128);
    for (int i = 0; i < 128; ++i) literals[i] = uint16_t(i + 1);
    ByteWriter w;
    w.U8(0x80);   // 128 literals
    for (uint16_t v : literals) w.U16(v);
    w.U8(0xFF);   // 127 transparent
    auto image = ReadImageBlock(RawImageBlock(0, 255, 1, w.Data()), false);
    ASSERT_TRUE(image);
    std::vector<uint16_t> want = literals;
    want.resize(255, 0);
    EXPECT_EQ(Pixels(*image), want);
}

struct RefusedCase {
    const char* name;
    std::vector<uint8_t> block;
};

TEST(ImageBlock, MalformedBlocksAreRefused) {
    // The oversized cases are built to reach one particular check. A single 0xFF covers 127
    // pixels, far from 30000 x 30000. For the side of 40000, 400 such bytes cover 50800 pixels, so
    // the data suffices and the refusal must come from the pitch: 80000 bytes do not fit in 16
    // bits.
    const RefusedCase kCases[] = {
        {"control byte 0 would run forever", RawImageBlock(0, 2, 1, {0x00, 0x01, 0x00})},
        {"literals run past the data", RawImageBlock(0, 4, 1, {0x04, 0x01, 0x00})},
        {"raw data shorter than width x height", RawImageBlock(1, 2, 2, {1, 0, 2, 0, 3, 0})},
        {"header cut short", std::vector<uint8_t>{1, 4, 0, 4}},
        {"run-length too short for its size before any allocation", RawImageBlock(0, 30000, 30000, {0xFF})},
        {"side too large for a 16-bit pitch", RawImageBlock(0, 40000, 1, std::vector<uint8_t>(400, 0xFF))},
    };
    for (const RefusedCase& c : kCases) EXPECT_FALSE(ReadImageBlock(c.block, false)) << c.name;

    auto small = CreateImage16(2, 2);
    auto block = EncodeImageBlock(3, 2, std::vector<uint16_t>(6, 7), BlockEncoding::kRaw);
    EXPECT_FALSE(DecodeImageBlockAs(small.get(), block, false)) << "block wider than its target";
    // The target still holds zeros and no 7, so the size is checked before the first pixel is
    // written.
    EXPECT_EQ(Pixels(*small), std::vector<uint16_t>(4, 0));
}

TEST(ImageBlock, RawAndRunLengthAgreeAndConvertTo555) {
    // The zeros give the run-length encoder gaps to skip, while the other values isolate single
    // colour channels.
    std::vector<uint16_t> pixels = {0xFFFF, 0x07E0, 0, 0, 0xF800, 0x001F, 0, 0x1234};
    for (BlockEncoding e : {BlockEncoding::kRaw, BlockEncoding::kRunLength}) {
        auto block = EncodeImageBlock(4, 2, pixels, e);
        auto plain = ReadImageBlock(block, false);
        ASSERT_TRUE(plain);
        EXPECT_EQ(Pixels(*plain), pixels);
        auto converted = ReadImageBlock(block, true);
        ASSERT_TRUE(converted);
        EXPECT_EQ(Pixels(*converted)[0], 0x7FFF) << "white";
        EXPECT_EQ(Pixels(*converted)[1], 0x03E0) << "pure green loses its lowest bit";
        EXPECT_EQ(Pixels(*converted)[4], 0x7C00) << "red";
        EXPECT_EQ(Pixels(*converted)[5], 0x001F) << "blue";
    }
    // The target kind picks the format: textures follow TexturePixelFormat, 2D surfaces DisplayPixelFormat.
    auto block = EncodeImageBlock(1, 1, {0xFFFF}, BlockEncoding::kRaw);
    // The last argument of DecodeImageBlock is the target kind. With the two globals set to
    // different formats, kind 0 must leave white at 0xFFFF and kind 1 must turn it into 0x7FFF.
    auto target = CreateImage16(1, 1);
    DisplayPixelFormat = kPixelRgb565;
    TexturePixelFormat = kPixelRgb555;
    ASSERT_TRUE(DecodeImageBlock(target.get(), block, 0));
    EXPECT_EQ(target->pixels[0], 0xFFFF);
    ASSERT_TRUE(DecodeImageBlock(target.get(), block, 1));
    EXPECT_EQ(target->pixels[0], 0x7FFF);
    TexturePixelFormat = kPixelRgb565;
}

// Alpha comes from the top four bits of the second argument, and the 565 colour is cut to four
// bits per channel. Full green with 0x0FFF therefore has alpha 0 and gives 0x00F0.
TEST(ImageBlock, Argb4444TakesTheTopBitsOfEachChannel) {
    EXPECT_EQ(MakeArgb4444(0xFFFF, 0x8000), 0x8FFF);
    EXPECT_EQ(MakeArgb4444(0xF800, 0xF000), 0xFF00);
    EXPECT_EQ(MakeArgb4444(0x07E0, 0x0FFF), 0x00F0) << "the alpha block's low bits are dropped";
    EXPECT_EQ(MakeArgb4444(0x001F, 0x1000), 0x100F);
}

TEST(Image16, BlitCopiesKeyedOrWholeAndRefusesOverhang) {
    auto src = CreateImage16(3, 2);
    const uint16_t values[] = {1, 0, 3, 4, 5, 0};
    for (int i = 0; i < 6; ++i) src->pixels[i] = values[i];
    auto dst = CreateImage16(4, 3);
    // Filling with 9 makes a skipped key pixel (still 9) distinguishable from a copied 0.
    for (auto& p : dst->owned) p = 9;
    BlitImage16(src.get(), 0, 0, 3, 2, dst.get(), 1, 1, 1);
    EXPECT_EQ(Pixels(*dst), (std::vector<uint16_t>{9, 9, 9, 9, 9, 1, 9, 3, 9, 4, 5, 9}));
    // The four numbers after the source are left, top, right and bottom edges, not a size: 1, 0,
    // 3, 1 takes two pixels, 0 and 3, from the first row.
    BlitImage16(src.get(), 1, 0, 3, 1, dst.get(), 0, 0, 0);
    EXPECT_EQ(Pixels(*dst)[0], 0) << "unkeyed copies the 0";
    auto before = Pixels(*dst);
    BlitImage16(src.get(), 0, 0, 3, 2, dst.get(), 2, 0, 0);   // one column past the right edge
    BlitImage16(src.get(), 0, 0, 4, 2, dst.get(), 0, 0, 0);   // past the source
    BlitImage16(src.get(), 0, 0, 3, 2, dst.get(), -1, 0, 0);
    EXPECT_EQ(Pixels(*dst), before);
}

}  // namespace
