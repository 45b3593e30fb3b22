#include "tools/lib/SampleCanvas.h"

#include <gtest/gtest.h>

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

}  // namespace
