/*
 * Draws and measures text on small 16-bit canvases and checks pixels, extents and line counts with
 * the fonts installed on the machine. The fixture shares one font, 12 high and 6 wide, and sets
 * the code page back to CP949 before each test, because some tests change it. A test that draws
 * wraps a Canvas with Dc, calls TextOut or DrawText, and then compares it with a second canvas or
 * asks it for its ink, its colour counts or its border. Many expected positions come from
 * GetTextExtent, which holds measuring and drawing to the same widths; the exact ink boxes depend
 * on the particular fonts found.
 */
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/CodePage.h"

namespace {

constexpr uint16_t kGuard = 0x1234;   // stands outside the target, where nothing may be written

// A 16-bit picture with a guard border: the target is the inner part, with a pitch wider than it.
struct Canvas {
    static constexpr int kBorder = 4;
    int width, height, stride;
    std::vector<uint16_t> pixels;
    // The stride counts pixels and includes both borders: a canvas 40 wide has a stride of 48.
    // Everything starts as guard, and then the inner part gets the fill.
    Canvas(int w, int h, uint16_t fill = 0) : width(w), height(h), stride(w + 2 * kBorder) {
        pixels.assign(size_t(stride) * size_t(h + 2 * kBorder), kGuard);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) At(x, y) = fill;
    }
    // Coordinates are relative to the inner part and may reach four pixels outside it on each
    // side; (-4, -4) is element 0.
    uint16_t& At(int x, int y) { return pixels[size_t(y + kBorder) * size_t(stride) + size_t(x + kBorder)]; }
    platform::text::Target Target(platform::text::PixelFormat format = platform::text::kRgb565) {
        // The pitch is in bytes, hence the doubling. The target points into this canvas's pixels,
        // so it is valid only while the canvas lives.
        return {&At(0, 0), stride * 2, width, height, format};
    }
    bool GuardIntact() {
        for (int y = -kBorder; y < height + kBorder; ++y)
            for (int x = -kBorder; x < width + kBorder; ++x)
                if ((x < 0 || y < 0 || x >= width || y >= height) && At(x, y) != kGuard) return false;
        return true;
    }
    int Count(uint16_t value) {
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) n += At(x, y) == value;
        return n;
    }
    // Smallest box holding every pixel that is not the fill value; empty when none.
    platform::text::Rect Ink(uint16_t fill = 0) {
        // The box starts inside out, so the first inked pixel sets all four edges. Right and
        // bottom are one past the last inked pixel.
        platform::text::Rect r{width, height, 0, 0};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (At(x, y) != fill) {
                    r.left = std::min(r.left, x), r.top = std::min(r.top, y);
                    r.right = std::max(r.right, x + 1), r.bottom = std::max(r.bottom, y + 1);
                }
        return r;
    }
    // With no ink, right keeps its starting 0. The test is against a fill of zero, so it suits
    // canvases made with the default fill.
    bool Empty() { return Ink().right == 0; }
};

// The guard borders are compared too, so a stray write beside one target makes the two canvases
// differ.
bool SamePixels(Canvas& a, Canvas& b) { return a.pixels == b.pixels; }

class TextTest : public ::testing::Test {
protected:
    static void TearDownTestSuite() { platform::text::Shutdown(); }
    void SetUp() override {
        // The height is 0 for a handle that names no live font: before the first test, and again
        // after a test has called Shutdown.
        if (platform::text::FontCellHeight(font_) == 0) font_ = platform::text::CreateFont(12, 6, 100, "돋움");
        ASSERT_NE(font_, platform::text::kNoFont);
        platform::codepage::SetGameCodePage(platform::codepage::kCp949);
    }
    // Text is transparent and in 565 unless the test changes the returned context. Colours have
    // red in the low byte, so the default is red FF, green F2, blue DF.
    platform::text::DeviceContext Dc(Canvas& c, platform::text::Colour colour = 0xDFF2FF) {
        platform::text::DeviceContext dc;
        dc.target = c.Target();
        dc.font = font_;
        dc.textColour = colour;
        dc.backgroundMode = platform::text::kTransparent;
        return dc;
    }
    static int Width(const std::string& s) { return platform::text::GetTextExtent(font_, s.data(), s.size()).cx; }
    static std::string Korean(const char* utf8) { return platform::codepage::FromUtf8(utf8, platform::codepage::kCp949); }
    // Static, because a new fixture object is made for each test while the font is meant to be
    // shared by them.
    static platform::text::Font font_;
};
platform::text::Font TextTest::font_ = platform::text::kNoFont;

TEST_F(TextTest, KoreanFaceIsFoundAndCellIsTheAskedHeight) {
    std::string path = platform::text::FontFilePath(font_);
    // DejaVu has no Hangul, so finding it here would mean that the Korean face had fallen through
    // to a general one.
    EXPECT_EQ(path.find("DejaVu"), std::string::npos) << path;
    EXPECT_NE(path.find("Nanum"), std::string::npos) << path;
    // A positive height asks for the height of the cell; by Windows convention a negative one, as
    // in the next test, asks for the height of the characters.
    EXPECT_EQ(platform::text::FontCellHeight(font_), 12);
    EXPECT_EQ(platform::text::GetTextExtent(font_, "abc", 3).cy, 12);
}

TEST_F(TextTest, FacesResolveByNameAndWeight) {
    // fileHas may occur anywhere in the font's path. A lone slash accepts any full path, for the
    // case where it only matters that some font is found.
    struct Case { const char* name; const char* face; int weight; const char* fileHas; };
    const Case kCases[] = {
        {"the game's face at weight 100 is the regular fixed-width Korean face", "돋움", 100, "NanumGothicCoding.ttf"},
        {"bold asks for the bold file", "돋움", 700, "NanumGothicCodingBold.ttf"},
        {"a face fontconfig knows is taken by name", "WenQuanYi Zen Hei", 400, "wqy-zenhei"},
        {"an unknown face still gives a font", "No Such Face", 0, "/"},
    };
    for (const Case& c : kCases) {
        platform::text::Font f = platform::text::CreateFont(-12, 0, c.weight, c.face);
        ASSERT_NE(f, platform::text::kNoFont) << c.name;
        EXPECT_NE(platform::text::FontFilePath(f).find(c.fileHas), std::string::npos) << c.name << ": " << platform::text::FontFilePath(f);
        platform::text::DeleteFont(f);
    }
}

TEST_F(TextTest, SameArgumentsShareAFaceAndDeletingTwiceIsHarmless) {
    platform::text::Font again = platform::text::CreateFont(12, 6, 100, "돋움");
    ASSERT_NE(again, platform::text::kNoFont);
    // The handles are distinct even though both lead to the same file, so deleting one must not be
    // taken as deleting the other.
    EXPECT_NE(again, font_);
    EXPECT_EQ(platform::text::FontFilePath(again), platform::text::FontFilePath(font_));
    platform::text::DeleteFont(again);
    platform::text::DeleteFont(again);
    platform::text::DeleteFont(platform::text::kNoFont);
    // A deleted handle reports height 0, the same sign SetUp goes by, and drawing with it fails
    // without touching the canvas.
    EXPECT_EQ(platform::text::FontCellHeight(again), 0);
    Canvas c(40, 16);
    platform::text::DeviceContext dc = Dc(c);
    dc.font = again;
    EXPECT_FALSE(platform::text::TextOut(dc, 0, 0, "a", 1));
    EXPECT_TRUE(c.Empty());
}

TEST_F(TextTest, HandlesOutlivingShutdownFindNothing) {
    platform::text::Font f = platform::text::CreateFont(12, 6, 100, "돋움");
    platform::text::Shutdown();   // what the exit handler does before the static objects let go of their fonts
    // Deleting a handle that the shutdown has already ended must do nothing.
    platform::text::DeleteFont(f);
    Canvas c(20, 14);
    platform::text::DeviceContext dc = Dc(c);
    dc.font = f;
    EXPECT_FALSE(platform::text::TextOut(dc, 0, 0, "a", 1));
    EXPECT_EQ(platform::text::GetTextExtent(f, "a", 1).cx, 0);
    EXPECT_TRUE(c.Empty());
    // Creating a font after the shutdown must load everything again. The shared font is gone too,
    // and the next SetUp replaces it.
    EXPECT_NE(platform::text::CreateFont(12, 6, 100, "돋움"), platform::text::kNoFont) << "the libraries come back on demand";
}

TEST_F(TextTest, PixelValuesOfColoursInBothFormats) {
    struct Case { const char* name; platform::text::Colour colour; uint16_t rgb565, rgb555; };
    // The first colour has red F8, green F0 and blue E0. In 565 that is 0xF800 + 0x0780 + 0x1C =
    // 0xFF9C; in 555 green keeps five bits and red moves down one, giving 0x7C00 + 0x03C0 + 0x1C =
    // 0x7FDC.
    const Case kCases[] = {
        {"near white notice colour", 0xE0F0F8, 0xFF9C, 0x7FDC},
        {"red channel is the low byte", 0x0000FF, 0xF800, 0x7C00},
        {"green keeps six bits in 565 only", 0x00FF00, 0x07E0, 0x03E0},
        {"notice shadow", 0x5B5BFF, 0xFACB, 0x7D6B},
        {"black stays the key colour", 0x000000, 0x0000, 0x0000},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(platform::text::PixelOf(c.colour, platform::text::kRgb565), c.rgb565) << c.name;
        EXPECT_EQ(platform::text::PixelOf(c.colour, platform::text::kRgb555), c.rgb555) << c.name;
    }
}

TEST_F(TextTest, TransparentTextLeavesTheKeyedBackgroundAndUsesOnlyItsColour) {
    Canvas c(80, 20);
    const std::string s = "Hello, world";
    ASSERT_TRUE(platform::text::TextOut(Dc(c), 3, 2, s.data(), s.size()));
    uint16_t ink = platform::text::PixelOf(0xDFF2FF, platform::text::kRgb565);
    int inked = c.Count(ink);
    // Guards against a blank result, which would pass the checks on colours and position that
    // follow.
    EXPECT_GT(inked, 20);
    EXPECT_EQ(inked + c.Count(0), 80 * 20);   // monochrome: no blended edge pixels
    platform::text::Rect box = c.Ink();
    // The ink must stay inside the text's own box, which starts at (3, 2), is as wide as measured
    // and 12 high.
    EXPECT_GE(box.left, 3);
    EXPECT_GE(box.top, 2);
    EXPECT_LE(box.right, 3 + Width(s));
    EXPECT_LE(box.bottom, 2 + 12);
    EXPECT_TRUE(c.GuardIntact());
}

TEST_F(TextTest, OpaqueBackgroundFillsExactlyTheTextCell) {
    // The fill differs from both the text and the background colour, so a pixel outside the cell
    // shows whether it was touched.
    Canvas c(80, 20, 0x0101);
    platform::text::DeviceContext dc = Dc(c);
    // The format can be switched on the finished context because both formats use 16 bits, so the
    // pitch stays right.
    dc.target.format = platform::text::kRgb555;
    dc.backgroundMode = platform::text::kOpaque;
    dc.backgroundColour = 0x0000FF;
    const std::string s = "Abc";
    ASSERT_TRUE(platform::text::TextOut(dc, 5, 4, s.data(), s.size()));
    uint16_t back = platform::text::PixelOf(0x0000FF, platform::text::kRgb555), ink = platform::text::PixelOf(0xDFF2FF, platform::text::kRgb555);
    int w = Width(s);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 80; ++x) {
            // The cell covers rows 4 to 15, the full 12 pixels of the font, and is exactly as wide
            // as the measured text.
            bool inCell = x >= 5 && x < 5 + w && y >= 4 && y < 16;
            uint16_t p = c.At(x, y);
            if (inCell) EXPECT_TRUE(p == back || p == ink) << x << "," << y;
            else EXPECT_EQ(p, 0x0101) << x << "," << y;
        }
    // A cell filled with background alone would satisfy the loop, so some glyph pixels are
    // required as well.
    EXPECT_GT(c.Count(ink), 0);
}

TEST_F(TextTest, AlignmentPlacesTheLineByItsMeasuredWidth) {
    const std::string s = "Centre me";
    const int w = Width(s);
    struct Case { const char* name; uint32_t flags; int expectedLeft; };
    // The rectangle runs from 10 to 111, so it is 101 wide. At 6 pixels a character the text takes
    // 54: centring leaves 47 spare and starts at 10 + 23 = 33, and right alignment starts at 57.
    const Case kCases[] = {
        {"left is at the rectangle's left", platform::text::DT_LEFT, 10},
        {"centre splits the spare room", platform::text::DT_CENTER, 10 + (101 - w) / 2},
        {"right ends at the rectangle's right", platform::text::DT_RIGHT, 111 - w},
    };
    for (const Case& k : kCases) {
        Canvas expected(130, 16), drawn(130, 16);
        platform::text::TextOut(Dc(expected), k.expectedLeft, 2, s.data(), s.size());
        platform::text::Rect r{10, 2, 111, 14};
        // DrawText returns the height of the text, one line of 12. The picture must match TextOut
        // at the computed position, pixel for pixel.
        EXPECT_EQ(platform::text::DrawText(Dc(drawn), s.data(), int(s.size()), &r, k.flags | platform::text::DT_SINGLELINE), 12) << k.name;
        EXPECT_TRUE(SamePixels(expected, drawn)) << k.name;
    }
}

TEST_F(TextTest, LineBreakingCountsLines) {
    // Encoded while the code page is CP949, as SetUp left it, since DrawText reads the bytes by
    // that page.
    const std::string korean = Korean("가나다라");
    struct Case { const char* name; std::string text; int width; uint32_t flags; int lines; };
    // At 6 pixels a byte "one two" is 42 wide. In a width of 43 the space after it does not fit,
    // but it is dropped at the break and adds no line. Twelve letters cut at the width of four
    // give three lines, while without the edit flag the same kind of word overhangs and stays one
    // line.
    const std::vector<Case> kCases = {
        {"words wrap at the space", "one two three", Width("one two"), platform::text::DT_WORDBREAK, 2},
        {"everything fits on one line", "one two three", Width("one two three"), platform::text::DT_WORDBREAK, 1},
        {"a space at the edge does not push a line", "one two three", Width("one two") + 1, platform::text::DT_WORDBREAK, 2},
        {"a long word is kept whole", "abcdefghijkl", Width("abc"), platform::text::DT_WORDBREAK, 1},
        {"an edit control cuts a long word", "abcdefghijkl", Width("abcd"), platform::text::DT_WORDBREAK | platform::text::DT_EDITCONTROL, 3},
        {"Hangul breaks between characters", korean, Width(Korean("가나")), platform::text::DT_WORDBREAK, 2},
        {"newline starts a line", "a\nb", 200, 0, 2},
        {"CR LF is one break", "a\r\nb", 200, 0, 2},
        {"two breaks leave an empty line", "a\n\nb", 200, 0, 3},
        {"single line ignores breaks", "a\nb", 200, platform::text::DT_SINGLELINE, 1},
        {"single line ignores word breaks", "one two three", Width("one"), platform::text::DT_SINGLELINE | platform::text::DT_WORDBREAK, 1},
        {"empty text has no line", "", 200, platform::text::DT_WORDBREAK, 0},
    };
    for (const Case& k : kCases) {
        // The bottom of 100 is only a starting value: measuring replaces it with the top plus the
        // text height, which for empty text is 0.
        platform::text::Rect r{0, 0, k.width, 100};
        Canvas c(10, 10);
        int h = platform::text::DrawText(Dc(c), k.text.data(), int(k.text.size()), &r, k.flags | platform::text::DT_CALCRECT);
        EXPECT_EQ(h, 12 * k.lines) << k.name;
        EXPECT_EQ(r.bottom, 12 * k.lines) << k.name;
        EXPECT_TRUE(c.Empty()) << k.name << ": measuring draws nothing";
    }
}

TEST_F(TextTest, CalcRectAgreesWithDrawing) {
    const std::string s = "the quick brown fox jumps over the lazy dog";
    const uint32_t flags = platform::text::DT_WORDBREAK | platform::text::DT_EDITCONTROL | platform::text::DT_CENTER;
    // The top and bottom are equal on purpose, since measuring needs only the width and the top
    // and sets the bottom itself.
    platform::text::Rect measured{4, 3, 124, 3};
    Canvas none(1, 1);
    int h = platform::text::DrawText(Dc(none), s.data(), -1, &measured, flags | platform::text::DT_CALCRECT);
    // The 43 characters take 258 pixels, more than two lines of 120, so three lines or 36 pixels
    // is the least possible.
    ASSERT_GE(h, 36);
    EXPECT_EQ(measured.bottom, 3 + h);
    EXPECT_LE(measured.right, 124);
    Canvas c(140, 80);
    // The rectangle is exactly as high as measured. An edit control leaves out a last line that
    // does not fit whole, so a height measured even one pixel short would lose it.
    platform::text::Rect r{4, 3, 124, 3 + h};
    EXPECT_EQ(platform::text::DrawText(Dc(c), s.data(), -1, &r, flags), h);
    platform::text::Rect ink = c.Ink();
    EXPECT_GE(ink.top, 3);
    EXPECT_LE(ink.bottom, 3 + h);
    EXPECT_GT(ink.bottom, 3 + h - 12) << "the last line is drawn";
    EXPECT_GE(ink.left, 4);
    EXPECT_LE(ink.right, 124);
}

TEST_F(TextTest, CalcRectMeasuresTheWidestLineWithoutTheSpaceAtAWrap) {
    const std::string s = "one two three";
    Canvas none(1, 1);
    // Two pixels more than "one two" are not enough for the 6-pixel space that follows, so the
    // line breaks there and right must come back as 5 + 42 = 47.
    platform::text::Rect r{5, 0, 5 + Width("one two") + 2, 0};
    platform::text::DrawText(Dc(none), s.data(), -1, &r, platform::text::DT_WORDBREAK | platform::text::DT_CALCRECT);
    EXPECT_EQ(r.right, 5 + Width("one two"));
    r = {5, 0, 300, 0};
    // Lines ended by a newline are measured one by one, and the wider second line decides: 5 + 24
    // = 29.
    platform::text::DrawText(Dc(none), "ab\nabcd", -1, &r, platform::text::DT_CALCRECT);
    EXPECT_EQ(r.right, 5 + Width("abcd"));
}

TEST_F(TextTest, EditControlShowsNoPartlyVisibleLastLine) {
    const std::string s = "one\ntwo";
    Canvas full(60, 40), cut(60, 40);
    // Two lines of 12 fit exactly into 24 rows. With 23, one row of the second line would be cut,
    // so the whole line is left out and no ink may pass row 12.
    platform::text::Rect r{0, 0, 60, 24};
    platform::text::DrawText(Dc(full), s.data(), -1, &r, platform::text::DT_EDITCONTROL);
    r = {0, 0, 60, 23};
    platform::text::DrawText(Dc(cut), s.data(), -1, &r, platform::text::DT_EDITCONTROL);
    EXPECT_GT(full.Ink().bottom, 12);
    EXPECT_LE(cut.Ink().bottom, 12);
}

TEST_F(TextTest, ClippingToTheRectangleUnlessNoClip) {
    const std::string s = "clipped text runs on";
    Canvas clipped(160, 16), free(160, 16);
    // The text is 20 characters, about 120 pixels, so it runs well past a rectangle of 30. Without
    // clipping only the canvas limits it.
    platform::text::Rect r{0, 0, 30, 12};
    platform::text::DrawText(Dc(clipped), s.data(), -1, &r, platform::text::DT_SINGLELINE);
    platform::text::DrawText(Dc(free), s.data(), -1, &r, platform::text::DT_SINGLELINE | platform::text::DT_NOCLIP);
    EXPECT_LE(clipped.Ink().right, 30);
    EXPECT_GT(free.Ink().right, 30);
}

TEST_F(TextTest, TabsGoToStopsOfEightAverageCharacters) {
    Canvas expanded(120, 16), placed(120, 16), plain(120, 16), joined(120, 16);
    platform::text::Rect r{0, 0, 120, 12};
    platform::text::DrawText(Dc(expanded), "a\tb", -1, &r, platform::text::DT_EXPANDTABS | platform::text::DT_NOCLIP);
    platform::text::TextOut(Dc(placed), 0, 0, "a", 1);
    // A stop lies every 8 * 6 = 48 pixels. The "a" ends at 6, so the tab carries "b" to 48.
    platform::text::TextOut(Dc(placed), 48, 0, "b", 1);
    EXPECT_TRUE(SamePixels(expanded, placed));
    platform::text::DrawText(Dc(plain), "a\tb", -1, &r, platform::text::DT_NOCLIP);
    platform::text::TextOut(Dc(joined), 0, 0, "ab", 2);
    EXPECT_TRUE(SamePixels(plain, joined)) << "an unexpanded tab takes no room";
}

TEST_F(TextTest, DrawingOffTheTargetWritesNothingOutsideIt) {
    const std::string s = Korean("한글 text");
    // The text is 54 wide and 12 high on a 36x14 canvas. These positions cut it at the top left
    // and the bottom right, put it wholly outside to the left and below, and cut it at three edges
    // at once.
    const int kPositions[][2] = {{-7, -5}, {30, 10}, {-100, 0}, {0, 200}, {-3, 9}};
    for (auto& p : kPositions) {
        Canvas c(36, 14);
        platform::text::TextOut(Dc(c), p[0], p[1], s.data(), s.size());
        platform::text::Rect r{p[0], p[1], p[0] + 40, p[1] + 12};
        platform::text::DeviceContext dc = Dc(c);
        // An opaque background adds a filled rectangle, which has to be cut to the target just as
        // the glyphs are. With DT_NOCLIP the text rectangle gives no help.
        dc.backgroundMode = platform::text::kOpaque;
        platform::text::DrawText(dc, s.data(), -1, &r, platform::text::DT_NOCLIP | platform::text::DT_CENTER);
        EXPECT_TRUE(c.GuardIntact()) << p[0] << "," << p[1];
    }
}

TEST_F(TextTest, HangulAndChineseDrawRealGlyphs) {
    struct Case { const char* name; platform::codepage::CodePage cp; const char* utf8; };
    const Case kCases[] = {
        {"Hangul in CP949", platform::codepage::kCp949, "한글"},
        {"Hanzi in GBK", platform::codepage::kGbk, "中文"},
        {"simplified Hanzi only a fallback face has", platform::codepage::kGbk, "这们"},
    };
    for (const Case& k : kCases) {
        // Bytes are read by the current code page, so it has to match the one used for encoding;
        // SetUp restores CP949 for the next test.
        platform::codepage::SetGameCodePage(k.cp);
        std::string bytes = platform::codepage::FromUtf8(k.utf8, k.cp);
        // Two characters of two bytes each. Another length means that the encoding went wrong, and
        // the comparison with two question marks would say nothing.
        ASSERT_EQ(bytes.size(), 4u) << k.name;
        Canvas drawn(40, 14), unknown(40, 14);
        platform::text::TextOut(Dc(drawn), 0, 0, bytes.data(), bytes.size());
        platform::text::TextOut(Dc(unknown), 0, 0, "??", 2);
        EXPECT_GT(drawn.Count(platform::text::PixelOf(0xDFF2FF, platform::text::kRgb565)), 20) << k.name;
        EXPECT_FALSE(SamePixels(drawn, unknown)) << k.name << " drawn as missing characters";
        EXPECT_EQ(platform::text::GetTextExtent(font_, bytes.data(), bytes.size()).cx, 24) << k.name << ": 6 pixels a byte";
    }
}

// The game lays text out at 6 pixels a byte: a Latin character takes 6 pixels, a Hangul or Hanzi
// character 12, in a cell 12 high; each glyph's ink stays inside its own cell.
TEST_F(TextTest, EveryCharacterFillsItsCellOfSixPixelsAByte) {
    // cell is the width the character takes. ink is measured from the cell's corner with right and
    // bottom exclusive: {1, 1, 5, 11} means columns 1 to 4 and rows 1 to 10.
    struct Case { const char* name; platform::codepage::CodePage cp; const char* utf8; int cell; platform::text::Rect ink; };
    const Case kCases[] = {
        {"Latin capital", platform::codepage::kCp949, "A", 6, {0, 2, 6, 11}},
        {"narrow Latin keeps the half-width cell", platform::codepage::kCp949, "i", 6, {1, 1, 5, 11}},
        {"wide Latin keeps the half-width cell", platform::codepage::kCp949, "W", 6, {0, 2, 6, 11}},
        {"colon", platform::codepage::kCp949, ":", 6, {2, 3, 4, 10}},
        {"Hangul syllable", platform::codepage::kCp949, "가", 12, {1, 1, 11, 12}},
        {"last Hangul syllable", platform::codepage::kCp949, "힣", 12, {1, 1, 10, 12}},
        {"Hanzi of CP949", platform::codepage::kCp949, "龍", 12, {0, 0, 11, 11}},
        {"Hanzi in GBK from the fallback's drawn 12-pixel bitmaps", platform::codepage::kGbk, "龙", 12, {0, 0, 11, 11}},
        {"simplified Hanzi only a fallback face has", platform::codepage::kGbk, "这", 12, {0, 0, 11, 11}},
        {"Hanzi whose top stroke an outline in one bit loses", platform::codepage::kGbk, "天", 12, {0, 0, 11, 11}},
    };
    // The Latin and Hangul boxes below belong to this face, so a different font is reported here
    // before they are compared.
    EXPECT_NE(platform::text::FontFilePath(font_).find("NanumGothicCoding"), std::string::npos) << platform::text::FontFilePath(font_);
    for (const Case& k : kCases) {
        platform::codepage::SetGameCodePage(k.cp);
        const std::string one = platform::codepage::FromUtf8(k.utf8, k.cp);
        const platform::text::Size size = platform::text::GetTextExtent(font_, one.data(), one.size());
        EXPECT_EQ(size.cx, k.cell) << k.name;
        EXPECT_EQ(size.cy, 12) << k.name;
        EXPECT_EQ(size.cx, 6 * int(one.size())) << k.name << ": one cell a byte";
        Canvas c(30, 16);
        platform::text::TextOut(Dc(c), 0, 0, one.data(), one.size());
        const platform::text::Rect box = c.Ink();
        // The exact box is checked, not just that the ink fits: a glyph moved by one pixel or
        // missing its top stroke fails.
        EXPECT_EQ(box.left, k.ink.left) << k.name;
        EXPECT_EQ(box.top, k.ink.top) << k.name;
        EXPECT_EQ(box.right, k.ink.right) << k.name;
        EXPECT_EQ(box.bottom, k.ink.bottom) << k.name;
        // Three in a row: each copy is the first moved by one cell.
        const std::string three = one + one + one;
        Canvas row(60, 16), placed(60, 16);
        platform::text::TextOut(Dc(row), 0, 0, three.data(), three.size());
        for (int i = 0; i < 3; ++i) platform::text::TextOut(Dc(placed), i * k.cell, 0, one.data(), one.size());
        EXPECT_TRUE(SamePixels(row, placed)) << k.name;
        // The third copy starts at two cells, so for the first Hangul syllable the ink ends at 24
        // + 11 = 35.
        EXPECT_EQ(row.Ink().right, 2 * k.cell + k.ink.right) << k.name;
    }
}

TEST_F(TextTest, InvalidBytesDrawAsQuestionMarks) {
    struct Case { const char* name; std::string bytes; std::string same; };
    // A lead byte without a valid trail byte becomes one question mark, and the byte after it is
    // still read by itself, so 0x81 before a space gives "? ". An undefined pair gives one mark
    // but keeps 12 pixels, which looks the same. The last literal is split because the hex escape
    // would otherwise take in the letter b.
    const Case kCases[] = {
        {"lead byte at the end", "a\xB0", "a?"},
        {"lead byte before a space", "\x81 b", "? b"},
        {"byte 0x80 alone", "\x80x", "?x"},
        {"byte 0xFF alone", "\xFF", "?"},
        {"pair the code page leaves undefined keeps its two cells", "\xC9\x41", "? "},
        {"control bytes draw nothing", "a\x01\x1F" "b", "ab"},
    };
    for (const Case& k : kCases) {
        Canvas a(60, 14), b(60, 14);
        platform::text::TextOut(Dc(a), 0, 0, k.bytes.data(), k.bytes.size());
        platform::text::TextOut(Dc(b), 0, 0, k.same.data(), k.same.size());
        EXPECT_TRUE(SamePixels(a, b)) << k.name;
        // The widths must agree too, since trailing blank room does not show in the pixels.
        EXPECT_EQ(Width(k.bytes), Width(k.same)) << k.name;
    }
}

TEST_F(TextTest, ExtentAddsUpAndCountsControlsAsNothing) {
    // Widths add up exactly, so there is no kerning, and a caller may measure a line piece by
    // piece.
    EXPECT_EQ(Width("ab"), Width("a") + Width("b"));
    EXPECT_EQ(Width("a\tb"), Width("ab"));
    EXPECT_EQ(Width(""), 0);
    // A space has no ink but still takes room, unlike the tab above.
    EXPECT_GT(Width(" "), 0);
    // Measuring without a font gives 0 and does not fall back to another face.
    EXPECT_EQ(platform::text::GetTextExtent(platform::text::kNoFont, "a", 1).cx, 0);
}

}  // namespace
