#pragma once
// The blob shadow under characters, monsters and non-player characters: a textured square at a
// fixed height in the actor's own frame, small or large.
#include <array>
#include <cstdint>

#include "gfx/CBaseObject.h"
#include "gfx/Textures.h"
#include "gfx/Vector3.h"

class CCharShadow : public CBaseObject {
public:
    static constexpr const char* kImage = "save3/SEffect/Shadow_Character.kx2";
    struct QuadVertex {   // vertex format XYZ | TEX1
        float x, y, z, u, v;
    };
    using Quad = std::array<QuadVertex, 4>;
    static constexpr Quad Square(float h) {
        return {{{-h, 30, -h, 0, 1}, {-h, 30, h, 0, 0}, {h, 30, -h, 1, 1}, {h, 30, h, 1, 0}}};
    }

    bool Load();
    // The small square when small is 1, else the large one, moved by the position's x and z, in
    // the world transform the caller set.
    void Draw(uint8_t small);

    Texture texture;
    Vector3 position;
    Quad smallQuad = Square(200);
    Quad largeQuad = Square(250);
};
