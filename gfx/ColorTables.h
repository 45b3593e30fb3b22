#pragma once
// Recolouring of equipment textures: their greys are looked up in the grey-index table and replaced
// by the colour of the same column in a row of the palette image ("etc\\pal.kxb", 64 pixels a row,
// row r is variant r + 1). Both tables follow TexturePixelFormat.
#include <cstdint>
#include <vector>

#include "gfx/Image16.h"

class Surface;

struct ColorTablesData {
    std::vector<uint8_t> greyIndex;     // 65536 entries: 0, or the 1-based index of a grey
    std::vector<uint16_t> palette;      // 64 x paletteRows pixels
    int paletteRows = 0;
};

// Null until BuildColorTables and after FreeColorTables.
extern ColorTablesData* ColorTables;

void BuildColorTables(const char* path);   // a missing palette image leaves the palette empty
void FreeColorTables();
// The grey-index table alone, for the texture format (TexturePixelFormat).
std::vector<uint8_t> BuildGreyIndexTable(uint8_t textureFormat);

// mode 1: copy the source to (0, 0) of the target, then recolour unless paletteRow is 0; mode 2:
// recolour only; other modes nothing. Without the palette, or for a row beyond it, greys are copied
// as they stand.
void CopySurfaceTinted(Surface* source, Surface* target, uint8_t paletteRow, uint8_t mode);
// The recolouring itself, over the source's size (the target must be at least as large).
void RecolourImage(const Image16& source, Image16& target, uint8_t paletteRow);
