#pragma once
// The device's lit vertex (vertex format 0x1E2): position, a reserved word, diffuse and specular
// ARGB, one pair of texture coordinates; 32 bytes, handed to the device as it stands.
#include <cstdint>

struct LitVertex {
    float x = 0, y = 0, z = 0;
    uint32_t reserved = 0;
    uint32_t diffuse = 0;
    uint32_t specular = 0;
    float u = 0, v = 0;
};
static_assert(sizeof(LitVertex) == 32, "the device reads 32-byte lit vertices");

constexpr uint32_t kLitVertexFormat = 0x1E2;
