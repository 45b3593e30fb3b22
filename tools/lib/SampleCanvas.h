#pragma once
// A picture of 0x00RRGGBB pixels for the sample art: filled and framed rectangles, numbers in a
// small block font, words in the client's own face and buttons in their looks, so that a piece of
// art reads as what it is. 0 is black, the colour key.
#include <cstdint>
#include <string>
#include <vector>

// The looks a button piece is drawn in, told apart at a glance: colour, bevel and the label's offset.
enum class SampleButtonLook { kNormal, kHover, kPressed, kDisabled };

// Where a word sits in its rectangle, across; it is always centred down.
enum class SampleAlign { kLeft, kCentre, kRight };

class SampleCanvas {
public:
    SampleCanvas(int width, int height, uint32_t background = 0);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const std::vector<uint32_t>& Pixels() const { return m_pixels; }
    uint32_t At(int x, int y) const;

    void Put(int x, int y, uint32_t colour);   // outside the picture: nothing
    // Right and bottom exclusive, as the game's rectangles.
    void Fill(int left, int top, int right, int bottom, uint32_t colour);
    void Frame(int left, int top, int right, int bottom, uint32_t colour);
    // A panel: filled, with a one-pixel border.
    void Panel(int left, int top, int right, int bottom, uint32_t fill, uint32_t border);
    // The decimal number centred in the rectangle, each digit 3 x 5 cells of scale pixels.
    void Number(int left, int top, int right, int bottom, unsigned value, uint32_t colour, int scale = 2);
    // Words (UTF-8, converted to the sample's code page) in the client's 12-pixel face, in one line
    // inside the rectangle; nothing is drawn outside it. False when the words do not fit, so a
    // writer shortens the word rather than moving the piece. colour must not be black (the key).
    bool Text(int left, int top, int right, int bottom, const std::string& utf8, uint32_t colour,
              SampleAlign align = SampleAlign::kCentre);
    // A button piece in one look with its label centred (pressed: one pixel down and right).
    bool Button(int left, int top, int right, int bottom, const std::string& label, SampleButtonLook look);
    // A button too narrow for its word on one line: the lines stacked and centred, each in its own band.
    bool ButtonLines(int left, int top, int right, int bottom, const std::vector<std::string>& lines,
                     SampleButtonLook look);
    // A digit piece: the digit in the client's face where it fits, else in the block font.
    void Digit(int left, int top, int right, int bottom, unsigned digit, uint32_t colour);

    // Width in pixels of the words in the client's face (0 where no face is found).
    static int TextWidth(const std::string& utf8);

private:
    int m_width, m_height;
    std::vector<uint32_t> m_pixels;
};
