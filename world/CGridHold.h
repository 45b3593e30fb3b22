#pragma once
// An object's hold on its tile of the active walk grid. Occupancy is counted, so the tile taken is
// remembered and given back exactly once, whatever the object's own tile says by then.
#include "gfx/Vector3.h"

class CGridHold {
public:
    CGridHold() = default;
    ~CGridHold() { Release(); }
    CGridHold(const CGridHold&) = delete;
    CGridHold& operator=(const CGridHold&) = delete;

    void MoveTo(const Vector3& tile);   // gives back the tile held and takes this one (no grid: none)
    void Release();                     // gives back the tile held; nothing when none

private:
    Vector3 m_tile;
    bool m_held = false;
};
