#pragma once
// The art of a window laid out and loaded the one way: pieces of known sizes shelved in rows on a
// sheet (the sample art paints the same table), and the game-menu images loaded as its sheets.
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
// Game-menu image images[s] as sheet s, keyed with black; the window's pieces copied from the table;
// control i enabled at rects[i] with id i.
void LoadWindowArt(CUIWindow& window, std::span<const int> images, std::span<const ImagePiece> pieces,
                   std::span<const Rect> rects);
