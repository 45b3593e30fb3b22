#pragma once
// The walk grid of the current map: which 400-unit tiles can be walked on, which are held by a
// standing object, and the best-first path search between two tiles.
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <vector>

#include "gfx/Vector3.h"

// A path in walking order: tile positions (x, 0, z), the front is the next step.
using Waypoints = std::deque<Vector3>;

// A rectangle of tile coordinates, x horizontally and z vertically.
struct GridRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

class CPathGrid {
public:
    CPathGrid() = default;
    virtual ~CPathGrid();

    // Takes the map's walk bytes (width x height, row z after row z; 1 = walkable) without owning
    // them, and frees every tile. Null bytes leave an empty grid on which nothing is walkable.
    void Build(const uint8_t* walkBytes, uint32_t width, uint32_t height);

    bool IsWalkable(int x, int z) const;          // inside the grid with walk byte 1
    bool IsWalkableAndFree(int x, int z) const;   // walkable and held by no object
    void Occupy(const Vector3& tile);             // one more object stands on the tile
    void Vacate(const Vector3& tile);             // one object left the tile

    // The tiles from the walker's tile to the end tile, the walker's own left out; null when the ends
    // are more than 15 tiles apart on an axis, a coordinate is negative, no way exists inside the
    // search box or the walker already stands on the end tile. Occupancy is not changed.
    std::unique_ptr<Waypoints> FindPath(int endX, int endZ, int walkerX, int walkerZ);

    static void NormalizeRect(GridRect& rect);    // orders left/right and top/bottom

    uint32_t Width() const { return m_width; }
    uint32_t Height() const { return m_height; }
    int OccupantCount(int x, int z) const;        // objects holding the tile; 0 outside the grid
    std::span<const uint16_t> Occupants() const { return m_occupants; }   // every tile's count, row by row

private:
    static constexpr int kNone = -1;

    struct SearchNode {
        int f = 0, h = 0, g = 0;     // g in fifths of a tile, h in whole tiles
        int x = 0, z = 0;
        int parent = kNone;
        int children[8] = {kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone};
        int next = kNone;            // the next node of the list that holds it
        bool closed = false;
    };

    bool Inside(int x, int z) const { return x >= 0 && z >= 0 && uint32_t(x) < m_width && uint32_t(z) < m_height; }
    bool InBox(int x, int z) const { return x >= m_box.left && x < m_box.right && z >= m_box.top && z < m_box.bottom; }
    bool TileIndex(const Vector3& tile, size_t& index) const;
    void ReleaseNodes();
    int  NewNode(int x, int z, int parent, int g, int walkerX, int walkerZ);
    void InsertOpen(int node);
    void LinkChild(int node, int child);
    void Consider(int from, int x, int z, int cost, int walkerX, int walkerZ);
    void Propagate(int from);

    GridRect m_box;
    int m_openHead = kNone;                 // sorted by insertion: lowest f first, newest among equals
    int m_closedHead = kNone;
    std::vector<int> m_stack;               // propagation of improved costs
    const uint8_t* m_walk = nullptr;        // owned by the map
    std::vector<uint16_t> m_occupants;      // per tile: how many objects stand on it
    uint32_t m_width = 0;
    uint32_t m_height = 0;

    std::vector<SearchNode> m_nodes;        // the last search's nodes, kept until the next one
    std::vector<int> m_boxNode;             // per tile of the search box: its node, or kNone
};

// The walk grid characters, monsters and non-player characters mark their tiles on: the game scene's,
// or a test's. Null while there is none; callers test for it.
void SetActiveGrid(CPathGrid* grid);
CPathGrid* ActiveGrid();
