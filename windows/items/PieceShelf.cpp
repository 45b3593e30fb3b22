#include "windows/items/PieceShelf.h"

#include <algorithm>

#include "data/CResourceCache.h"
#include "gfx/BackBufferDraw.h"

void ShelvePieces(std::span<ImagePiece> table, std::span<const PieceSize> sizes, uint8_t sheet, int32_t left,
                  int32_t top, int32_t sheetWidth) {
    int32_t x = left, y = top, rowHeight = 0;
    for (const PieceSize& s : sizes)
        for (int p = s.first; p <= s.last && p < int(table.size()); ++p) {
            if (x + s.w > sheetWidth) {
                x = left;
                y += rowHeight;
                rowHeight = 0;
            }
            table[size_t(p)] = {sheet, {x, y, x + s.w, y + s.h}};
            x += s.w;
            rowHeight = std::max(rowHeight, s.h);
        }
}

void LoadWindowArt(CUIWindow& window, std::span<const int> images, std::span<const ImagePiece> pieces,
                   std::span<const Rect> rects) {
    for (size_t s = 0; s < images.size() && s < std::size(window.sheets); ++s) {
        window.sheets[s] = ResourceCache.GetGameMenuImage(images[s]);
        if (window.sheets[s]) SetSurfaceColorKey(window.sheets[s], 0);
    }
    if (window.pieces)
        for (size_t p = 0; p < pieces.size() && p < window.pieceCount; ++p) window.pieces[p] = pieces[p];
    if (window.controls)
        for (size_t i = 0; i < rects.size() && i < window.controlCount; ++i) {
            UIControl& c = window.controls[i];
            c.id = uint8_t(i);
            c.rect = rects[i];
            c.state = kControlNormal;
        }
}
