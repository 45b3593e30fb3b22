#pragma once
// A picture of 0x00RRGGBB pixels for the sample art: filled and framed rectangles and numbers in a
// small block font, so that a piece of art shows which piece it is. 0 is black, the colour key.
#include <cstdint>
#include <vector>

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

private:
    int m_width, m_height;
    std::vector<uint32_t> m_pixels;
};
