/*
 * Checks how picture files become textures and surfaces, and how grey texels are recoloured from a
 * palette. Each loading test encodes a small file in memory, writes it through the scratch
 * directory, loads it by a relative path and compares single texels as raw 16-bit words. Failures
 * that show a message are read back from boxes. The device caps, TexturePixelFormat and
 * ColorTables are global, so a test that changes one relies on TearDown to put it back.
 */
#include "gfx/Textures.h"

#include <gtest/gtest.h>

#include "GraphicsFixture.h"
#include "gfx/CTexArchive.h"
#include "gfx/ColorTables.h"
#include "support/ScratchDir.h"
#include "tools/formats/BmpWriter.h"
#include "tools/formats/ImageBlockWriter.h"
#include "tools/formats/TargaWriter.h"
#include "tools/formats/TexFileWriter.h"

namespace {

class Textures : public GraphicsFixture {
protected:
    // Undoes the global state before the base teardown, as the caps are set through D3DDevice.
    // FreeColorTables also runs after tests that built no tables or freed them already, so it has
    // to accept that.
    void TearDown() override {
        D3DDevice->SetCaps(platform::raster::Caps{});
        FreeColorTables();
        TexturePixelFormat = kPixelRgb565;
        GraphicsFixture::TearDown();
    }
    ScratchDir dir;
};

TEST_F(Textures, KindsTakeTheirFormatsAndRoundUpWhenTheDeviceAsks) {
    EXPECT_EQ(CreateTexture(100, 60)->Format(), PixelFormat::RGB565);
    EXPECT_EQ(CreateAlphaTexture(3, 3)->Format(), PixelFormat::ARGB4444);
    EXPECT_EQ(CreateMipmapTexture(64, 32, 4)->MipLevelCount(), 4);
    EXPECT_EQ(CreateTexture(100, 60)->Width(), 100) << "no rounding unless asked";

    // 100 and 60 round up to the powers of two 128 and 64, and the square rule raises the height
    // to 128 as well.
    D3DDevice->SetCaps(platform::raster::Caps{platform::raster::kTexCapsPow2 | platform::raster::kTexCapsSquareOnly});
    std::vector<uint32_t> pixels(100 * 60, 0x00FF0000);
    pixels[0] = 0x000000FF;
    dir.Write("art/wide.bmp", WriteBmp24(100, 60, pixels));
    Texture t = LoadBitmapTexture("art\\WIDE.bmp");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Width(), 128);
    EXPECT_EQ(t->Height(), 128);
    EXPECT_EQ(Px(t.get(), 0, 0), 0x001Fu) << "the bitmap sits in the top-left corner";
    EXPECT_EQ(Px(t.get(), 99, 59), 0xF800u);
    EXPECT_EQ(Px(t.get(), 100, 59), 0u) << "texels beyond the bitmap are not written";
    EXPECT_EQ(Px(t.get(), 99, 60), 0u);
}

TEST_F(Textures, BitmapsLoadOntoSurfacesOrReportTheFile) {
    dir.Write("menu/a.kxb", WriteBmp24(3, 2, {0xFFFFFF, 0x000000, 0x00FF00, 0x0000FF, 0xFF0000, 0x808080}));
    auto s = LoadBitmapSurface("menu\\a.kxb");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Width(), 3);
    EXPECT_EQ(Px(s.get(), 0, 0), 0xFFFFu);
    EXPECT_EQ(Px(s.get(), 2, 0), 0x07E0u);
    // 0x80 keeps 16 of 31 in red and blue and 32 of 63 in green: 16 << 11 | 32 << 5 | 16 is
    // 0x8410.
    EXPECT_EQ(Px(s.get(), 2, 1), 0x8410u);
    EXPECT_TRUE(boxes.empty());

    dir.Write("menu/bad.kxb", std::string("BM not a bitmap"));
    EXPECT_FALSE(LoadBitmapSurface("menu\\missing.kxb"));
    EXPECT_FALSE(LoadBitmapSurface("menu\\bad.kxb"));
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], "File open failed: Couldn't open menu\\missing.kxb.");
}

TEST_F(Textures, TargaTexelsFollowTheTextureMasks) {
    // R 255, G 128, B 0, A 64 on ARGB4444.
    dir.Write("etc/shadow.kx2", WriteTarga(2, 1, {0xFF800040, 0x000000FF}, {false, false, 32, 0}));
    Texture t = LoadTargaTexture("etc/shadow.kx2");
    ASSERT_TRUE(t);
    // The texel is written as RRGGBBAA and stored as ARGB with the top four bits of each channel:
    // A 4, R F, G 8, B 0.
    EXPECT_EQ(Px(t.get(), 0, 0), 0x4F80u);
    EXPECT_EQ(Px(t.get(), 1, 0), 0xF000u);
    dir.Write("etc/mapped.kx2", WriteTarga(1, 1, {0}, {false, false, 24, 1}));
    EXPECT_FALSE(LoadTargaTexture("etc/mapped.kx2"));
    EXPECT_FALSE(LoadTargaTexture("etc/none.kx2"));
    EXPECT_TRUE(boxes.empty()) << "Targa failures show no message";
}

TEST_F(Textures, ImageFilesThroughTheLibraryKeepTheirAlpha) {
    dir.Write("fx/frame.tga", WriteTarga(2, 2, {0xFF000080, 0x00FF00FF, 0x0000FFFF, 0xFFFFFFFF}, {true, false, 32, 0}));
    Texture t = LoadTextureFile("fx/frame.tga");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Format(), PixelFormat::ARGB4444);
    EXPECT_EQ(Px(t.get(), 0, 0), 0x8F00u);
    EXPECT_EQ(Px(t.get(), 1, 1), 0xFFFFu);
    dir.Write("fx/frame.bmp", WriteBmp24(1, 1, {0x00FF00}));
    Texture b = LoadTextureFile("fx/frame.bmp");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->Format(), PixelFormat::RGB565);
    EXPECT_EQ(Px(b.get(), 0, 0), 0x07E0u);
    EXPECT_FALSE(LoadTextureFile("fx/none.tga"));
}

std::vector<uint8_t> Solid(uint16_t w, uint16_t h, uint16_t v) {
    return EncodeImageBlock(w, h, std::vector<uint16_t>(size_t(w) * h, v), BlockEncoding::kRunLength);
}

TEST_F(Textures, ArchivesBecomeTextures) {
    // Five blocks make four textures, the count given as the last argument. A block marked 1 holds
    // colour and takes the next block as its alpha: 0xFFFF gives FFF and 0x8000 gives 8, hence
    // 0x8FFF in texture 1. The 1 by 1 block is therefore texture 2, and index 4 lies past the end.
    dir.Write("save/item/item.tex", WriteTexFile({{0, Solid(2, 2, 0xFFFF)},
                                                  {1, Solid(2, 1, 0xFFFF)},
                                                  {0, Solid(2, 1, 0x8000)},
                                                  {0, Solid(1, 1, 0x07E0)},
                                                  {0, Solid(4, 1, 0x1234)}},
                                                 4));
    TexturePixelFormat = kPixelRgb555;   // a texture format of RGB555 converts the plain blocks
    CTexArchive archive;
    ASSERT_EQ(archive.Load("save\\item\\item.tex", 1), 1);
    ASSERT_EQ(archive.Count(), 4);
    EXPECT_EQ(Px(archive.TextureAt(0), 1, 1), 0x7FFFu);
    EXPECT_EQ(archive.TextureAt(1)->Format(), PixelFormat::ARGB4444);
    EXPECT_EQ(Px(archive.TextureAt(1), 1, 0), 0x8FFFu);
    EXPECT_EQ(Px(archive.TextureAt(2), 0, 0), 0x03E0u);
    EXPECT_EQ(archive.TextureAt(4), nullptr);

    dir.Write("save/building/building.tex",
              WriteTexFile({{0, Solid(8, 8, 1)}, {0, Solid(4, 4, 2)}, {0, Solid(2, 2, 3)}, {0, Solid(1, 1, 4)}}, 1));
    CTexArchive mips;
    ASSERT_EQ(mips.LoadMipmapped("save\\building\\building.tex", 1), 1);
    Surface* level = mips.TextureAt(0);
    // The values 1 to 4 sit in the blue bits, which RGB565 and RGB555 place alike, so they survive
    // the conversion and tell the levels apart. The null check comes before Px, so a chain that is
    // too short stops the test there.
    for (uint16_t v = 1; v <= 4; ++v, level = level->AttachedMip()) {
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(Px(level, 0, 0), v);
    }

    EXPECT_EQ(archive.Load("save\\item\\none.tex", 1), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "File open failed: Couldn't open save\\item\\none.tex.");
    archive.Free();
    EXPECT_EQ(archive.Count(), 0);
}

TEST_F(Textures, GreyTablesCountTheRecolourableGreys) {
    struct Case { uint8_t format; int greys; uint16_t firstGrey, lastGrey; };
    // RGB565 greys are numbered by their green value: 0x0020 is green 1 with red and blue 0, and
    // 0xEF5D is green 58 with red and blue 29, half of it. RGB555 greys have equal channels, from
    // 1 in 0x0421 to 29 in 0x77BD, so there are fewer.
    const Case kCases[] = {{kPixelRgb565, 58, 0x0020, 0xEF5D}, {kPixelRgb555, 29, 0x0421, 0x77BD}};
    for (const Case& c : kCases) {
        auto table = BuildGreyIndexTable(c.format);
        int count = 0, highest = 0;
        for (uint8_t i : table)
            if (i) ++count, highest = std::max<int>(highest, i);
        EXPECT_EQ(count, c.greys) << int(c.format);
        EXPECT_EQ(highest, c.greys) << int(c.format);
        EXPECT_EQ(table[c.firstGrey], 1) << int(c.format);
        EXPECT_EQ(table[c.lastGrey], c.greys) << int(c.format);
        EXPECT_EQ(table[0xF800], 0) << "pure red is no grey";
    }
}

TEST_F(Textures, RecolouringReplacesGreysByThePaletteRow) {
    dir.Write("etc/pal.kxb", WriteBmp24(64, 2, SamplePalettePixels(2)));
    BuildColorTables("etc\\pal.kxb");
    ASSERT_NE(ColorTables, nullptr);
    ASSERT_EQ(ColorTables->paletteRows, 2);
    auto source = CreateTexture(3, 1), target = CreateTexture(3, 1);
    const uint16_t grey8 = uint16_t((8 >> 3) << 11 | (8 >> 2) << 5 | (8 >> 3));   // level 8: index 2
    Put(source.get(), 0, 0, grey8);
    Put(source.get(), 1, 0, 0xF800);
    Put(source.get(), 2, 0, 0);

    CopySurfaceTinted(source.get(), target.get(), 0, 1);
    EXPECT_EQ(Px(target.get(), 0, 0), grey8) << "row 0 in mode 1 is a plain copy";

    // Rows and grey indices count from 1, so row 2 and index 2 land at palette entry 64 + 1, with
    // 64 entries to a row.
    CopySurfaceTinted(source.get(), target.get(), 2, 1);
    EXPECT_EQ(Px(target.get(), 0, 0), ColorTables->palette[64 + 1]) << "row 2, column of index 2";
    EXPECT_NE(Px(target.get(), 0, 0), grey8);
    EXPECT_EQ(Px(target.get(), 1, 0), 0xF800u) << "a colour that is no grey is kept";

    // The mark makes sure that the grey read next was written by this copy and not left by an
    // earlier one.
    Put(target.get(), 0, 0, 0x1111);
    CopySurfaceTinted(source.get(), target.get(), 3, 2);
    EXPECT_EQ(Px(target.get(), 0, 0), grey8) << "a row beyond the palette copies the greys as they stand";

    FreeColorTables();
    CopySurfaceTinted(source.get(), target.get(), 1, 1);
    EXPECT_EQ(Px(target.get(), 0, 0), grey8) << "without tables greys stay grey";

    // A surface that cannot be locked reports it, and the copy is skipped.
    Image16 image;
    int pitch;
    // The held lock makes a second lock of the target fail. The copy below must then let go of its
    // source, which the last GetSurfaceImage proves by locking the source again.
    target->Lock(&pitch);
    EXPECT_FALSE(GetSurfaceImage(&image, target.get()));
    EXPECT_EQ(image.pixels, nullptr);
    CopySurfaceTinted(source.get(), target.get(), 0, 1);
    target->Unlock();
    EXPECT_TRUE(GetSurfaceImage(&image, source.get())) << "the source was given back after the skipped copy";
    source->Unlock();
}

}  // namespace
