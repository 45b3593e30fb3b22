#pragma once
// The fonts behind text's handles: faces found through fontconfig and opened with FreeType, each
// font's scale and metrics, and its glyphs rendered once in one bit and kept as runs of ink. Layout
// and drawing (Text.cpp) ask a font for its metrics and its glyphs, nothing more.
#include <cstdint>
#include <vector>

#include "platform/Text.h"

namespace platform::text {

// A horizontal run of ink in a glyph, relative to the glyph's top-left corner.
struct Run {
    int16_t y, x, length;
};

// One rendered glyph: its advance and its ink as runs, placed relative to the pen on the baseline.
// Runs make drawing one fill per stroke row rather than a test per pixel.
struct Glyph {
    int advance = 0;              // the face's own; a font with a cell width does not use it
    int left = 0, top = 0;        // top: rows above the baseline
    std::vector<Run> runs;
};

// What layout needs of a font.
struct FontMetrics {
    int ascent = 0;         // baseline offset from the cell's top
    int cellHeight = 0;
    int averageWidth = 0;   // for tab stops
    int cellWidth = 0;      // pixels a code-page byte takes; 0: the glyphs' own advances
};

// What one distinct set of CreateFont arguments resolves to; shared by every handle made with them.
struct FontFace;

FontFace* FindFont(Font font);   // null for kNoFont, a deleted handle and every handle after Shutdown
const FontMetrics& MetricsOf(const FontFace& font);
// The glyph of a character, rendered on first use: from a fallback face when the font's own lacks
// it, and '?' when no face has it.
const Glyph& GlyphFor(FontFace& font, uint32_t codePoint);

}  // namespace platform::text
