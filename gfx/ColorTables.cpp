/*
 * Recolours grey pixels of 16-bit images through rows of a palette picture. BuildColorTables
 * prepares a table from pixel value to grey index, and the palette converted to the texture
 * format; RecolourImage looks each pixel up in the first and then in the second. Until the tables
 * are built, or for a row outside the palette, images are copied unchanged.
 */
#include "gfx/ColorTables.h"

#include <cstring>
#include <memory>

#include "gfx/PixelFormatCode.h"
#include "gfx/Textures.h"
#include "platform/Surface.h"

ColorTablesData* ColorTables = nullptr;

namespace {

constexpr int kPaletteWidth = 64;
std::unique_ptr<ColorTablesData> g_tables;

}  // namespace

std::vector<uint8_t> BuildGreyIndexTable(uint8_t textureFormat) {
    std::vector<uint8_t> table(65536, 0);
    uint16_t previous = 0;
    uint8_t next = 1;
    for (int level = 4; level <= 233; ++level) {
        uint16_t g = textureFormat == kPixelRgb565
                         ? uint16_t((level >> 3) << 11 | (level >> 2) << 5 | (level >> 3))
                         : uint16_t((level >> 3) << 10 | (level >> 3) << 5 | (level >> 3));
        // Packed greys only grow with the level, so comparing with the previous one finds each new
        // shade. In 565, levels 4 to 7 all pack to 0x0020 and get index 1, and level 8 gives
        // 0x0841 and index 2. Black equals the starting value and keeps 0.
        if (g != previous) table[g] = next++;
        previous = g;
    }
    return table;
}

void BuildColorTables(const char* path) {
    g_tables = std::make_unique<ColorTablesData>();
    ColorTables = g_tables.get();
    g_tables->greyIndex = BuildGreyIndexTable(TexturePixelFormat);
    std::unique_ptr<Surface> image = LoadBitmapSurface(path);
    Image16 pixels;
    if (!image || !GetSurfaceImage(&pixels, image.get())) return;
    // The loaded surface is in the display's format; the palette is kept in the texture's.
    const bool fromRgb555 = image->Format() == PixelFormat::RGB555;
    const bool to555 = TexturePixelFormat == kPixelRgb555;
    // A picture narrower than 64 pixels yields no rows, since reading a full palette row would run
    // past its edge.
    const int rows = pixels.width >= kPaletteWidth ? pixels.height : 0;
    g_tables->palette.resize(size_t(rows) * kPaletteWidth);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < kPaletteWidth; ++x) {
            uint16_t v = pixels.Row(y)[x];
            // Brought to 565 first because the next step expects that format, even when the result
            // goes back to 555.
            if (fromRgb555) v = uint16_t(PackPixel(PixelFormat::RGB565, ExpandPixel(PixelFormat::RGB555, v)));
            g_tables->palette[size_t(y) * kPaletteWidth + x] = to555 ? Rgb565To555(v) : v;
        }
    g_tables->paletteRows = rows;
    image->Unlock();
}

void FreeColorTables() {
    g_tables.reset();
    ColorTables = nullptr;
}

// An image wider or higher than the target is refused whole and the target stays untouched.
void RecolourImage(const Image16& source, Image16& target, uint8_t paletteRow) {
    if (source.width > target.width || source.height > target.height) return;
    const bool usable = ColorTables && paletteRow >= 1 && paletteRow <= ColorTables->paletteRows;
    const size_t rowBytes = size_t(source.width) * sizeof(uint16_t);
    if (!usable) {
        for (int y = 0; y < source.height; ++y) std::memmove(target.Row(y), source.Row(y), rowBytes);
        return;
    }
    // Grey level i (1-based) picks entry i - 1 of the row, or 2i - 1 in a 555 palette; 0 keeps the pixel.
    const uint8_t* grey = ColorTables->greyIndex.data();
    const uint16_t* row = ColorTables->palette.data() + size_t(paletteRow - 1) * kPaletteWidth;
    // 565 has 58 indexed greys and 555 only 29, so doubling spreads them over the same row: index
    // 58 and index 29 both reach entry 57.
    const int scale = TexturePixelFormat == kPixelRgb555 ? 2 : 1;
    for (int y = 0; y < source.height; ++y) {
        const uint16_t* s = source.Row(y);
        uint16_t* d = target.Row(y);
        for (int x = 0; x < source.width; ++x) {
            const uint16_t p = s[x];
            const int i = grey[p];
            d[x] = i == 0 ? p : row[i * scale - 1];
        }
    }
}

// Mode 1 copies and then recolours if a row is given; mode 2 only recolours, so with row 0 it has
// nothing to do.
void CopySurfaceTinted(Surface* source, Surface* target, uint8_t paletteRow, uint8_t mode) {
    if (!source || !target || source == target || (mode != 1 && mode != 2)) return;
    if (mode == 2 && paletteRow == 0) return;
    Image16 s, t;
    if (!GetSurfaceImage(&s, source)) return;
    if (!GetSurfaceImage(&t, target)) {
        // The source is already locked at this point and must be released before giving up.
        source->Unlock();
        return;
    }
    if (mode == 1) BlitImage16(&s, 0, 0, s.width, s.height, &t, 0, 0, 0);
    if (paletteRow != 0) RecolourImage(s, t, paletteRow);
    target->Unlock();
    source->Unlock();
}
