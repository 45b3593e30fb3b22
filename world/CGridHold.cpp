/*
 * Pairs each Occupy with one Vacate of the same remembered tile, or just forgets the hold if no
 * grid is active by then.
 */
#include "world/CGridHold.h"

#include "world/CPathGrid.h"

void CGridHold::MoveTo(const Vector3& tile) {
    Release();
    CPathGrid* grid = ActiveGrid();
    if (!grid) return;
    grid->Occupy(tile);
    m_tile = tile;
    m_held = true;
}

void CGridHold::Release() {
    if (m_held && ActiveGrid()) ActiveGrid()->Vacate(m_tile);
    m_held = false;
}
