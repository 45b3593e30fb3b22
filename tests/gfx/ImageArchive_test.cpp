/*
 * Builds small texture archives and icon banks with the format writers, feeds them to the loaders,
 * and checks the images that come back. The archive tests parse straight from memory; the icon
 * bank test also goes through a file in a scratch directory. Malformed input has to make a parser
 * return an empty result as a whole, not a partly filled one. The icon bank test changes two
 * pieces of global state, the display pixel format and the message box hook, and puts both back,
 * since later tests in the same process share them.
 */
#include "gfx/ImageArchive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/PixelFormatCode.h"
#include "platform/System.h"
#include "support/ScratchDir.h"
#include "tools/formats/BitFileWriter.h"
#include "tools/formats/ImageBlockWriter.h"
#include "tools/formats/TexFileWriter.h"

namespace {

// One repeated colour is enough here: the first pixel then tells which block an image was decoded
// from.
std::vector<uint8_t> Solid(uint16_t w, uint16_t h, uint16_t v, BlockEncoding e = BlockEncoding::kRaw) {
    return EncodeImageBlock(w, h, std::vector<uint16_t>(size_t(w) * h, v), e);
}

// Five blocks make four textures, because a type-1 block takes the block after it as its alpha.
// Colour 0xFFFF with alpha 0x8000 merges to 0x8FFF, and the entries behind the pair move up by
// one, so block 3 becomes texture 2.
TEST(TexArchive, TypeOneBlockPairsWithItsAlphaBlock) {
    std::vector<TexBlock> blocks = {
        {0, Solid(2, 2, 0x1111)},
        {1, Solid(2, 1, 0xFFFF)},
        {0, Solid(2, 1, 0x8000, BlockEncoding::kRunLength)},   // the alpha of block 1
        {0, Solid(1, 1, 0x3333)},
        {0, Solid(4, 1, 0x4444, BlockEncoding::kRunLength)},
    };
    auto textures = ParseTexArchive(WriteTexFile(blocks, 4), 1);
    ASSERT_TRUE(textures);
    ASSERT_EQ(textures->size(), 4u);
    const uint16_t firstPixel[] = {0x1111, 0x8FFF, 0x3333, 0x4444};
    for (size_t i = 0; i < 4; ++i) {
        ASSERT_TRUE((*textures)[i].image) << i;
        EXPECT_EQ((*textures)[i].argb4444, i == 1) << i;
        EXPECT_EQ((*textures)[i].image->pixels[0], firstPixel[i]) << i;
    }
}

// The announced texture count and the number of blocks may disagree in both directions. The count
// fixes the size of the result, and the blocks fill it from the front for as long as they last.
TEST(TexArchive, TextureCountBoundsTheEntries) {
    std::vector<TexBlock> blocks = {{0, Solid(1, 1, 1)}, {0, Solid(1, 1, 2)}, {0, Solid(1, 1, 3)}};
    auto fewer = ParseTexArchive(WriteTexFile(blocks, 2), 1);
    ASSERT_TRUE(fewer);
    EXPECT_EQ(fewer->size(), 2u) << "more blocks than textures never write past T";
    auto more = ParseTexArchive(WriteTexFile(blocks, 5), 1);
    ASSERT_TRUE(more);
    ASSERT_EQ(more->size(), 5u);
    EXPECT_TRUE((*more)[2].image);
    EXPECT_FALSE((*more)[3].image) << "announced but missing textures stay empty";
}

TEST(TexArchive, MalformedArchivesAreRefused) {
    auto good = WriteTexFile({{0, Solid(2, 2, 5)}, {0, Solid(2, 2, 6)}}, 2);
    std::vector<uint8_t> badOffset = good;
    // Offsets are four bytes each and start at byte 14, so the second one fills bytes 18 to 21. A
    // top byte of 0x7F keeps the value huge but still positive if it is read as a signed number.
    badOffset[12 + 2 + 4] = 0xFF;   // second offset far past the end
    badOffset[12 + 2 + 7] = 0x7F;
    struct Case { const char* name; std::vector<uint8_t> file; };
    const Case kCases[] = {
        {"truncated inside the last block", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"truncated inside the offset table", std::vector<uint8_t>(good.begin(), good.begin() + 16)},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 6)},
        {"offset beyond the file", badOffset},
        {"type-1 block in the last place", WriteTexFile({{0, Solid(1, 1, 1)}, {1, Solid(1, 1, 1)}}, 2)},
        {"alpha block of another size", WriteTexFile({{1, Solid(2, 2, 1)}, {0, Solid(2, 1, 0xF000)}}, 1)},
        {"run-length control byte 0", WriteTexFile({{0, RawImageBlock(0, 1, 1, {0, 1, 0})}}, 1)},
    };
    // The case name is streamed into the failure message, as the loop would otherwise not show
    // which archive was accepted.
    for (const Case& c : kCases) EXPECT_FALSE(ParseTexArchive(c.file, 1)) << c.name;
}

// Four consecutive blocks form one texture, from the largest level down. A side that reaches 1
// stays there, so 2 x 1 is followed by 1 x 1.
TEST(TexArchive, MipLevelsHalveAndALargerLevelIsRefused) {
    std::vector<TexBlock> levels = {{0, Solid(8, 4, 1)}, {0, Solid(4, 2, 2)}, {0, Solid(2, 1, 3)}, {0, Solid(1, 1, 4)}};
    auto mips = ParseMipTexArchive(WriteTexFile(levels, 1), 1);
    ASSERT_TRUE(mips);
    ASSERT_EQ(mips->size(), 1u);
    EXPECT_EQ((*mips)[0][2]->width, 2);
    EXPECT_EQ((*mips)[0][3]->pixels[0], 4);
    levels[2].block = Solid(4, 1, 3);   // level 2 as wide as level 1
    EXPECT_FALSE(ParseMipTexArchive(WriteTexFile(levels, 1), 1));
    levels[2].block = Solid(2, 1, 3);
    // Four blocks hold just one full set of levels, so an announced count of 3 is cut down to 4 /
    // 4 = 1.
    EXPECT_EQ(ParseMipTexArchive(WriteTexFile(levels, 3), 1)->size(), 1u) << "T beyond B / 4 is bounded";
}

TEST(IconBank, EntriesFollowTheOffsetsAndConvertFor2D) {
    ScratchDir dir;
    dir.Write("save/item/item.bit", WriteBitFile({Solid(2, 3, 0xFFFF), Solid(1, 1, 0x07E0, BlockEncoding::kRunLength)}));
    // Conversion happens during the load, so the format has to be set before it. It goes back to
    // 565 ahead of the assertion, because a failed ASSERT leaves the test at once and would let
    // 555 leak into other tests.
    DisplayPixelFormat = kPixelRgb555;
    uint16_t count = 0;
    auto bank = LoadImageArchive("save\\item\\item.bit", &count, 0);
    DisplayPixelFormat = kPixelRgb565;
    ASSERT_TRUE(bank);
    EXPECT_EQ(count, 2);
    EXPECT_EQ((*bank)[0].width, 2);
    EXPECT_EQ((*bank)[0].height, 3);
    // The pitch counts bytes: 2 pixels of 2 bytes. Index 5 below is the last pixel of the 2 x 3
    // icon.
    EXPECT_EQ((*bank)[0].pitch, 4);
    EXPECT_EQ((*bank)[0].pixels[5], 0x7FFF);
    EXPECT_EQ((*bank)[1].pixels[0], 0x03E0);

    std::vector<std::string> boxes;
    // The hook holds a reference to the local vector, so it must be cleared before the test
    // returns.
    platform::sys::SetMessageBoxHook([&](WindowHandle, const std::string& text, const std::string& caption) {
        boxes.push_back(caption + ": " + text);
    });
    EXPECT_FALSE(LoadImageArchive("save\\item\\none.bit", &count, 0));
    platform::sys::SetMessageBoxHook({});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "File open failed: Couldn't open save\\item\\none.bit.");

    auto file = WriteBitFile({Solid(2, 2, 1), Solid(2, 2, 2)});
    // The cut falls inside the second image's pixels. The first image is still complete, yet the
    // bank as a whole must fail.
    file.resize(file.size() - 3);
    EXPECT_FALSE(ParseImageArchive(file, 0)) << "a truncated bank is refused whole";
}

}  // namespace
