/*
 * Draws into BackBuffer and reads the pixels back to check clipping, keyed and opaque blits,
 * colour matching, text boxes and a blended quad. The shared fixture paints a numbered sheet, so
 * one pixel on the screen tells which source column it came from, and Ink() reduces the whole
 * screen to the box that was touched. Since Ink() scans everything, a test has to refill the
 * background before it measures a second drawing. The text tests add a font and a black-keyed work
 * surface on top of the same fixture.
 */
#include "gfx/BackBufferDraw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "GraphicsFixture.h"
#include "gfx/Textures.h"
#include "platform/Text.h"

namespace {

class BackBufferDraw : public GraphicsFixture {
protected:
    void SetUp() override {
        GraphicsFixture::SetUp();
        // A 60 x 10 sheet: column c holds the value c + 1, so each drawn pixel names its source.
        sheet = CreateOffscreenSurface(60, 10, 0);
        // The values run from 1 to 60, so no pixel equals the key 0 set below, and a keyed blit
        // copies the whole rectangle until a test writes a 0 itself.
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 60; ++x) Put(sheet.get(), x, y, uint16_t(x + 1));
        SetSurfaceColorKey(sheet.get(), 0);
        Fill(BackBuffer, kBackground);
    }
    // The bounding box of pixels other than the background (right < 0: none).
    Rect Ink() {
        // Starts inside out, with left and top at the screen size, so the first differing pixel
        // sets all four sides without a special case. An untouched screen returns {640, 480, -1,
        // -1}.
        Rect r{640, 480, -1, -1};
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (Px(BackBuffer, x, y) != kBackground) {
                    r.left = std::min(r.left, x);
                    r.top = std::min(r.top, y);
                    // Right and bottom are exclusive: a single pixel at x = 10 gives left 10 and
                    // right 11, which matches the rectangles in the tables.
                    r.right = std::max(r.right, x + 1);
                    r.bottom = std::max(r.bottom, y + 1);
                }
        return r;
    }
    static constexpr uint32_t kBackground = 0x4208;   // dark grey: no sheet value, ink or cell colour
    std::unique_ptr<Surface> sheet;
};

struct ClipCase {
    const char* name;
    int x, y;
    Rect source;
    Rect drawn;          // where pixels land (right < 0: nothing)
    int firstValue;      // the source column + 1 at the drawn rectangle's left
};

TEST_F(BackBufferDraw, ClipAndBlitTable) {
    // In the first row, x = -10 cuts ten columns off {20, 0, 40, 10}; drawing starts at 0 from
    // column 30, which holds 31. In the second, 640 - 635 leaves five columns, starting at column
    // 20 with value 21. The wholly left row matters because skipping 30 columns from 20 lands on
    // column 50, which still exists on the 60-wide sheet and could be drawn by mistake.
    const ClipCase kCases[] = {
        {"x = -10 drops the 10 leftmost source columns", -10, 100, {20, 0, 40, 10}, {0, 100, 10, 110}, 31},
        {"x = 635 keeps 5 of 20 columns", 635, 100, {20, 0, 40, 10}, {635, 100, 640, 110}, 21},
        {"y = -4 drops the top rows", 50, -4, {0, 0, 20, 10}, {50, 0, 70, 6}, 1},
        {"y = 475 keeps 5 rows", 50, 475, {0, 0, 20, 10}, {50, 475, 70, 480}, 1},
        {"wholly right of the screen draws nothing", 700, 100, {20, 0, 40, 10}, {0, 0, -1, -1}, 0},
        {"wholly below the screen draws nothing", 50, 500, {0, 0, 20, 10}, {0, 0, -1, -1}, 0},
        {"wholly left draws no neighbouring sheet art", -30, 100, {20, 0, 40, 10}, {0, 0, -1, -1}, 0},
        {"wholly above draws no neighbouring sheet art", 50, -15, {0, 0, 20, 5}, {0, 0, -1, -1}, 0},
        {"a position near the int range does not overflow", INT32_MAX - 5, INT32_MIN + 5, {0, 0, 20, 5}, {0, 0, -1, -1}, 0},
    };
    for (const ClipCase& c : kCases) {
        Fill(BackBuffer, kBackground);
        // The clip changes its arguments through pointers, so it works on copies and the const
        // table keeps the original values for the checks.
        int x = c.x, y = c.y;
        Rect source = c.source;
        // The result is 0 even when nothing is left to draw, so it can't tell a caller whether to
        // skip the blit. The blit below is made in every case and must itself draw nothing for a
        // rectangle clipped away.
        EXPECT_EQ(ClipRectToScreen(&x, &y, &source), 0);
        BltFastToBackBuffer(x, y, sheet.get(), &source, kBltFastKeyedWait);
        Rect ink = Ink();
        // For an empty screen Ink() leaves left and top at 640 and 480, while the table rows hold
        // 0 there; right and bottom are -1 in both and need no mapping.
        EXPECT_EQ(ink.left, c.drawn.right < 0 ? 640 : c.drawn.left) << c.name;
        EXPECT_EQ(ink.top, c.drawn.right < 0 ? 480 : c.drawn.top) << c.name;
        EXPECT_EQ(ink.right, c.drawn.right) << c.name;
        EXPECT_EQ(ink.bottom, c.drawn.bottom) << c.name;
        // Rows that draw nothing have no top-left pixel to look up, and their firstValue of 0 is
        // only a filler.
        if (c.drawn.right >= 0) {
            EXPECT_EQ(Px(BackBuffer, c.drawn.left, c.drawn.top), uint32_t(c.firstValue)) << c.name;
        }
    }
}

TEST_F(BackBufferDraw, GuardsRefuseEmptyOrNegativeRectanglesAndKeysSkipZero) {
    // The first rectangle has no width (5 to 5); the second starts one column before the sheet.
    Rect empty{5, 0, 5, 10}, negative{-1, 0, 5, 10};
    BltFastToBackBuffer(0, 0, sheet.get(), &empty, kBltFastKeyedWait);
    BltFastToBackBuffer(0, 0, sheet.get(), &negative, kBltFastKeyedWait);
    // Most of this destination is on the screen, yet nothing may be drawn: a negative edge is
    // refused, not clipped, so callers have to clip first. The single Ink() check after it covers
    // all three calls.
    Rect dst{-2, 0, 10, 10}, src{0, 0, 10, 10};
    BltToBackBuffer(&dst, sheet.get(), &src, kBltKeyedWait, nullptr);
    EXPECT_LT(Ink().right, 0);

    // Keyed and stretched twice as wide: the 0 pixel leaves the back buffer as it was.
    Put(sheet.get(), 1, 0, 0);
    // The two source pixels are now 1 and 0. Doubled in width they cover x = 100 to 103 as 1, 1,
    // 0, 0, and the last two are the key colour.
    Rect wide{100, 0, 104, 1}, two{0, 0, 2, 1};
    BltToBackBuffer(&wide, sheet.get(), &two, kBltKeyedWait, nullptr);
    EXPECT_EQ(Px(BackBuffer, 100, 0), 1u);
    EXPECT_EQ(Px(BackBuffer, 101, 0), 1u);
    EXPECT_EQ(Px(BackBuffer, 102, 0), kBackground);
    EXPECT_EQ(Px(BackBuffer, 103, 0), kBackground);
    // The same source pixels without keying: the 0 in column 1 lands at x = 201 and replaces the
    // background.
    BltFastToBackBuffer(200, 0, sheet.get(), &two, kBltFastOpaqueWait);
    EXPECT_EQ(Px(BackBuffer, 201, 0), 0u) << "opaque blits copy the key colour";
}

TEST_F(BackBufferDraw, MatchSurfaceColorWorksFromTheColour) {
    auto s555 = Surface::Create(4, 4, PixelFormat::RGB555);
    // Gives the top-left pixel a value that differs from the other expected results, so the table
    // shows whether a result was worked out from the colour or read from the surface.
    Put(sheet.get(), 0, 0, 0x1234);
    // ColorRef keeps red in its low byte, so 0x0000FF is pure red and becomes 0xF800 in RGB565.
    // RGB555 uses only 15 bits, which is why its white is 0x7FFF.
    struct Case { const char* name; Surface* s; ColorRef rgb; uint32_t want; };
    const Case kCases[] = {
        {"black is 0", sheet.get(), 0x000000, 0},
        {"white on RGB565", sheet.get(), 0xFFFFFF, 0xFFFF},
        {"white on RGB555", s555.get(), 0xFFFFFF, 0x7FFF},
        {"pure red is in the top bits", sheet.get(), 0x0000FF, 0xF800},
        {"an invalid colour takes the top-left pixel", sheet.get(), kInvalidColor, 0x1234},
    };
    for (const Case& c : kCases) EXPECT_EQ(MatchSurfaceColor(c.s, c.rgb), c.want) << c.name;
    EXPECT_EQ(Px(sheet.get(), 0, 0), 0x1234u) << "the surface is never written";
    int pitch;
    // Holding this lock makes a second one fail. Matching a real colour needs no pixel and still
    // works, but kInvalidColor has to read the top-left pixel and so returns 0xFFFFFFFF.
    sheet->Lock(&pitch);
    EXPECT_EQ(MatchSurfaceColor(sheet.get(), 0x0000FF), 0xF800u) << "a locked surface still matches the colour";
    EXPECT_EQ(MatchSurfaceColor(sheet.get(), kInvalidColor), 0xFFFFFFFFu) << "nothing read from a failed lock";
    sheet->Unlock();
    EXPECT_EQ(MatchSurfaceColor(nullptr, 0), 0xFFFFFFFFu);
    // The key is passed as a colour but stored as a pixel value of the surface's own format, so
    // red reads back as 0xF800.
    ASSERT_TRUE(SetSurfaceColorKey(sheet.get(), 0x0000FF));
    EXPECT_EQ(sheet->ColorKey(), 0xF800u);
}

class TextBoxes : public BackBufferDraw {
protected:
    void SetUp() override {
        BackBufferDraw::SetUp();
        font = platform::text::CreateFont(12, 6, 400, "돋움");
        ASSERT_NE(font, platform::text::kNoFont);
        work = CreateOffscreenSurface(640, 480, 0);
        // Text passes through this surface on its way to the screen; with black as the key, the
        // pixels around the letters are left out.
        SetSurfaceColorKey(work.get(), 0);
    }
    void TearDown() override {
        platform::text::DeleteFont(font);
        BackBufferDraw::TearDown();
    }
    // Scans only the top-left 200 x 20 pixels, where any non-zero value counts as leftover text.
    // Longer or taller test strings would need a larger area.
    bool WorkIsClear() {
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 200; ++x)
                if (Px(work.get(), x, y)) return false;
        return true;
    }
    // Pixels inside r by value: ink of the colour and anything else.
    void Count(const Rect& r, uint32_t ink, int* inked, int* other) {
        *inked = *other = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                uint32_t v = Px(BackBuffer, x, y);
                // Background pixels go into neither count, so `other` shows only colours that
                // should not be there.
                if (v == ink) ++*inked;
                else if (v != kBackground) ++*other;
            }
    }
    platform::text::Font font = platform::text::kNoFont;
    std::unique_ptr<Surface> work;
};

TEST_F(TextBoxes, TextIsDrawnInItsColourOverAKeyedBackground) {
    // The space after \xB9 also ends the hex escape; a hex digit in its place would be read as
    // part of the number.
    const char* line = "\xC7\xD1\xB1\xB9 Text";   // Korean in the code page, then Latin
    DrawTextBox(100, 50, line, 0x0000FF, font, work.get(), 0, 0);
    platform::text::Size size = platform::text::GetTextExtent(font, line, std::strlen(line));
    Rect ink = Ink();
    ASSERT_GT(ink.right, ink.left);
    EXPECT_GE(ink.left, 100);
    EXPECT_LE(ink.right, 100 + size.cx + 1);
    EXPECT_GE(ink.top, 50);
    // One pixel of slack is allowed beyond the measured size, here and on the right side.
    EXPECT_LE(ink.bottom, 50 + size.cy + 1);
    int red = 0, other = 0;
    Count(ink, 0xF800, &red, &other);
    EXPECT_GT(red, 20);
    EXPECT_EQ(other, 0) << "only ink is drawn: the rest of the box is keyed out";
    EXPECT_TRUE(WorkIsClear()) << "the work surface is empty again";

    Fill(BackBuffer, kBackground);
    DrawTextBox(100, 50, line, 0x000000, font, work.get(), 0, 0);
    EXPECT_LT(Ink().right, 0) << "black text is the key colour and vanishes";
}

TEST_F(TextBoxes, TooltipsFollowThePointerAndStayOnTheScreen) {
    const char* tip = "Tooltip";
    platform::text::Size size = platform::text::GetTextExtent(font, tip, std::strlen(tip));
    // The last two arguments are the pointer position and take the place of the first two when
    // set; the tests that pass 0, 0 there are placed by x and y. Here 630 + 22 would start at 652,
    // off the screen, so the box is pulled back to x = 639 - cx.
    DrawTextBox(0, 0, tip, 0xFFFFFF, font, work.get(), 630, 200);
    Rect ink = Ink();
    EXPECT_LE(ink.right, 640);
    EXPECT_GE(ink.left, 639 - size.cx) << "pulled back so that x + cx + 1 is 640";
    EXPECT_GE(ink.top, 224) << "24 below the pointer";

    Fill(BackBuffer, kBackground);
    DrawTextBox(0, 0, tip, 0xFFFFFF, font, work.get(), 100, 100);
    EXPECT_GE(Ink().left, 122) << "22 right of the pointer";
}

TEST_F(TextBoxes, CentredTextIsCentredByItsMeasuredWidth) {
    const char* label = "OK";
    platform::text::Size size = platform::text::GetTextExtent(font, label, std::strlen(label));
    DrawTextBoxCentered(200, 100, label, 100, 0x00FF00, font, work.get(), 0, 0, nullptr);
    Rect ink = Ink();
    ASSERT_GT(ink.right, ink.left);
    // Half of the unused column width goes on the left: a text 12 wide in a column of 100 starts
    // at 200 + 88 / 2 = 244.
    const int start = 200 + (100 - size.cx) / 2;
    EXPECT_NEAR(ink.left, start, 2);
    EXPECT_LE(ink.right, start + size.cx + 1);
    int green = 0, other = 0;
    Count(ink, 0x07E0, &green, &other);
    EXPECT_GT(green, 5);
    EXPECT_EQ(other, 0);
    EXPECT_TRUE(WorkIsClear());

    // An opaque background fills the text's cell in its colour.
    Fill(BackBuffer, kBackground);
    const ColorRef grey = 0x808080;
    DrawTextBoxCentered(200, 100, label, 100, 0x00FF00, font, work.get(), 0, 0, &grey);
    int cell = 0;
    // Grey 0x808080 is 16, 32, 16 in RGB565 units, which packs to 0x8410. The cell is 12 rows high
    // and the letters cover part of it, so four full rows' worth of grey is enough.
    Count(Rect{start, 100, start + size.cx, 112}, 0x8410, &cell, &other);
    EXPECT_GT(cell, size.cx * 4);
}

TEST_F(BackBufferDraw, ScreenQuadBlendsAndPutsTheStatesBack) {
    // On a white screen, black at alpha 0x80 leaves about half of each channel: 31 * (1 - 128 /
    // 255) is roughly 15.4.
    Fill(BackBuffer, 0xFFFF);
    Rect size{0, 0, 20, 10};
    uint32_t z = 0, zw = 0;
    // The two depth states are read before the call, because the test asks for them to be put back
    // as they were and not for fixed values.
    D3DDevice->GetRenderState(platform::raster::kRsZEnable, &z);
    D3DDevice->GetRenderState(platform::raster::kRsZWriteEnable, &zw);
    DrawScreenQuad(nullptr, 10, 20, &size, nullptr, 0x80000000, platform::raster::kBlendSrcAlpha, platform::raster::kBlendInvSrcAlpha);
    uint32_t inside = Px(BackBuffer, 15, 25);
    EXPECT_NEAR(double((inside >> 11) & 31), 15.5, 1.0) << "white darkened by half";
    // The quad covers x 10 to 29 and y 20 to 29, so these three probes sit one pixel outside its
    // left, right and bottom edges.
    EXPECT_EQ(Px(BackBuffer, 9, 25), 0xFFFFu);
    EXPECT_EQ(Px(BackBuffer, 30, 25), 0xFFFFu);
    EXPECT_EQ(Px(BackBuffer, 15, 30), 0xFFFFu);
    uint32_t after = 0;
    D3DDevice->GetRenderState(platform::raster::kRsZEnable, &after);
    EXPECT_EQ(after, z);
    D3DDevice->GetRenderState(platform::raster::kRsZWriteEnable, &after);
    EXPECT_EQ(after, zw);
    D3DDevice->GetRenderState(platform::raster::kRsAlphaBlendEnable, &after);
    EXPECT_EQ(after, 0u);
    EXPECT_FALSE(D3DDevice->InScene());
}

}  // namespace
