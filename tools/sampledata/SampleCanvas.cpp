/*
 * Draws into a picture held as one vector of pixels, row after row from the top, and clips what it
 * draws to the picture's edges. Shapes, block digits and arrows are all built from Fill, while
 * words are rendered by the platform's text calls on a scratch patch and their lit pixels copied
 * over. Buttons lay down their face first and put the label or arrow on top, moved by the look's
 * shift. Text collects the words it had to cut in m_cut as drawing goes on, so WordsFit belongs
 * after the last piece.
 */
#include "tools/sampledata/SampleCanvas.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "platform/Text.h"
#include "tools/samplebase/SampleCodePage.h"

namespace {

// Rows of three bits, top row first, for the digits 0 to 9.
const uint8_t kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

// The face every window of the client writes with, in its usual 12-pixel size, or smaller for
// strips too low for it.
platform::text::Font SampleFont(int height = 12) {
    // One font is created for each height and kept for the rest of the run. Whatever CreateFont
    // gives is stored, so Text compares the result with kNoFont each time.
    static std::map<int, platform::text::Font> fonts;
    auto found = fonts.find(height);
    if (found == fonts.end()) found = fonts.emplace(height, platform::text::CreateFont(height, height / 2, 100, "돋움")).first;
    return found->second;
}

struct ButtonColours {
    uint32_t fill, light, dark, label;
    int shift;   // the label's offset, down and right
};

// Pressed swaps the bevel: its `light` is darker than its `dark`, so the button looks sunk, and
// its label moves by one pixel.
ButtonColours ColoursOf(SampleButtonLook look) {
    switch (look) {
        case SampleButtonLook::kHover: return {0x3C6EA8, 0x8CC0F0, 0x182C48, 0xFFF08C, 0};
        case SampleButtonLook::kPressed: return {0x1E3C64, 0x0C1828, 0x6C90C0, 0xE0E0E0, 1};
        case SampleButtonLook::kDisabled: return {0x505050, 0x6C6C6C, 0x303030, 0x9C9C9C, 0};
        case SampleButtonLook::kNormal: break;
    }
    return {0x2C5080, 0x7098C8, 0x101C30, 0xFFFFFF, 0};
}

}  // namespace

// Negative sizes become 0 and give an empty picture. m_pixels is sized from the clamped members,
// which works because the class declares them before it.
SampleCanvas::SampleCanvas(int width, int height, uint32_t background)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)), m_pixels(size_t(m_width) * m_height, background) {}

// Outside the picture this gives 0, the same value as a black pixel, so a caller can't tell the
// two apart.
uint32_t SampleCanvas::At(int x, int y) const {
    return x >= 0 && y >= 0 && x < m_width && y < m_height ? m_pixels[size_t(y) * m_width + x] : 0;
}

void SampleCanvas::Put(int x, int y, uint32_t colour) {
    if (x >= 0 && y >= 0 && x < m_width && y < m_height) m_pixels[size_t(y) * m_width + x] = colour;
}

// The loop bounds are clamped rather than each pixel tested; a rectangle that is empty, reversed
// or wholly outside draws nothing.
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

void SampleCanvas::Number(int left, int top, int right, int bottom, unsigned value, uint32_t colour, int scale) {
    const std::string digits = std::to_string(value);
    // A digit takes 3 cells and a gap of 1, and the last gap is dropped: 42 at scale 2 is 2 * 8 -
    // 2 = 14 pixels wide and 10 high. The rectangle only centres the number; one too wide for it
    // runs over its sides.
    const int w = int(digits.size()) * 4 * scale - scale, h = 5 * scale;
    int x0 = left + (right - left - w) / 2;
    const int y0 = top + (bottom - top - h) / 2;
    for (char c : digits) {
        const uint8_t* rows = kDigits[c - '0'];
        // The highest of the three bits is the left column, so a row of 5 lights the left and
        // right cells and leaves the middle.
        for (int r = 0; r < 5; ++r)
            for (int b = 0; b < 3; ++b)
                if (rows[r] & (4 >> b)) Fill(x0 + b * scale, y0 + r * scale, x0 + (b + 1) * scale, y0 + (r + 1) * scale, colour);
        x0 += 4 * scale;
    }
}

int SampleCanvas::TextWidth(const std::string& utf8, int faceHeight) {
    const std::string bytes = InSampleCodePage(utf8);
    return platform::text::GetTextExtent(SampleFont(faceHeight), bytes.data(), bytes.size()).cx;
}

bool SampleCanvas::Text(int left, int top, int right, int bottom, const std::string& utf8, uint32_t colour,
                        SampleAlign align, int faceHeight) {
    // The rectangle is cut to the picture before anything is measured, so words are aligned within
    // its visible part, and the copy below can index m_pixels without a test.
    left = std::max(left, 0), top = std::max(top, 0);
    right = std::min(right, m_width), bottom = std::min(bottom, m_height);
    const platform::text::Font font = SampleFont(faceHeight);
    // A missing face returns false but records nothing in m_cut, which keeps WordsFit true for a
    // picture drawn without one.
    if (font == platform::text::kNoFont) return false;
    if (right <= left || bottom <= top) {
        m_cut.push_back(utf8);
        return false;
    }
    const std::string bytes = InSampleCodePage(utf8);
    const platform::text::Size size = platform::text::GetTextExtent(font, bytes.data(), bytes.size());
    const int width = right - left, height = bottom - top;
    int x = 0;
    if (align == SampleAlign::kCentre) x = (width - size.cx) / 2;
    if (align == SampleAlign::kRight) x = width - size.cx;
    // The line's cell may be taller than a strip whose glyphs still fit: the patch has room above and
    // below, and the words fit when no lit pixel lands there.
    const int room = size.cy, patchHeight = height + 2 * room;
    // With a strip 10 high and a cell of 16, room is 16 and y is 16 - 3 = 13. The cell covers
    // patch rows 13 to 28 and the strip rows 16 to 25, so lit pixels in the three rows on either
    // side mean a cut.
    const int y = room + (height - size.cy) / 2;

    // The words go onto a cleared 16-bit patch; every lit pixel inside the rectangle takes the colour.
    std::vector<uint16_t> patch(size_t(width) * patchHeight, 0);
    platform::text::DeviceContext dc;
    dc.target = {patch.data(), width * 2, width, patchHeight, platform::text::kRgb565};
    dc.font = font;
    dc.textColour = 0xFFFFFF;
    dc.backgroundMode = platform::text::kTransparent;
    platform::text::TextOut(dc, x, y, bytes.data(), bytes.size());
    // The patch has spare room only above and below, so words too wide are found by their measured
    // width. Whatever part does land inside the rectangle is still drawn.
    bool cut = size.cx > width;
    for (int py = 0; py < patchHeight; ++py)
        for (int px = 0; px < width; ++px) {
            if (!patch[size_t(py) * width + px]) continue;
            if (py < room || py >= room + height) cut = true;
            else m_pixels[size_t(top + py - room) * m_width + left + px] = colour;
        }
    if (cut) m_cut.push_back(utf8);
    return !cut;
}

void SampleCanvas::Digit(int left, int top, int right, int bottom, unsigned digit, uint32_t colour) {
    const std::string word = std::to_string(digit % 10);
    // A width of 0 means that no face was found, and the block font takes over. Its digit at scale
    // 2 is 6 x 10 pixels, hence the 12 by 7 needed for that scale; anything smaller gets 3 x 5.
    if (bottom - top >= 12 && TextWidth(word) > 0 && TextWidth(word) <= right - left) {
        Text(left, top, right, bottom, word, colour);
        return;
    }
    Number(left, top, right, bottom, digit % 10, colour, bottom - top >= 12 && right - left >= 7 ? 2 : 1);
}

// The list isn't cleared, so a second call names the same words again.
bool SampleCanvas::WordsFit(const std::string& what) const {
    for (const std::string& words : m_cut)
        std::fprintf(stderr, "sample art: %s: \"%s\" does not fit its piece\n", what.c_str(), words.c_str());
    return m_cut.empty();
}

bool SampleCanvas::Lines(int left, int top, int right, int bottom, const std::vector<std::string>& lines,
                         uint32_t colour, SampleAlign align) {
    if (lines.empty()) return true;
    const int n = int(lines.size()), height = bottom - top;
    bool fit = true;
    // Each edge is computed from the full height, so the rounding never adds up: 25 pixels for 3
    // lines split at 0, 8, 16 and 25. The &= keeps drawing after a line that doesn't fit.
    for (int i = 0; i < n; ++i)
        fit &= Text(left, top + height * i / n, right, top + height * (i + 1) / n, lines[size_t(i)], colour, align);
    return fit;
}

void SampleCanvas::Arrow(int left, int top, int right, int bottom, SampleArrow direction, uint32_t colour) {
    const bool across = direction == SampleArrow::kLeft || direction == SampleArrow::kRight;
    // The triangle widens by a pixel on each side a step from its tip; two thirds of the room it has.
    const int w = right - left, h = bottom - top;
    // A room of 12 x 12 gives min(12, 7) * 2 / 3 = 4 steps, the widest 2 * 3 + 1 = 7 pixels. The
    // lower limit of 1 leaves at least a dot in a tiny room.
    const int depth = std::max(1, (across ? std::min(w, h / 2 + 1) : std::min(h, w / 2 + 1)) * 2 / 3);
    const int cx = left + w / 2, cy = top + h / 2;
    const bool tipFirst = direction == SampleArrow::kLeft || direction == SampleArrow::kUp;
    for (int d = 0; d < depth; ++d) {
        // Left and up have their tip at the smallest coordinate, so steps count forward from it;
        // right and down count back from the far end.
        const int at = (across ? cx : cy) - depth / 2 + (tipFirst ? d : depth - 1 - d);
        if (across) Fill(at, cy - d, at + 1, cy + d + 1, colour);
        else Fill(cx - d, at, cx + d + 1, at + 1, colour);
    }
}

SampleCanvas::Face SampleCanvas::ButtonFace(int left, int top, int right, int bottom, SampleButtonLook look) {
    const ButtonColours c = ColoursOf(look);
    Fill(left, top, right, bottom, c.fill);
    Fill(left, top, right, top + 1, c.light);          // the bevel: lit from the top left
    Fill(left, top, left + 1, bottom, c.light);
    // The dark edges come after the light ones and so own the top right and bottom left corners.
    Fill(left, bottom - 1, right, bottom, c.dark);
    Fill(right - 1, top, right, bottom, c.dark);
    return {c.label, c.shift};
}

bool SampleCanvas::Button(int left, int top, int right, int bottom, const std::string& label, SampleButtonLook look) {
    const Face f = ButtonFace(left, top, right, bottom, look);
    // The label stays a pixel inside the bevel. Pressed moves the whole rectangle instead of
    // shrinking it, so the room for the words is the same in every look.
    return Text(left + 1 + f.shift, top + 1 + f.shift, right - 1 + f.shift, bottom - 1 + f.shift, label, f.label);
}

void SampleCanvas::ArrowButton(int left, int top, int right, int bottom, SampleArrow direction, SampleButtonLook look) {
    const Face f = ButtonFace(left, top, right, bottom, look);
    Arrow(left + 1 + f.shift, top + 1 + f.shift, right - 1 + f.shift, bottom - 1 + f.shift, direction, f.label);
}

bool SampleCanvas::ButtonLines(int left, int top, int right, int bottom, const std::vector<std::string>& lines,
                               SampleButtonLook look) {
    if (lines.size() <= 1) return Button(left, top, right, bottom, lines.empty() ? "" : lines[0], look);
    const Face f = ButtonFace(left, top, right, bottom, look);
    // Bands of the face's height a pixel apart, the block of them centred down the piece; the 12-pixel
    // face where its block leaves a pixel clear of the bevel above and below, else its 10-pixel size
    // (lines of the larger face would touch each other and the bevel).
    const int n = int(lines.size()), height = bottom - top;
    // Two lines need 13 * 2 - 1 + 4 = 29 pixels for the 12-pixel face. At 28 they take the
    // 10-pixel face, in bands of 11 and a block of 21, starting 3 pixels down.
    const int face = 13 * n - 1 + 4 <= height ? 12 : 10, band = face + 1, block = band * n - 1;
    const int y0 = top + (height - block) / 2 + f.shift;
    bool fits = block <= height - 2;
    for (int i = 0; i < n; ++i)
        fits &= Text(left + 1 + f.shift, y0 + i * band, right - 1 + f.shift, y0 + i * band + face, lines[size_t(i)], f.label,
                     SampleAlign::kCentre, face);
    return fits;
}
