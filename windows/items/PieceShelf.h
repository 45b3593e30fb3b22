#pragma once
// Pieces of known sizes shelved in rows on a sheet; the sample art paints the same table.
#include <cstdint>
#include <span>

#include "ui/CUIWindow.h"

struct PieceSize {
    int first, last;   // the pieces of this size, inclusive
    int32_t w, h;
};

// Pieces first..last of each size in turn, left to right from (left, top), a new row whenever the
// next would pass sheetWidth; all on `sheet`.
void ShelvePieces(std::span<ImagePiece> table, std::span<const PieceSize> sizes, uint8_t sheet, int32_t left,
                  int32_t top, int32_t sheetWidth);
