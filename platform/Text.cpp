#include "platform/Text.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "platform/FontCache.h"

namespace platform::text {
namespace {

constexpr uint32_t kNotLooked = 0xFFFFFFFFu;

// Double-byte pair -> code point, filled lazily. Never destroyed, as the fonts' state: static objects
// of the game still draw while the process ends.
struct PairTables {
    std::vector<uint32_t> cp949, gbk;
};
PairTables& Pairs() {
    static PairTables* tables = new PairTables;
    return *tables;
}

uint32_t DecodeUtf8(const std::string& s) {
    if (s.empty()) return 0;
    uint8_t c = uint8_t(s[0]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || s.size() < n) return 0;
    uint32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    for (size_t i = 1; i < n; ++i) cp = (cp << 6) | (uint8_t(s[i]) & 0x3F);
    return cp;
}

// The code point of a double-byte character, from a table filled on first use; '?' for a pair the
// code page does not define.
uint32_t DoubleByte(codepage::CodePage cp, uint8_t lead, uint8_t trail) {
    std::vector<uint32_t>& table = cp == codepage::kCp949 ? Pairs().cp949 : Pairs().gbk;
    if (table.empty()) table.assign(65536, kNotLooked);
    uint32_t& slot = table[size_t(lead) << 8 | trail];
    if (slot == kNotLooked) {
        std::string utf8;
        const char pair[2] = {char(lead), char(trail)};
        slot = codepage::ToUtf8(std::string(pair, 2), cp, utf8) ? DecodeUtf8(utf8) : uint32_t('?');
        if (slot == 0) slot = '?';
    }
    return slot;
}

bool IsControl(uint32_t c) { return c < 0x20 || c == 0x7F; }

// One character of laid-out text, with its glyph looked up once (null for a control character).
struct Char {
    uint32_t codePoint;
    const Glyph* glyph;
    bool wide;             // a double-byte character: a line may break before and after it
};

void Decode(FontFace& font, const char* bytes, size_t length, std::vector<Char>& out) {
    out.clear();
    codepage::CodePage cp = codepage::GameCodePage();
    for (size_t i = 0; i < length;) {
        size_t n = codepage::CharLength(bytes + i, length - i, cp);
        uint8_t b = uint8_t(bytes[i]);
        uint32_t code = n == 2 ? DoubleByte(cp, b, uint8_t(bytes[i + 1])) : b < 0x80 ? b : uint32_t('?');
        out.push_back({code, IsControl(code) ? nullptr : &GlyphFor(font, code), n == 2});
        i += n;
    }
}

// Advance of a character at pen position x from the line's start (tabs go to the next stop). With a
// cell width every character takes one cell a byte, whatever its face's advance, so the game's
// positions of 6 pixels a byte hold for any face.
int AdvanceAt(const FontMetrics& font, const Char& c, int x, bool expandTabs) {
    if (c.codePoint == '\t' && expandTabs) {
        int stop = 8 * font.averageWidth;
        return stop - x % stop;
    }
    if (!c.glyph) return 0;
    return font.cellWidth > 0 ? font.cellWidth * (c.wide ? 2 : 1) : c.glyph->advance;
}

int LineWidth(const FontMetrics& font, const std::vector<Char>& chars, size_t begin, size_t end, bool expandTabs) {
    int x = 0;
    for (size_t i = begin; i < end; ++i) x += AdvanceAt(font, chars[i], x, expandTabs);
    return x;
}

struct Clip {
    int left, top, right, bottom;
};

void FillBox(const Target& t, Clip clip, int left, int top, int right, int bottom, uint16_t value) {
    left = std::max({left, clip.left, 0});
    top = std::max({top, clip.top, 0});
    right = std::min({right, clip.right, t.width});
    bottom = std::min({bottom, clip.bottom, t.height});
    for (int y = top; y < bottom; ++y) {
        uint16_t* row = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(t.pixels) + ptrdiff_t(y) * t.pitchBytes);
        std::fill(row + left, row + std::max(left, right), value);
    }
}

void DrawGlyph(const Target& t, Clip clip, const Glyph& g, int penX, int baseline, uint16_t value) {
    int x0 = penX + g.left, y0 = baseline - g.top;
    int left = std::max(clip.left, 0), right = std::min(clip.right, t.width);
    int top = std::max(clip.top, 0), bottom = std::min(clip.bottom, t.height);
    for (const Run& r : g.runs) {
        int y = y0 + r.y;
        if (y < top || y >= bottom) continue;
        int from = std::max(x0 + r.x, left), to = std::min(x0 + r.x + r.length, right);
        if (from >= to) continue;
        uint16_t* row = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(t.pixels) + ptrdiff_t(y) * t.pitchBytes);
        std::fill(row + from, row + to, value);
    }
}

// Draws chars[begin, end) with the cell's top-left at (x, y); the opaque background covers the
// cell of the drawn width.
void DrawLine(const DeviceContext& dc, const FontMetrics& font, Clip clip, const std::vector<Char>& chars, size_t begin,
              size_t end, int x, int y, int width, bool expandTabs) {
    const Target& t = dc.target;
    if (!t.pixels || t.width <= 0 || t.height <= 0 || t.pitchBytes < t.width * 2) return;
    if (dc.backgroundMode == kOpaque)
        FillBox(t, clip, x, y, x + width, y + font.cellHeight, PixelOf(dc.backgroundColour, t.format));
    uint16_t ink = PixelOf(dc.textColour, t.format);
    int pen = 0;
    for (size_t i = begin; i < end; ++i) {
        const Char& c = chars[i];
        int advance = AdvanceAt(font, c, pen, expandTabs);
        if (c.glyph) DrawGlyph(t, clip, *c.glyph, x + pen, y + font.ascent, ink);
        pen += advance;
    }
}

struct Line {
    size_t begin, end;
    int width;
};

bool IsSpace(const Char& c) { return c.codePoint == ' '; }

// Splits the text into lines: at line breaks unless single-line, and with word breaks where a line
// would pass maxWidth. A break may fall after a space or on either side of a double-byte character;
// a word with no break in it is cut between characters only for an edit control (GDI leaves it whole).
void Layout(const FontMetrics& font, const std::vector<Char>& chars, uint32_t flags, int maxWidth, std::vector<Line>& lines) {
    lines.clear();
    bool expandTabs = flags & DT_EXPANDTABS;
    bool single = flags & DT_SINGLELINE;
    bool wrap = (flags & DT_WORDBREAK) && !single;
    auto isBreak = [&](size_t k) {
        return !IsSpace(chars[k]) && (IsSpace(chars[k - 1]) || chars[k].wide || chars[k - 1].wide);
    };
    auto isNewline = [&](size_t k) { return !single && (chars[k].codePoint == '\n' || chars[k].codePoint == '\r'); };
    size_t n = chars.size();
    for (size_t i = 0; i < n;) {
        size_t paraEnd = i;
        while (paraEnd < n && !isNewline(paraEnd)) ++paraEnd;
        if (i == paraEnd) lines.push_back({i, i, 0});
        for (size_t start = i; start < paraEnd;) {
            size_t end = paraEnd;
            if (wrap) {
                int x = 0;
                size_t lastBreak = start;
                for (size_t k = start; k < paraEnd; ++k) {
                    if (k > start && isBreak(k)) lastBreak = k;
                    int w = AdvanceAt(font, chars[k], x, expandTabs);
                    if (k > start && !IsSpace(chars[k]) && x + w > maxWidth) {
                        if (lastBreak > start) {
                            end = lastBreak;
                        } else if (flags & DT_EDITCONTROL) {
                            end = k;
                        } else {   // an unbreakable word runs past the edge to its end
                            end = k + 1;
                            while (end < paraEnd && !isBreak(end)) ++end;
                        }
                        break;
                    }
                    x += w;
                }
            }
            size_t visibleEnd = end;   // spaces at a wrap are neither drawn nor measured
            if (end < paraEnd)
                while (visibleEnd > start && IsSpace(chars[visibleEnd - 1])) --visibleEnd;
            lines.push_back({start, visibleEnd, LineWidth(font, chars, start, visibleEnd, expandTabs)});
            start = end;
        }
        i = paraEnd;
        if (i < n) {   // one break: "\r\n", "\r" or "\n"
            if (chars[i].codePoint == '\r' && i + 1 < n && chars[i + 1].codePoint == '\n') ++i;
            ++i;
        }
    }
}

}  // namespace

uint16_t PixelOf(Colour colour, PixelFormat format) {
    uint32_t r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
    if (format == kRgb555) return uint16_t(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
    return uint16_t(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

bool TextOut(const DeviceContext& dc, int x, int y, const char* bytes, size_t length) {
    FontFace* face = FindFont(dc.font);
    if (!face || (!bytes && length)) return false;
    const FontMetrics& font = MetricsOf(*face);
    static std::vector<Char> chars;
    Decode(*face, bytes, length, chars);
    int width = LineWidth(font, chars, 0, chars.size(), false);
    Clip all{INT32_MIN / 2, INT32_MIN / 2, INT32_MAX / 2, INT32_MAX / 2};
    DrawLine(dc, font, all, chars, 0, chars.size(), x, y, width, false);
    return true;
}

int DrawText(const DeviceContext& dc, const char* bytes, int length, Rect* rect, uint32_t flags) {
    FontFace* face = FindFont(dc.font);
    if (!face || !rect || !bytes) return 0;
    const FontMetrics& font = MetricsOf(*face);
    size_t n = length < 0 ? std::strlen(bytes) : size_t(length);
    static std::vector<Char> chars;
    static std::vector<Line> lines;
    Decode(*face, bytes, n, chars);
    Layout(font, chars, flags, rect->right - rect->left, lines);
    int height = int(lines.size()) * font.cellHeight;
    if (flags & DT_CALCRECT) {
        int widest = 0;
        for (const Line& l : lines) widest = std::max(widest, l.width);
        rect->right = rect->left + widest;
        rect->bottom = rect->top + height;
        return height;
    }
    Clip clip = (flags & DT_NOCLIP) ? Clip{INT32_MIN / 2, INT32_MIN / 2, INT32_MAX / 2, INT32_MAX / 2}
                                    : Clip{rect->left, rect->top, rect->right, rect->bottom};
    int y = rect->top;
    for (const Line& l : lines) {
        // an edit control shows no partly visible last line
        if ((flags & DT_EDITCONTROL) && y + font.cellHeight > rect->bottom) break;
        int x = rect->left;
        if (flags & DT_CENTER) x = rect->left + (rect->right - rect->left - l.width) / 2;
        else if (flags & DT_RIGHT) x = rect->right - l.width;
        DrawLine(dc, font, clip, chars, l.begin, l.end, x, y, l.width, flags & DT_EXPANDTABS);
        y += font.cellHeight;
    }
    return height;
}

Size GetTextExtent(Font font, const char* bytes, size_t length) {
    FontFace* f = FindFont(font);
    if (!f || (!bytes && length)) return {};
    static std::vector<Char> chars;
    Decode(*f, bytes, length, chars);
    return {LineWidth(MetricsOf(*f), chars, 0, chars.size(), false), MetricsOf(*f).cellHeight};
}

}  // namespace platform::text
