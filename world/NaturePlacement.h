#pragma once
// One tree, rock or plant standing in a region (".ma3", 24 bytes).
#include <cstdint>

#include "platform/ByteReader.h"

struct NaturePlacement {
    static constexpr size_t kSize = 24;

    uint16_t kind = 0;   // at 0: 1-based nature record
    uint8_t flags = 0;   // at 2: bit 7 the drawn-this-frame mark, bit 0 kept
    int32_t x = 0;       // at 12: world x
    int32_t z = 0;       // at 20: world z

    bool operator==(const NaturePlacement&) const = default;

    static NaturePlacement Read(ByteReader& in) {
        NaturePlacement p;
        p.kind = in.U16();
        p.flags = in.U8();
        in.Skip(9);
        p.x = in.I32();
        in.Skip(4);
        p.z = in.I32();
        return p;
    }
};
