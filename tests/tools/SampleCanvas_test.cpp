#include "tools/lib/SampleCanvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Pixels of the colour inside the rectangle, and outside it anywhere on the canvas.
struct Ink { int inside = 0, outside = 0; };

Ink InkOf(const SampleCanvas& canvas, int left, int top, int right, int bottom, uint32_t colour) {
    Ink ink;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x)
            if (canvas.At(x, y) == colour) ++(x >= left && x < right && y >= top && y < bottom ? ink.inside : ink.outside);
    return ink;
}

TEST(SampleCanvasText, KoreanAndLatinWordsInkTheirRectangleOnly) {
    for (const char* word : {"확인", "OK", "삭제하시겠습니까?"}) {
        SCOPED_TRACE(word);
        SampleCanvas canvas(200, 40);
        EXPECT_TRUE(canvas.Text(10, 10, 190, 30, word, 0xFFFFFF));
        const Ink ink = InkOf(canvas, 10, 10, 190, 30, 0xFFFFFF);
        EXPECT_GT(ink.inside, 10);
        EXPECT_EQ(ink.outside, 0);
    }
}

TEST(SampleCanvasText, AWordTooWideIsClippedAndReported) {
    SampleCanvas canvas(100, 20);
    EXPECT_GT(SampleCanvas::TextWidth("취소"), 20);
    EXPECT_FALSE(canvas.Text(40, 0, 60, 20, "취소", 0xFFFFFF));
    EXPECT_EQ(InkOf(canvas, 40, 0, 60, 20, 0xFFFFFF).outside, 0);
}

TEST(SampleCanvasButton, TheFourLooksDifferAndCarryTheLabel) {
    const SampleButtonLook looks[] = {SampleButtonLook::kNormal, SampleButtonLook::kHover, SampleButtonLook::kPressed,
                                      SampleButtonLook::kDisabled};
    std::vector<std::vector<uint32_t>> pictures;
    for (SampleButtonLook look : looks) {
        SampleCanvas canvas(60, 20);
        EXPECT_TRUE(canvas.Button(0, 0, 60, 20, "확인", look));
        const uint32_t fill = canvas.At(2, 2);
        int label = 0;
        for (uint32_t p : canvas.Pixels()) label += p != fill && p != canvas.At(0, 0) && p != canvas.At(59, 19);
        EXPECT_GT(label, 10);
        pictures.push_back(canvas.Pixels());
    }
    for (size_t a = 0; a < pictures.size(); ++a)
        for (size_t b = a + 1; b < pictures.size(); ++b) EXPECT_NE(pictures[a], pictures[b]) << a << " " << b;
}

TEST(SampleCanvasButton, StackedLinesEachInkTheirOwnBand) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        int height;
        bool fits;
    };
    const Case cases[] = {
        {"two syllables on two lines of a narrow button", {"가", "방"}, 27, true},
        {"three lines in a button two lines high", {"가", "방", "문"}, 27, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SampleCanvas canvas(25, c.height);
        EXPECT_EQ(canvas.ButtonLines(0, 0, 25, c.height, c.lines, SampleButtonLook::kNormal), c.fits);
        if (!c.fits) continue;
        // The block of bands is centred down the button: the first line above the middle, the second below.
        const int top = (c.height - 12 * int(c.lines.size())) / 2;
        for (size_t i = 0; i < c.lines.size(); ++i) {
            const int band = top + 12 * int(i);
            EXPECT_GT(InkOf(canvas, 1, band, 24, band + 12, 0xFFFFFF).inside, 5) << "line " << i;
        }
    }
}

TEST(SampleCanvasDigit, EachDigitHasAPictureOfItsOwn) {
    struct Case {
        const char* name;
        int width, height;
    };
    const Case cases[] = {{"in the face (7 by 12)", 7, 12}, {"in the block font (5 by 9)", 5, 9}, {"the smallest (4 by 5)", 4, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<uint32_t>> digits;
        for (unsigned d = 0; d < 10; ++d) {
            SampleCanvas canvas(c.width, c.height);
            canvas.Digit(0, 0, c.width, c.height, d, 0xFFFFFF);
            EXPECT_GT(InkOf(canvas, 0, 0, c.width, c.height, 0xFFFFFF).inside, 0) << d;
            digits.push_back(canvas.Pixels());
        }
        for (size_t a = 0; a < digits.size(); ++a)
            for (size_t b = a + 1; b < digits.size(); ++b) EXPECT_NE(digits[a], digits[b]) << a << " and " << b;
    }
}

}  // namespace
