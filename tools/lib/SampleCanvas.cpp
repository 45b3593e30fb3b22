/*
 * Paints on a pixel array kept row by row, with pixel (x, y) at y x width + x. Frame, Panel and
 * Number are built from Fill, which clips to the picture, so their shapes may hang over its edges.
 * Later drawing covers earlier, which is why Panel fills before it draws the border.
 */
#include "tools/lib/SampleCanvas.h"

#include <algorithm>
#include <string>

namespace {

// Rows of three bits, top row first, for the digits 0 to 9.
const uint8_t kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

}  // namespace

// A negative size becomes 0 and gives an empty picture. m_pixels is sized from the two clamped
// members, so they must stay declared before it.
SampleCanvas::SampleCanvas(int width, int height, uint32_t background)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)), m_pixels(size_t(m_width) * m_height, background) {}

uint32_t SampleCanvas::At(int x, int y) const {
    return x >= 0 && y >= 0 && x < m_width && y < m_height ? m_pixels[size_t(y) * m_width + x] : 0;
}

void SampleCanvas::Put(int x, int y, uint32_t colour) {
    if (x >= 0 && y >= 0 && x < m_width && y < m_height) m_pixels[size_t(y) * m_width + x] = colour;
}

void SampleCanvas::Fill(int left, int top, int right, int bottom, uint32_t colour) {
    for (int y = std::max(top, 0); y < std::min(bottom, m_height); ++y)
        for (int x = std::max(left, 0); x < std::min(right, m_width); ++x) m_pixels[size_t(y) * m_width + x] = colour;
}

void SampleCanvas::Frame(int left, int top, int right, int bottom, uint32_t colour) {
    Fill(left, top, right, top + 1, colour);
    Fill(left, bottom - 1, right, bottom, colour);
    Fill(left, top, left + 1, bottom, colour);
    Fill(right - 1, top, right, bottom, colour);
}

void SampleCanvas::Panel(int left, int top, int right, int bottom, uint32_t fill, uint32_t border) {
    Fill(left, top, right, bottom, fill);
    Frame(left, top, right, bottom, border);
}

// A digit takes 4 cells across with its gap, and the last gap is dropped: 12 at scale 2 is 2 x 8 -
// 2 = 14 pixels wide and 10 high. A number larger than the rectangle runs over its sides.
void SampleCanvas::Number(int left, int top, int right, int bottom, unsigned value, uint32_t colour, int scale) {
    const std::string digits = std::to_string(value);
    const int w = int(digits.size()) * 4 * scale - scale, h = 5 * scale;
    int x0 = left + (right - left - w) / 2;
    const int y0 = top + (bottom - top - h) / 2;
    for (char c : digits) {
        const uint8_t* rows = kDigits[c - '0'];
        for (int r = 0; r < 5; ++r)
            for (int b = 0; b < 3; ++b)
                if (rows[r] & (4 >> b)) Fill(x0 + b * scale, y0 + r * scale, x0 + (b + 1) * scale, y0 + (r + 1) * scale, colour);
        x0 += 4 * scale;
    }
}
