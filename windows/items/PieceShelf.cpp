/*
 * Fills a piece table by shelving sizes in rows, each row as tall as its tallest piece.
 */
#include "windows/items/PieceShelf.h"

#include <algorithm>

void ShelvePieces(std::span<ImagePiece> table, std::span<const PieceSize> sizes, uint8_t sheet, int32_t left,
                  int32_t top, int32_t sheetWidth) {
    int32_t x = left, y = top, rowHeight = 0;
    for (const PieceSize& s : sizes)
        for (int p = s.first; p <= s.last && p < int(table.size()); ++p) {
            // At x 500 a piece 20 wide would end at 520, past a 512 sheet, so it starts a new row.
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
