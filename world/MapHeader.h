#pragma once
// The 8-byte header every region file starts with: the size in 1200-unit ground tiles and in
// 400-unit cells.
#include <cstdint>

#include "platform/ByteReader.h"

struct MapHeader {
    static constexpr size_t kSize = 8;

    uint16_t w = 0;    // ground tiles along x
    uint16_t h = 0;    // ground tiles along z
    uint16_t w2 = 0;   // 400-unit cells along x
    uint16_t h2 = 0;   // 400-unit cells along z

    bool operator==(const MapHeader&) const = default;
    // A ground tile is three cells a side; a file that says otherwise cannot be drawn or walked.
    bool IsConsistent() const { return uint32_t(w2) == 3u * w && uint32_t(h2) == 3u * h; }
    size_t TileCount() const { return size_t(w) * h; }
    size_t CellCount() const { return size_t(w2) * h2; }

    static MapHeader Read(ByteReader& in) {
        MapHeader m;
        m.w = in.U16();
        m.h = in.U16();
        m.w2 = in.U16();
        m.h2 = in.U16();
        return m;
    }
};
