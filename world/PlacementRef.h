#pragma once
// What one object-grid cell of ".ma3" points at: a building placement and a nature placement.
#include <cstdint>

#include "platform/ByteReader.h"

struct PlacementRef {
    static constexpr size_t kSize = 4;

    uint16_t building = 0;   // 1-based building placement, 0 none
    uint16_t nature = 0;     // 1-based nature placement, 0 none

    bool operator==(const PlacementRef&) const = default;

    static PlacementRef Read(ByteReader& in) {
        PlacementRef r;
        r.building = in.U16();
        r.nature = in.U16();
        return r;
    }
};
