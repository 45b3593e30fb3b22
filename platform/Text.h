#pragma once
// Fonts and text on 16-bit pixels, in the manner of GDI: fonts by face, height, width and weight
// (faces found through fontconfig, glyphs through FreeType), text given as bytes in the game's code
// page, TextOut, DrawText and text extents. Glyphs are monochrome: an anti-aliased edge would leave
// near-black pixels around every letter on a colour-keyed surface.
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::text {

enum PixelFormat { kRgb565, kRgb555 };

// Where text is drawn: 16-bit pixels with a pitch in bytes (a locked surface or any buffer).
struct Target {
    uint16_t* pixels = nullptr;
    int pitchBytes = 0;
    int width = 0;
    int height = 0;
    PixelFormat format = kRgb565;
};

struct Rect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;   // right and bottom exclusive
};

struct Size {
    int32_t cx = 0, cy = 0;
};

using Colour = uint32_t;    // 0x00BBGGRR, as the game stores its colours
using Font = uint32_t;      // a font handle; kNoFont is none
constexpr Font kNoFont = 0;

enum BackgroundMode { kTransparent = 1, kOpaque = 2 };

// The drawing state a device context holds: target, selected font, colours, background mode.
struct DeviceContext {
    Target target;
    Font font = kNoFont;
    Colour textColour = 0;
    BackgroundMode backgroundMode = kOpaque;
    Colour backgroundColour = 0xFFFFFF;
};

// DrawText flags, with the values the game passes.
constexpr uint32_t DT_LEFT = 0x0000;
constexpr uint32_t DT_CENTER = 0x0001;
constexpr uint32_t DT_RIGHT = 0x0002;
constexpr uint32_t DT_WORDBREAK = 0x0010;
constexpr uint32_t DT_SINGLELINE = 0x0020;
constexpr uint32_t DT_EXPANDTABS = 0x0040;
constexpr uint32_t DT_NOCLIP = 0x0100;
constexpr uint32_t DT_CALCRECT = 0x0400;
constexpr uint32_t DT_NOPREFIX = 0x0800;       // accepted; '&' is never a prefix here
constexpr uint32_t DT_EDITCONTROL = 0x2000;

// A font of the face (UTF-8), cell height and average character width in pixels and weight (0 or
// 100..900); a negative height is the character height. With a width every character takes that
// width per code-page byte (twice it for a double-byte character), whatever its face's advance; with
// width 0 the face's own advances. kNoFont when no face at all can be found. Handles with the same
// arguments share one glyph cache.
Font CreateFont(int height, int width, int weight, const std::string& face);
void DeleteFont(Font font);                  // a second delete, or kNoFont, is harmless
std::string FontFilePath(Font font);         // the file the face came from ("" for none)
int FontCellHeight(Font font);               // line height in pixels (0 for no font)

// One line of text with its cell's top-left corner at (x, y); control characters draw nothing.
// False when no font is selected.
bool TextOut(const DeviceContext& dc, int x, int y, const char* bytes, size_t length);
// Text in a rectangle with the flags above; a negative length reads up to the NUL. The result is the
// height of the text; with DT_CALCRECT nothing is drawn and the rectangle's right and bottom are set
// to the text's extent. Without DT_NOCLIP nothing is drawn outside the rectangle.
int DrawText(const DeviceContext& dc, const char* bytes, int length, Rect* rect, uint32_t flags);
// Width and height of one line of text in the font (control characters count nothing).
Size GetTextExtent(Font font, const char* bytes, size_t length);

// The pixel value of a colour on a target format.
uint16_t PixelOf(Colour colour, PixelFormat format);

// Frees every font, face and cached glyph (tests and the exit handler); every handle made so far
// then finds nothing.
void Shutdown();

}  // namespace platform::text
