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

// The way an arrow points.
enum class SampleArrow { kLeft, kRight, kUp, kDown };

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
    // inside the rectangle; nothing is drawn outside it. False when the words do not fit (a glyph
    // would be cut), so a writer shortens the word rather than moving the piece. colour must not be
    // black (the key). A strip too low for the 12-pixel face takes the same face in a smaller size.
    bool Text(int left, int top, int right, int bottom, const std::string& utf8, uint32_t colour,
              SampleAlign align = SampleAlign::kCentre, int faceHeight = 12);
    // Lines of words one under another, the rectangle's height shared evenly among them.
    bool Lines(int left, int top, int right, int bottom, const std::vector<std::string>& lines, uint32_t colour,
               SampleAlign align = SampleAlign::kCentre);
    // A filled triangle centred in the rectangle, its tip the way it points.
    void Arrow(int left, int top, int right, int bottom, SampleArrow direction, uint32_t colour);
    // A button piece in one look with its label centred (pressed: one pixel down and right).
    bool Button(int left, int top, int right, int bottom, const std::string& label, SampleButtonLook look);
    // A button too narrow for its word on one line: the lines stacked and centred, each in its own band.
    bool ButtonLines(int left, int top, int right, int bottom, const std::vector<std::string>& lines,
                     SampleButtonLook look);
    // A digit piece: the digit in the client's face where it fits, else in the block font.
    void Digit(int left, int top, int right, int bottom, unsigned digit, uint32_t colour);
    // The same piece with an arrow for its label.
    void ArrowButton(int left, int top, int right, int bottom, SampleArrow direction, SampleButtonLook look);

    // True when every word written so far fitted its rectangle; otherwise the cut words are named on
    // standard error under `what` (a picture drawn without any face has no words to cut).
    bool WordsFit(const std::string& what) const;

    // Width in pixels of the words in the client's face at the given size (0 where no face is found).
    static int TextWidth(const std::string& utf8, int faceHeight = 12);

private:
    struct Face {
        uint32_t label;
        int shift;
    };
    Face ButtonFace(int left, int top, int right, int bottom, SampleButtonLook look);   // the look without its label

    int m_width, m_height;
    std::vector<uint32_t> m_pixels;
    std::vector<std::string> m_cut;   // words that did not fit
};
