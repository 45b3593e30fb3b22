#include "platform/FontCache.h"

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
#include <string>
#include <tuple>
#include <unordered_map>

namespace platform::text {
namespace {

struct FaceRecord {
    FT_Face face = nullptr;
    std::string path;
};

}  // namespace

struct FontFace {
    FontMetrics metrics;
    FaceRecord* primary = nullptr;
    int height = 0, width = 0;           // as asked
    FT_F26Dot6 xSize = 0, ySize = 0;     // the primary face's scale
    std::array<Glyph, 128> ascii;
    std::array<bool, 128> asciiReady{};
    std::unordered_map<uint32_t, Glyph> others;
};

namespace {

struct State {
    FT_Library library = nullptr;
    bool fontconfigReady = false;
    std::map<std::string, std::unique_ptr<FaceRecord>> facesByPath;
    std::map<uint32_t, FaceRecord*> fallbackByCodePoint;      // per missing character
    std::map<std::tuple<int, int, int, std::string>, std::unique_ptr<FontFace>> fonts;
    std::vector<FontFace*> handles;                           // handle - 1 indexes; null when deleted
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

}  // namespace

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

FontFace* FindFont(Font font) {
    const auto& handles = S().handles;
    return font >= 1 && font <= handles.size() ? handles[font - 1] : nullptr;
}

const FontMetrics& MetricsOf(const FontFace& font) { return font.metrics; }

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
        made->metrics.ascent = size.ascent;
        made->metrics.cellHeight = size.cellHeight;
        made->metrics.averageWidth = size.averageWidth;
        made->metrics.cellWidth = width;
        font = made.get();
        st.fonts[key] = std::move(made);
    }
    st.handles.push_back(font);
    return Font(st.handles.size());
}

void DeleteFont(Font font) {
    if (FindFont(font)) S().handles[font - 1] = nullptr;
}

std::string FontFilePath(Font font) {
    FontFace* f = FindFont(font);
    return f ? f->primary->path : std::string();
}

int FontCellHeight(Font font) {
    FontFace* f = FindFont(font);
    return f ? f->metrics.cellHeight : 0;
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

}  // namespace platform::text
