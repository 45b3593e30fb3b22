#pragma once
// One ground tile of a region (".ma1", 14 bytes): its ground, its wall and its water.
#include <cstdint>

#include "platform/ByteReader.h"

struct MapCell {
    static constexpr size_t kSize = 14;

    uint8_t wallMesh = 0;        // at 1: 1-based group in the wall archive, 0 no wall
    uint8_t wallTexture = 0;     // at 2: 1-based in the wall textures
    uint8_t waterKind = 0;       // at 7: 1-based water record
    uint16_t waterTexture = 0;   // at 8: 1-based in the terrain textures, bit 15 a flag; 0 no water
    uint16_t groundMesh = 0;     // at 10: 1-based group in the terrain archive, bit 15 a flag; 0 no ground
    uint16_t groundTexture = 0;  // at 12: 1-based in the terrain textures

    bool operator==(const MapCell&) const = default;

    static MapCell Read(ByteReader& in) {
        MapCell c;
        in.Skip(1);
        c.wallMesh = in.U8();
        c.wallTexture = in.U8();
        in.Skip(4);
        c.waterKind = in.U8();
        c.waterTexture = in.U16();
        c.groundMesh = in.U16();
        c.groundTexture = in.U16();
        return c;
    }
};
