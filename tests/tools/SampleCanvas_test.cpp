/*
 * Draws text, buttons, digits and arrows on small canvases and judges them by their pixels, with
 * no stored pictures to compare against. Most tests draw in one colour and let InkOf count it
 * inside and outside the rectangle the drawing was given: enough inside shows that something was
 * drawn, none outside that it was clipped. Where looks or digits must be told apart, whole pixel
 * arrays are compared in pairs. The text calls also return whether the words fitted, and a false
 * result still has to respect the rectangle.
 */
#include "tools/sampledata/SampleCanvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Pixels of the colour inside the rectangle, and outside it anywhere on the canvas.
struct Ink { int inside = 0, outside = 0; };

// Counts exact matches of the colour over the whole canvas. Left and top belong to the rectangle,
// right and bottom do not, so 40 to 60 covers columns 40 to 59.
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
    // Makes sure the word really is wider than the 20-pixel strip used next, or the false expected
    // there would prove nothing.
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
        // Pixel (2, 2) lies on the face, inside the border and clear of the label.
        const uint32_t fill = canvas.At(2, 2);
        int label = 0;
        // The two opposite corners give the border's colours. A pixel that is neither those nor
        // the fill belongs to the label.
        for (uint32_t p : canvas.Pixels()) label += p != fill && p != canvas.At(0, 0) && p != canvas.At(59, 19);
        EXPECT_GT(label, 10);
        pictures.push_back(canvas.Pixels());
    }
    // Starting b after a compares each pair once: 6 pairs for four looks.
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
        // The band checks below hold only for lines that fit; for the others the false result is
        // the whole test.
        if (!c.fits) continue;
        // The block of bands is centred down the button: the first line above the middle, the second below.
        const int top = (c.height - 12 * int(c.lines.size())) / 2;
        for (size_t i = 0; i < c.lines.size(); ++i) {
            // With two lines in 27 rows, top is (27 - 24) / 2 = 1, so the bands start at rows 1
            // and 13. Columns 0 and 24 are left out as the button's edge.
            const int band = top + 12 * int(i);
            EXPECT_GT(InkOf(canvas, 1, band, 24, band + 12, 0xFFFFFF).inside, 5) << "line " << i;
        }
        // Two blank rows keep the lines off the bevel and apart from each other.
        EXPECT_EQ(InkOf(canvas, 1, 1, 24, 3, 0xFFFFFF).inside, 0) << "the first line against the top bevel";
        // For height 27 these are rows 24 and 25, just above the edge in row 26.
        EXPECT_EQ(InkOf(canvas, 1, c.height - 3, 24, c.height - 1, 0xFFFFFF).inside, 0) << "the last line against the bottom";
        bool parted = false;
        // Tries the row pairs from 9 and 10 to 16 and 17 around the middle; one blank pair is
        // enough, so the gap need not be exactly central.
        for (int y = c.height / 2 - 4; y <= c.height / 2 + 3; ++y) parted |= InkOf(canvas, 1, y, 24, y + 2, 0xFFFFFF).inside == 0;
        EXPECT_TRUE(parted) << "the two lines run into each other";
    }
}

TEST(SampleCanvasDigit, EachDigitHasAPictureOfItsOwn) {
    struct Case {
        const char* name;
        int width, height;
    };
    // Each size draws its digits in a different way, so each must keep all ten distinct.
    const Case cases[] = {{"in the face (7 by 12)", 7, 12}, {"in the block font (5 by 9)", 5, 9}, {"the smallest (4 by 5)", 4, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<uint32_t>> digits;
        for (unsigned d = 0; d < 10; ++d) {
            SampleCanvas canvas(c.width, c.height);
            // The digit gets the whole canvas, which leaves the pixel arrays directly comparable.
            canvas.Digit(0, 0, c.width, c.height, d, 0xFFFFFF);
            EXPECT_GT(InkOf(canvas, 0, 0, c.width, c.height, 0xFFFFFF).inside, 0) << d;
            digits.push_back(canvas.Pixels());
        }
        for (size_t a = 0; a < digits.size(); ++a)
            for (size_t b = a + 1; b < digits.size(); ++b) EXPECT_NE(digits[a], digits[b]) << a << " and " << b;
    }
}

// One strip, its words and the face height asked for; fits is expected from both the Text call and
// the canvas afterwards.
struct FitCase {
    const char* name;
    int left, top, right, bottom;
    const char* words;
    int faceHeight;
    bool fits;
};

TEST(SampleCanvasText, WordsFitOnlyWhereNoGlyphIsCutAndTheCanvasRemembersTheCut) {
    const FitCase cases[] = {
        {"a strip as tall as the face holds its word", 0, 0, 100, 14, "확인", 12, true},
        {"a word wider than its strip is cut", 0, 0, 20, 14, "취소", 12, false},
        {"a strip lower than the 12-pixel face cuts its glyphs", 0, 0, 100, 8, "확인", 12, false},
        {"the face's smaller size fits a 10-pixel strip", 0, 0, 100, 10, "무명소졸", 10, true},
        {"an empty rectangle holds no words", 5, 5, 5, 14, "확인", 12, false},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new canvas for each row, since a cut is remembered and would otherwise count against
        // the rows after it.
        SampleCanvas canvas(120, 20);
        EXPECT_EQ(canvas.Text(c.left, c.top, c.right, c.bottom, c.words, 0xFFFFFF, SampleAlign::kCentre, c.faceHeight), c.fits);
        EXPECT_EQ(canvas.WordsFit("test"), c.fits);
        // Holds for the cut words too: failing to fit must not spill ink.
        EXPECT_EQ(InkOf(canvas, c.left, c.top, c.right, c.bottom, 0xFFFFFF).outside, 0);
    }
}

TEST(SampleCanvasText, LinesShareTheRectangleOneUnderAnother) {
    SampleCanvas canvas(200, 60);
    // The rectangle is 30 rows high, so two lines share it at 15 each and the border between them
    // is row 25.
    EXPECT_TRUE(canvas.Lines(10, 10, 190, 40, {"캐릭터를 삭제할까요?", "되돌릴 수 없습니다."}, 0xF0E8C0));
    EXPECT_GT(InkOf(canvas, 10, 10, 190, 25, 0xF0E8C0).inside, 10) << "the first line in the upper half";
    EXPECT_GT(InkOf(canvas, 10, 25, 190, 40, 0xF0E8C0).inside, 10) << "the second line in the lower half";
    EXPECT_EQ(InkOf(canvas, 10, 10, 190, 40, 0xF0E8C0).outside, 0);
}

TEST(SampleCanvasArrow, ArrowsPointTheirWayInsideTheirRectangle) {
    // With across set, the ink is measured column by column, otherwise row by row. tipFirst says
    // that the narrow end has the lower coordinate.
    struct Case { const char* name; SampleArrow arrow; bool across; bool tipFirst; };
    const Case cases[] = {{"left: the tip at the left", SampleArrow::kLeft, true, true},
                          {"right: the tip at the right", SampleArrow::kRight, true, false},
                          {"up: the tip at the top", SampleArrow::kUp, false, true},
                          {"down: the tip at the bottom", SampleArrow::kDown, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SampleCanvas canvas(30, 30);
        // The rectangle stays clear of the canvas edges, so ink that strayed on any side would be
        // counted.
        canvas.Arrow(5, 5, 22, 22, c.arrow, 0xFFFFFF);
        EXPECT_EQ(InkOf(canvas, 5, 5, 22, 22, 0xFFFFFF).outside, 0);
        // Ink per column (across) or row: the widest line lies away from the tip.
        int first = -1, last = -1, firstWidth = 0, lastWidth = 0;
        for (int i = 0; i < 30; ++i) {
            int width = 0;
            for (int j = 0; j < 30; ++j) width += canvas.At(c.across ? i : j, c.across ? j : i) == 0xFFFFFF;
            // Blank lines are skipped, which leaves first and last on the outermost inked lines;
            // their widths tell the tip from the base.
            if (!width) continue;
            if (first < 0) first = i, firstWidth = width;
            last = i, lastWidth = width;
        }
        ASSERT_GE(first, 0);
        // An arrow of a single line would have no direction to compare.
        EXPECT_LT(first, last);
        if (c.tipFirst) EXPECT_LT(firstWidth, lastWidth);
        else EXPECT_GT(firstWidth, lastWidth);
    }
}

TEST(SampleCanvasButton, ArrowButtonsKeepTheLooksApart) {
    std::vector<std::vector<uint32_t>> pictures;
    // The arrow is the same in all three, so a difference can come only from the look.
    for (SampleButtonLook look : {SampleButtonLook::kNormal, SampleButtonLook::kHover, SampleButtonLook::kPressed}) {
        SampleCanvas canvas(17, 17);
        canvas.ArrowButton(0, 0, 17, 17, SampleArrow::kLeft, look);
        pictures.push_back(canvas.Pixels());
    }
    EXPECT_NE(pictures[0], pictures[1]);
    EXPECT_NE(pictures[0], pictures[2]);
    EXPECT_NE(pictures[1], pictures[2]);
}

}  // namespace
