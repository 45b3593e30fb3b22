#pragma once
// Writes ".glw" glow files: a count and 84-byte records hanging billboards on named bones.
#include <cstdint>
#include <string>
#include <vector>

struct GlwRecord {
    std::string boneName;
    float halfWidth = 0, halfHeight = 0;
    float a = 0, b = 0, c = 0;   // the offset from the bone is (-a, -c, b)
};

std::vector<uint8_t> WriteGlw(const std::vector<GlwRecord>& records);
