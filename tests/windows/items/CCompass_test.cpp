/*
 * Checks how the compass turns its needle picture into a 41 by 41 buffer, cuts dial and needle out
 * of one bitmap, and draws the needle over the dial. The turning tests use a needle made in SetUp,
 * while the loading test replaces it from a file. Drawing depends on a successful load, and the
 * needle must be turned before it is drawn.
 */
#include "windows/items/CCompass.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gfx/GraphicsFixture.h"
#include "gfx/PixelFormatCode.h"
#include "support/ScratchDir.h"
#include "tools/formats/BmpWriter.h"

namespace {

// The needle picture's pixel (u, v) as RGB565: u and v in its own bits, never 0.
uint16_t NeedlePixel(int u, int v) { return uint16_t(0x8000 | u << 6 | v); }

class Compass : public GraphicsFixture {
protected:
    void SetUp() override {
        GraphicsFixture::SetUp();
        compass.needle = CreateImage16(41, 41);
        for (int v = 0; v < 41; ++v)
            for (int u = 0; u < 41; ++u) compass.needle->Row(v)[u] = NeedlePixel(u, v);
    }
    // Column and row run from -20 to 20 around the centre, so (0, 0) reads index 20 * 41 + 20 =
    // 840 of the row-by-row buffer.
    uint16_t Turned(int column, int row) const { return compass.turned[size_t(row + 20) * 41 + size_t(column + 20)]; }
    CCompass compass;
};

TEST_F(Compass, NeedleTurnsWithTheYaw) {
    struct TurnCase { const char* name; float yaw; int column, row, u, v; };
    const TurnCase cases[] = {
        {"yaw 180: column +20 takes the needle's (20, 40)", 180, 20, 0, 20, 40},
        {"yaw 180: row +20 takes (0, 20)", 180, 0, 20, 0, 20},
        {"yaw 180: the centre stays", 180, 0, 0, 20, 20},
        {"yaw 0: column +20 takes (20, 0)", 0, 20, 0, 20, 0},
    };
    for (const TurnCase& c : cases) {
        compass.TurnNeedle(c.yaw);
        EXPECT_EQ(Turned(c.column, c.row), NeedlePixel(c.u, c.v)) << c.name;
    }
    // The corner lies about 28 pixels from the centre, and at this yaw its source falls on an axis
    // of the picture, which reaches only 20. NeedlePixel never yields 0, so a 0 here cannot be a
    // copied pixel.
    compass.TurnNeedle(45);
    EXPECT_EQ(Turned(20, 20), 0) << "a corner turned past the picture is transparent";
}

TEST_F(Compass, LoadsTheDialAndNeedleFromTheBitmapAndDrawsThem) {
    ScratchDir dir;
    // The dial is the 58 by 46 area at (13, 18) and the needle the 41 by 41 area at (24, 104); the
    // rest stays black.
    std::vector<uint32_t> rgb(80 * 150, 0);
    for (int y = 18; y < 64; ++y)
        for (int x = 13; x < 71; ++x) rgb[size_t(y) * 80 + x] = 0x0000F8;   // dial: blue
    for (int y = 104; y < 145; ++y)
        for (int x = 24; x < 65; ++x) rgb[size_t(y) * 80 + x] = 0xF80000;   // needle: red
    rgb[size_t(18) * 80 + 13] = 0x000000;                                   // a keyed hole in the dial
    dir.Write("menu/gamemenu2/gmu09_cord09.kxb", WriteBmp24(80, 150, rgb));
    ASSERT_TRUE(compass.Load());
    EXPECT_EQ(compass.dial->width, 58);
    EXPECT_EQ(compass.dial->Row(1)[1], 0x001F);
    EXPECT_EQ(compass.needle->Row(0)[0], 0xF800);
    Fill(BackBuffer, 0x07E0);
    compass.TurnNeedle(45);
    compass.Draw();
    // The dial is drawn at (1, 12), so its keyed pixel (0, 0) must let the green background
    // through.
    EXPECT_EQ(Px(BackBuffer, 1, 12), 0x07E0u) << "the dial's black is keyed";
    EXPECT_EQ(Px(BackBuffer, 2, 13), 0x001Fu) << "the dial at (1, 12)";
    EXPECT_EQ(Px(BackBuffer, 11 + 20, 16 + 20), 0xF800u) << "the needle's centre at (31, 36)";
    EXPECT_EQ(Px(BackBuffer, 11, 16), 0x001Fu) << "a turned-away corner leaves the dial";
}

TEST_F(Compass, MissingPictureWarnsAndDrawsNothing) {
    ScratchDir dir;
    Fill(BackBuffer, 0x07E0);
    EXPECT_FALSE(compass.Load());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "error: compass file open failed");
    compass.Draw();
    EXPECT_EQ(Px(BackBuffer, 2, 13), 0x07E0u);
}

TEST_F(Compass, ConvertsTo555ForSuchADisplay) {
    const std::vector<uint8_t> bmp = WriteBmp24(1, 1, {0xF8FC00});
    const uint8_t saved = DisplayPixelFormat;
    DisplayPixelFormat = kPixelRgb555;
    auto image = DecodeBitmapAs16Bit(bmp, 0);
    // The format is global, so it is put back before the assertion below can leave the test early.
    DisplayPixelFormat = saved;
    ASSERT_TRUE(image);
    // Green 0xFC keeps five bits here, 31 instead of the 63 it would have in RGB565.
    EXPECT_EQ(image->Row(0)[0], uint16_t(0x1F << 10 | 0x1F << 5));
    EXPECT_FALSE(DecodeBitmapAs16Bit(std::vector<uint8_t>{'B', 'M', 1, 2}, 0)) << "a cut bitmap is refused";
}

}  // namespace
