#pragma once
// The glow trail behind the mouse on the character screens. Not drawn yet: the scene already drives
// it every frame.
#include <cstdint>

class Surface;

class CCursorTrail {
public:
    void Init() {}
    void Update(int32_t /*x*/, int32_t /*y*/, uint32_t /*flags*/) {}
    void Draw(Surface* /*target*/) {}
};
