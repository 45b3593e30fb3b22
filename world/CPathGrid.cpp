#include "world/CPathGrid.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

constexpr int kStraightCost = 5;
constexpr int kDiagonalCost = 7;   // about 5 x sqrt 2
constexpr int kMaxSpan = 15;       // tiles between the ends on either axis
constexpr int kBoxMargin = 12;     // the search box reaches this far beyond both ends

// Neighbours in the order they are tried: the straight ones first, then the diagonals.
constexpr int kStepX[8] = {0, 1, 0, -1, 1, 1, -1, -1};
constexpr int kStepZ[8] = {-1, 0, 1, 0, -1, 1, 1, -1};

// Counted in whole tiles while g counts fifths of a tile: the search is greedy toward the walker.
int Estimate(int x, int z, int walkerX, int walkerZ) {
    const int dx = x - walkerX, dz = z - walkerZ;
    return int(std::sqrt(double(dx * dx + dz * dz)));
}

int StepCost(int fromX, int fromZ, int toX, int toZ) {
    return (fromX == toX || fromZ == toZ) ? kStraightCost : kDiagonalCost;
}

CPathGrid* g_activeGrid = nullptr;

}  // namespace

CPathGrid::~CPathGrid() = default;

void CPathGrid::Build(const uint8_t* walkBytes, uint32_t width, uint32_t height) {
    m_walk = walkBytes;
    m_width = walkBytes ? width : 0;
    m_height = walkBytes ? height : 0;
    m_occupants.assign(size_t(m_width) * m_height, 0);
}

bool CPathGrid::IsWalkable(int x, int z) const {
    return Inside(x, z) && m_walk[size_t(z) * m_width + size_t(x)] == 1;
}

bool CPathGrid::IsWalkableAndFree(int x, int z) const {
    return IsWalkable(x, z) && m_occupants[size_t(z) * m_width + size_t(x)] == 0;
}

int CPathGrid::OccupantCount(int x, int z) const {
    return Inside(x, z) ? m_occupants[size_t(z) * m_width + size_t(x)] : 0;
}

// Truncates toward zero like the rest of the tile code; the range test comes first so that no
// float outside int range is converted.
bool CPathGrid::TileIndex(const Vector3& tile, size_t& index) const {
    if (!(tile.x > -1.0f && tile.x < float(m_width) && tile.z > -1.0f && tile.z < float(m_height))) return false;
    const int x = int(tile.x), z = int(tile.z);
    if (!Inside(x, z)) return false;
    index = size_t(z) * m_width + size_t(x);
    return true;
}

void CPathGrid::Occupy(const Vector3& tile) {
    size_t index;
    if (TileIndex(tile, index)) ++m_occupants[index];
}

// A count, not a flag: one object leaving never frees a tile that another still stands on.
void CPathGrid::Vacate(const Vector3& tile) {
    size_t index;
    if (TileIndex(tile, index) && m_occupants[index] > 0) --m_occupants[index];
}

void CPathGrid::NormalizeRect(GridRect& rect) {
    if (rect.left > rect.right) std::swap(rect.left, rect.right);
    if (rect.top > rect.bottom) std::swap(rect.top, rect.bottom);
}

void CPathGrid::ReleaseNodes() {
    m_nodes.clear();
    m_stack.clear();
    m_openHead = kNone;
    m_closedHead = kNone;
}

int CPathGrid::NewNode(int x, int z, int parent, int g, int walkerX, int walkerZ) {
    SearchNode node;
    node.x = x;
    node.z = z;
    node.parent = parent;
    node.g = g;
    node.h = Estimate(x, z, walkerX, walkerZ);
    node.f = node.h + g;
    m_nodes.push_back(node);
    const int index = int(m_nodes.size()) - 1;
    m_boxNode[size_t(z - m_box.top) * size_t(m_box.right - m_box.left) + size_t(x - m_box.left)] = index;
    return index;
}

// Before the first node of equal or greater f, so that among equal f the newest is taken first.
void CPathGrid::InsertOpen(int node) {
    const int f = m_nodes[size_t(node)].f;
    int* link = &m_openHead;
    while (*link != kNone && m_nodes[size_t(*link)].f < f) link = &m_nodes[size_t(*link)].next;
    m_nodes[size_t(node)].next = *link;
    *link = node;
}

void CPathGrid::LinkChild(int node, int child) {
    for (int& slot : m_nodes[size_t(node)].children) {
        if (slot == kNone) {
            slot = child;
            return;
        }
    }
}

void CPathGrid::Consider(int from, int x, int z, int cost, int walkerX, int walkerZ) {
    const int g = m_nodes[size_t(from)].g + cost;
    const int known = m_boxNode[size_t(z - m_box.top) * size_t(m_box.right - m_box.left) + size_t(x - m_box.left)];
    if (known == kNone) {
        const int node = NewNode(x, z, from, g, walkerX, walkerZ);
        InsertOpen(node);
        LinkChild(from, node);
        return;
    }
    LinkChild(from, known);
    SearchNode& n = m_nodes[size_t(known)];
    if (g >= n.g) return;
    n.g = g;
    n.parent = from;
    n.f = n.h + g;   // an open node keeps its place in the open list
    if (n.closed) Propagate(known);
}

void CPathGrid::Propagate(int from) {
    m_stack.clear();
    int parent = from;
    for (;;) {
        const SearchNode p = m_nodes[size_t(parent)];
        for (int child : p.children) {
            if (child == kNone) break;
            SearchNode& k = m_nodes[size_t(child)];
            const int g = p.g + StepCost(p.x, p.z, k.x, k.z);
            if (g >= k.g) continue;
            k.g = g;
            k.f = k.h + g;
            k.parent = parent;
            m_stack.push_back(child);
        }
        if (m_stack.empty()) return;
        parent = m_stack.back();
        m_stack.pop_back();
    }
}

// Searches from the end tile toward the walker, so that the parents lead from the walker's tile
// back to the end in walking order. The walker's own tile is let in even when it is held (by the
// walker itself, or by a monster under a player who holds none), and nothing is marked free.
std::unique_ptr<Waypoints> CPathGrid::FindPath(int endX, int endZ, int walkerX, int walkerZ) {
    if (std::llabs(int64_t(endX) - walkerX) > kMaxSpan || std::llabs(int64_t(endZ) - walkerZ) > kMaxSpan) return nullptr;
    if (endX < 0 || endZ < 0 || walkerX < 0 || walkerZ < 0) return nullptr;
    // Every tile the search steps on is inside the grid, so a walker outside it is never reached.
    if (!Inside(walkerX, walkerZ)) return nullptr;

    m_box = {endX, endZ, walkerX, walkerZ};
    NormalizeRect(m_box);
    m_box.left -= kBoxMargin;
    m_box.top -= kBoxMargin;
    m_box.right += kBoxMargin;
    m_box.bottom += kBoxMargin;

    ReleaseNodes();
    m_boxNode.assign(size_t(m_box.right - m_box.left) * size_t(m_box.bottom - m_box.top), kNone);
    m_openHead = NewNode(endX, endZ, kNone, 0, walkerX, walkerZ);

    int found = kNone;
    while (m_openHead != kNone) {
        const int current = m_openHead;
        SearchNode& node = m_nodes[size_t(current)];
        m_openHead = node.next;
        node.next = m_closedHead;
        node.closed = true;
        m_closedHead = current;
        if (node.x == walkerX && node.z == walkerZ) {
            found = current;
            break;
        }
        const int x = node.x, z = node.z;
        for (int i = 0; i < 8; ++i) {
            const int nx = x + kStepX[i], nz = z + kStepZ[i];
            if (!InBox(nx, nz) || !IsWalkable(nx, nz)) continue;
            const bool walker = nx == walkerX && nz == walkerZ;
            if (!walker && m_occupants[size_t(nz) * m_width + size_t(nx)] != 0) continue;
            Consider(current, nx, nz, i < 4 ? kStraightCost : kDiagonalCost, walkerX, walkerZ);
        }
    }
    if (found == kNone) return nullptr;

    auto path = std::make_unique<Waypoints>();
    for (int n = m_nodes[size_t(found)].parent; n != kNone; n = m_nodes[size_t(n)].parent)
        path->push_back(Vector3{float(m_nodes[size_t(n)].x), 0.0f, float(m_nodes[size_t(n)].z)});
    if (path->empty()) return nullptr;
    return path;
}

void SetActiveGrid(CPathGrid* grid) { g_activeGrid = grid; }
CPathGrid* ActiveGrid() { return g_activeGrid; }
