#include "platform/Text.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/CodePage.h"

namespace text {
namespace {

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

struct FaceRecord {
    FT_Face face = nullptr;
    std::string path;
};

// What one distinct set of CreateFont arguments resolves to; shared by every handle made with them.
struct FontFace {
    FaceRecord* primary = nullptr;
    int height = 0, width = 0;           // as asked
    FT_F26Dot6 xSize = 0, ySize = 0;     // the primary face's scale
    int ascent = 0;                      // baseline offset from the cell's top
    int cellHeight = 0;
    int averageWidth = 0;                // for tab stops
    int cellWidth = 0;                   // pixels a code-page byte takes; 0: the glyphs' own advances
    std::array<Glyph, 128> ascii;
    std::array<bool, 128> asciiReady{};
    std::unordered_map<uint32_t, Glyph> others;
};

constexpr uint32_t kNotLooked = 0xFFFFFFFFu;

struct State {
    FT_Library library = nullptr;
    bool fontconfigReady = false;
    std::map<std::string, std::unique_ptr<FaceRecord>> facesByPath;
    std::map<uint32_t, FaceRecord*> fallbackByCodePoint;      // per missing character
    std::map<std::tuple<int, int, int, std::string>, std::unique_ptr<FontFace>> fonts;
    std::vector<FontFace*> handles;                           // handle - 1 indexes; null when deleted
    std::vector<uint32_t> cp949, gbk;                         // double-byte pair -> code point, lazily
    bool releaseAtExit = false;
    void Release();
};
// Never destroyed: static objects of the game still delete their fonts while the process ends, so
// the libraries are let go by an exit handler and the handles then simply find nothing.
State& S() {
    static State* state = new State;
    return *state;
}

bool EnsureLibraries() {
    State& st = S();
    if (!st.releaseAtExit) {
        st.releaseAtExit = true;
        std::atexit([] { S().Release(); });
    }
    if (!st.library && FT_Init_FreeType(&st.library) != 0) {
        st.library = nullptr;
        return false;
    }
    if (!st.fontconfigReady) st.fontconfigReady = FcInit() == FcTrue;
    return st.fontconfigReady;
}

FaceRecord* OpenFace(const std::string& path, int index) {
    State& st = S();
    std::string key = path + '#' + std::to_string(index);
    auto found = st.facesByPath.find(key);
    if (found != st.facesByPath.end()) return found->second.get();
    FT_Face face = nullptr;
    if (FT_New_Face(st.library, path.c_str(), index, &face) != 0) return nullptr;
    if (!FT_IS_SCALABLE(face) || FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
        FT_Done_Face(face);
        return nullptr;
    }
    auto record = std::make_unique<FaceRecord>();
    record->face = face;
    record->path = path;
    FaceRecord* out = record.get();
    st.facesByPath[key] = std::move(record);
    return out;
}

// Runs one fontconfig match; with a language the match must really cover it, with a family the
// match must really be that family (fontconfig always answers something, usually DejaVu Sans).
FaceRecord* Match(const char* family, const char* lang, int weight, uint32_t codePoint) {
    FcPattern* pattern = FcPatternCreate();
    if (family) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    if (lang) FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(lang));
    FcCharSet* chars = nullptr;
    if (codePoint) {
        chars = FcCharSetCreate();
        FcCharSetAddChar(chars, codePoint);
        FcPatternAddCharSet(pattern, FC_CHARSET, chars);
    }
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight > 0 ? weight : 400));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FaceRecord* out = nullptr;
    if (match) {
        bool fits = true;
        FcChar8* got = nullptr;
        if (family && FcPatternGetString(match, FC_FAMILY, 0, &got) == FcResultMatch)
            fits = std::strcmp(reinterpret_cast<const char*>(got), family) == 0;
        FcLangSet* langs = nullptr;
        if (fits && lang)
            fits = FcPatternGetLangSet(match, FC_LANG, 0, &langs) == FcResultMatch &&
                   FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>(lang)) != FcLangDifferentLang;
        FcCharSet* has = nullptr;
        if (fits && codePoint)
            fits = FcPatternGetCharSet(match, FC_CHARSET, 0, &has) == FcResultMatch &&
                   FcCharSetHasChar(has, codePoint);
        FcChar8* file = nullptr;
        int index = 0;
        if (fits && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            out = OpenFace(reinterpret_cast<const char*>(file), index);
        }
        FcPatternDestroy(match);
    }
    if (chars) FcCharSetDestroy(chars);
    FcPatternDestroy(pattern);
    return out;
}

// "돋움" is the game's Korean face; fontconfig knows no alias for it and would answer a face without
// Hangul. The game lays text out at 6 pixels a byte, so the fixed-width NanumGothicCoding (half-width
// Latin, full-width Hangul) comes first, then NanumGothic, then any face that covers Korean.
FaceRecord* ResolveFace(const std::string& face, int weight) {
    if (face == "돋움") {
        if (FaceRecord* r = Match("NanumGothicCoding", nullptr, weight, 0)) return r;
        if (FaceRecord* r = Match("NanumGothic", nullptr, weight, 0)) return r;
        if (FaceRecord* r = Match(nullptr, "ko", weight, 0)) return r;
    }
    if (FaceRecord* r = Match(face.c_str(), nullptr, weight, 0)) return r;
    return Match(nullptr, nullptr, weight, 0);
}

// How one face is scaled for one font. GDI's cell height is the face's Windows ascent plus descent;
// the width is taken so that a full-width character (Hangul, Hanzi) is two average characters
// wide, which the game's layout of 6 pixels a byte relies on. A fallback face is scaled to the same
// full width and to the primary face's proportions, so its characters are as tall as the primary's.
struct FaceSize {
    FT_F26Dot6 x = 0, y = 0;   // char size in 26.6 points at 72 dpi, i.e. pixels per em
    int ascent = 0, cellHeight = 0, averageWidth = 0;
};

FaceSize SizeFor(FT_Face face, int height, int width) {
    double units = face->units_per_EM;
    double ascender = face->ascender, descender = -face->descender;
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        ascender = os2->usWinAscent;
        descender = os2->usWinDescent;
    }
    if (ascender + descender <= 0) ascender = units, descender = 0;
    double yPpem = height > 0 ? height * units / (ascender + descender) : height < 0 ? -height : 12.0;
    double xPpem = yPpem;
    if (width > 0) {
        double fullWidth = units;
        FT_UInt probe = FT_Get_Char_Index(face, 0xAC00);
        if (!probe) probe = FT_Get_Char_Index(face, 0x4E00);
        if (probe && FT_Load_Glyph(face, probe, FT_LOAD_NO_SCALE) == 0 && face->glyph->advance.x > 0)
            fullWidth = face->glyph->advance.x;
        xPpem = 2.0 * width * units / fullWidth;
    }
    FaceSize size;
    size.x = FT_F26Dot6(std::lround(xPpem * 64));
    size.y = FT_F26Dot6(std::lround(yPpem * 64));
    size.cellHeight = height > 0 ? height : int(std::lround((ascender + descender) * yPpem / units));
    size.ascent = std::min(size.cellHeight, int(std::lround(ascender * yPpem / units)));
    size.averageWidth = width > 0 ? width : std::max(1, int(std::lround(xPpem / 2)));
    return size;
}

bool RenderGlyph(const FontFace& font, FT_Face face, FT_UInt index, Glyph& out) {
    if (face == font.primary->face) {
        FT_Set_Char_Size(face, font.xSize, font.ySize, 72, 72);
    } else {
        FaceSize size = SizeFor(face, font.height, font.width);
        if (font.width > 0 && font.xSize > 0) size.y = FT_F26Dot6(std::lround(double(size.x) * font.ySize / font.xSize));
        FT_Set_Char_Size(face, size.x, size.y, 72, 72);
    }
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0) return false;
    FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    out.advance = int((slot->advance.x + 32) >> 6);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.runs.clear();
    int width = int(bm.width), height = int(bm.rows);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = bm.buffer + ptrdiff_t(y) * bm.pitch;
        auto ink = [&](int x) {
            return bm.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x >> 3] >> (7 - (x & 7))) & 1) != 0
                                                       : bm.pixel_mode == FT_PIXEL_MODE_GRAY && row[x] >= 128;
        };
        for (int x = 0; x < width;) {
            if (!ink(x)) {
                ++x;
                continue;
            }
            int start = x;
            while (x < width && ink(x)) ++x;
            out.runs.push_back({int16_t(y), int16_t(start), int16_t(x - start)});
        }
    }
    return true;
}

// A face that has the character when the font's own face lacks it (Hanzi under a Korean face).
// WenQuanYi Zen Hei Sharp comes first: its Hanzi are full width and it carries drawn bitmaps for 12
// to 16 pixels, where the outlines rendered in one bit lose strokes; then the fixed-width Mono face,
// then whatever has the character.
FaceRecord* FallbackFor(uint32_t codePoint) {
    State& st = S();
    auto found = st.fallbackByCodePoint.find(codePoint);
    if (found != st.fallbackByCodePoint.end()) return found->second;
    FaceRecord* face = Match("WenQuanYi Zen Hei Sharp", nullptr, 400, codePoint);
    if (!face) face = Match("WenQuanYi Zen Hei Mono", nullptr, 400, codePoint);
    if (!face) face = Match(nullptr, nullptr, 400, codePoint);
    st.fallbackByCodePoint[codePoint] = face;
    return face;
}

const Glyph& GlyphFor(FontFace& font, uint32_t codePoint) {
    if (codePoint < 128 && font.asciiReady[codePoint]) return font.ascii[codePoint];
    if (codePoint >= 128) {
        auto found = font.others.find(codePoint);
        if (found != font.others.end()) return found->second;
    }
    Glyph glyph;
    FT_Face face = font.primary->face;
    FT_UInt index = FT_Get_Char_Index(face, codePoint);
    if (!index) {
        if (FaceRecord* other = FallbackFor(codePoint)) {
            face = other->face;
            index = FT_Get_Char_Index(face, codePoint);
        }
    }
    bool ok = index && RenderGlyph(font, face, index, glyph);
    if (!ok && codePoint != '?') glyph = GlyphFor(font, '?');   // nothing in any face: shown as '?'
    if (codePoint < 128) {
        font.ascii[codePoint] = std::move(glyph);
        font.asciiReady[codePoint] = true;
        return font.ascii[codePoint];
    }
    return font.others[codePoint] = std::move(glyph);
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
    std::vector<uint32_t>& table = cp == codepage::kCp949 ? S().cp949 : S().gbk;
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

FontFace* Lookup(Font font) {
    const auto& handles = S().handles;
    return font >= 1 && font <= handles.size() ? handles[font - 1] : nullptr;
}

// Advance of a character at pen position x from the line's start (tabs go to the next stop). With a
// cell width every character takes one cell a byte, whatever its face's advance, so the game's
// positions of 6 pixels a byte hold for any face.
int AdvanceAt(FontFace& font, const Char& c, int x, bool expandTabs) {
    if (c.codePoint == '\t' && expandTabs) {
        int stop = 8 * font.averageWidth;
        return stop - x % stop;
    }
    if (!c.glyph) return 0;
    return font.cellWidth > 0 ? font.cellWidth * (c.wide ? 2 : 1) : c.glyph->advance;
}

int LineWidth(FontFace& font, const std::vector<Char>& chars, size_t begin, size_t end, bool expandTabs) {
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
void DrawLine(const DeviceContext& dc, FontFace& font, Clip clip, const std::vector<Char>& chars, size_t begin,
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
void Layout(FontFace& font, const std::vector<Char>& chars, uint32_t flags, int maxWidth, std::vector<Line>& lines) {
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

Font CreateFont(int height, int width, int weight, const std::string& face) {
    if (!EnsureLibraries()) return kNoFont;
    State& st = S();
    height = std::clamp(height, -512, 512);
    width = std::clamp(width, 0, 512);
    weight = std::clamp(weight, 0, 1000);
    auto key = std::make_tuple(height, width, weight, face);
    auto found = st.fonts.find(key);
    FontFace* font = found != st.fonts.end() ? found->second.get() : nullptr;
    if (!font) {
        FaceRecord* record = ResolveFace(face, weight);
        if (!record) return kNoFont;
        auto made = std::make_unique<FontFace>();
        made->primary = record;
        made->height = height;
        made->width = width;
        FaceSize size = SizeFor(record->face, height, width);
        made->xSize = size.x;
        made->ySize = size.y;
        made->ascent = size.ascent;
        made->cellHeight = size.cellHeight;
        made->averageWidth = size.averageWidth;
        made->cellWidth = width;
        font = made.get();
        st.fonts[key] = std::move(made);
    }
    st.handles.push_back(font);
    return Font(st.handles.size());
}

void DeleteFont(Font font) {
    if (Lookup(font)) S().handles[font - 1] = nullptr;
}

std::string FontFilePath(Font font) {
    FontFace* f = Lookup(font);
    return f ? f->primary->path : std::string();
}

int FontCellHeight(Font font) {
    FontFace* f = Lookup(font);
    return f ? f->cellHeight : 0;
}

bool TextOut(const DeviceContext& dc, int x, int y, const char* bytes, size_t length) {
    FontFace* font = Lookup(dc.font);
    if (!font || (!bytes && length)) return false;
    static std::vector<Char> chars;
    Decode(*font, bytes, length, chars);
    int width = LineWidth(*font, chars, 0, chars.size(), false);
    Clip all{INT32_MIN / 2, INT32_MIN / 2, INT32_MAX / 2, INT32_MAX / 2};
    DrawLine(dc, *font, all, chars, 0, chars.size(), x, y, width, false);
    return true;
}

int DrawText(const DeviceContext& dc, const char* bytes, int length, Rect* rect, uint32_t flags) {
    FontFace* font = Lookup(dc.font);
    if (!font || !rect || !bytes) return 0;
    size_t n = length < 0 ? std::strlen(bytes) : size_t(length);
    static std::vector<Char> chars;
    static std::vector<Line> lines;
    Decode(*font, bytes, n, chars);
    Layout(*font, chars, flags, rect->right - rect->left, lines);
    int height = int(lines.size()) * font->cellHeight;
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
        if ((flags & DT_EDITCONTROL) && y + font->cellHeight > rect->bottom) break;
        int x = rect->left;
        if (flags & DT_CENTER) x = rect->left + (rect->right - rect->left - l.width) / 2;
        else if (flags & DT_RIGHT) x = rect->right - l.width;
        DrawLine(dc, *font, clip, chars, l.begin, l.end, x, y, l.width, flags & DT_EXPANDTABS);
        y += font->cellHeight;
    }
    return height;
}

Size GetTextExtent(Font font, const char* bytes, size_t length) {
    FontFace* f = Lookup(font);
    if (!f || (!bytes && length)) return {};
    static std::vector<Char> chars;
    Decode(*f, bytes, length, chars);
    return {LineWidth(*f, chars, 0, chars.size(), false), f->cellHeight};
}

void Shutdown() { S().Release(); }

void State::Release() {
    std::fill(handles.begin(), handles.end(), nullptr);   // numbers are not given out again
    fonts.clear();
    fallbackByCodePoint.clear();
    for (auto& [path, record] : facesByPath) FT_Done_Face(record->face);
    facesByPath.clear();
    if (library) FT_Done_FreeType(library);
    library = nullptr;
    if (fontconfigReady) FcFini();
    fontconfigReady = false;
}

}  // namespace text
