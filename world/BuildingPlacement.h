#pragma once
// One building standing in a region (".ma3", 28 bytes).
#include <cstdint>

#include "platform/ByteReader.h"

struct BuildingPlacement {
    static constexpr size_t kSize = 28;

    uint16_t kind = 0;      // at 0: 1-based building record
    uint8_t flags = 0;      // at 2: bit 7 the drawn-this-frame mark, bit 0 kept
    uint8_t fadeState = 0;  // at 12: 0 opaque, 1 fading out, other values fading back in
    int32_t x = 0;          // at 16: world x
    int32_t z = 0;          // at 24: world z

    bool operator==(const BuildingPlacement&) const = default;

    static BuildingPlacement Read(ByteReader& in) {
        BuildingPlacement p;
        p.kind = in.U16();
        p.flags = in.U8();
        in.Skip(9);
        p.fadeState = in.U8();
        in.Skip(3);
        p.x = in.I32();
        in.Skip(4);
        p.z = in.I32();
        return p;
    }
};
