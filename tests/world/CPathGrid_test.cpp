/*
 * Checks a tile grid made from walk bytes: which tiles are walkable, how many objects hold each
 * one, and which path a search finds. Build comes first, because it sets the size and clears the
 * holds; Occupy and Vacate then change the counts, and FindPath reads both. Most checks are table
 * rows run by one parameterised body, so a new case is usually a new row. The 64 x 64 Field serves
 * the path searches, and the 8 x 6 SmallGrid serves occupancy and range checks.
 */
#include "world/CPathGrid.h"

#include <gtest/gtest.h>

#include <cctype>
#include <concepts>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/RowName.h"

namespace {

using Tile = std::pair<int, int>;
using Tiles = std::vector<Tile>;

constexpr uint32_t kSide = 64;

// Both ends are included, as in the two helpers below; a range whose end lies before its start
// gives no tiles.
Tiles Column(int x, int z0, int z1) {
    Tiles t;
    for (int z = z0; z <= z1; ++z) t.push_back({x, z});
    return t;
}

// The tiles where x + z equals sum: (21, 0, 21) runs from (0, 21) to (21, 0).
Tiles AntiDiagonal(int sum, int x0, int x1) {
    Tiles t;
    for (int x = x0; x <= x1; ++x) t.push_back({x, sum - x});
    return t;
}

Tiles Row(int z, int x0, int x1) {
    Tiles t;
    for (int x = x0; x <= x1; ++x) t.push_back({x, z});
    return t;
}

Vector3 At(int x, int z) { return Vector3{float(x), 0.0f, float(z)}; }

// A 64 x 64 field, walkable but for the blocked tiles, with one object on each held tile.
class Field {
public:
    // The held tiles are occupied after Build, because Build frees every tile. A tile listed twice
    // in held would count as two objects.
    explicit Field(const Tiles& blocked, const Tiles& held = {}) : walk(kSide * kSide, 1) {
        for (auto [x, z] : blocked) walk[size_t(z) * kSide + size_t(x)] = 0;
        grid.Build(walk.data(), kSide, kSide);
        for (auto [x, z] : held) grid.Occupy(At(x, z));
    }
    std::vector<uint8_t> walk;
    CPathGrid grid;
};

// Turns waypoints into tiles for comparison, and checks on the way that each lies at height 0.
Tiles Steps(const Waypoints& path) {
    Tiles t;
    for (const Vector3& w : path) {
        EXPECT_EQ(w.y, 0.0f);
        t.push_back({int(w.x), int(w.z)});
    }
    return t;
}

// Every table row is printed and named by its name.
template <typename Row>
    requires requires(const Row& row) { { row.name } -> std::convertible_to<const char*>; }
std::ostream& operator<<(std::ostream& os, const Row& row) {
    return os << row.name;
}

const auto kRowName = [](const auto& info) { return RowName(info.param.name); };

// An 8 x 6 grid, every tile walkable and free.
struct SmallGrid {
    SmallGrid() { grid.Build(walk.data(), 8, 6); }
    std::vector<uint8_t> walk = std::vector<uint8_t>(8 * 6, 1);
    CPathGrid grid;
};

// The end stands before the walker, in the order FindPath takes them. Swapping the two in a row
// still compiles but searches the other way.
struct PathCase {
    const char* name;
    Tiles blocked;
    Tiles held;
    Tile end, walker;
    bool found;
    Tiles path;   // checked whole when not empty; otherwise only the last step is the end
};

class PathSearch : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathSearch, FindsTheWayTheCharactersWalk) {
    const PathCase& c = GetParam();
    Field field(c.blocked, c.held);
    // Counts of all 4096 tiles are taken before and after the search, so a hold that is lifted for
    // the search and not put back, or put back twice, shows up even when no path is found.
    std::vector<int> before;
    for (uint32_t z = 0; z < kSide; ++z)
        for (uint32_t x = 0; x < kSide; ++x) before.push_back(field.grid.OccupantCount(int(x), int(z)));

    auto path = field.grid.FindPath(c.end.first, c.end.second, c.walker.first, c.walker.second);

    ASSERT_EQ(path != nullptr, c.found);
    if (path) {
        const Tiles steps = Steps(*path);
        if (!c.path.empty()) {
            EXPECT_EQ(steps, c.path);
        }
        // Stops here on an empty path, since back() on an empty vector is undefined.
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ(steps.back(), c.end);
        for (const Tile& s : steps) {
            EXPECT_NE(s, c.walker) << "the walker's own tile is no step";
            // The end is exempt because it may be held, as when walking up to a monster; the steps
            // before it must be free.
            if (s != c.end) {
                EXPECT_EQ(field.grid.OccupantCount(s.first, s.second), 0) << "a held tile was a step";
            }
        }
    }
    std::vector<int> after;
    for (uint32_t z = 0; z < kSide; ++z)
        for (uint32_t x = 0; x < kSide; ++x) after.push_back(field.grid.OccupantCount(int(x), int(z)));
    EXPECT_EQ(after, before) << "the search changed the occupancy";
}

Tiles AlongX(int from, int to, int z) { return Row(z, from, to); }

// A wall between a walker at x 20 and an end at x 22, so the way must go round its top or bottom.
Tiles Wall21(int z0, int z1) { return Column(21, z0, z1); }

// The wall rows pin the search box. With walker and end both on z 20 it covers z 20 - 12 = 8 to 20
// + 11 = 31: a wall over 8 to 31 closes it, while one ending at 30 or starting at 9 leaves a
// single gap. The span is a separate limit of 15 tiles along either axis. In the equal f row, (9,
// 11) and (11, 11) are equally good ways round the blocked (10, 11), so the expected path fixes
// the tie-break.
INSTANTIATE_TEST_SUITE_P(
    Cases, PathSearch,
    ::testing::Values(
        PathCase{"fifteen tiles along x is one waypoint per tile", {}, {}, {25, 10}, {10, 10}, true, AlongX(11, 25, 10)},
        PathCase{"sixteen tiles along x is beyond the span though the box would hold it", {}, {}, {26, 10}, {10, 10}, false, {}},
        PathCase{"sixteen tiles along z is beyond the span", {}, {}, {10, 26}, {10, 10}, false, {}},
        PathCase{"sixteen tiles back along x is beyond the span", {}, {}, {10, 10}, {26, 10}, false, {}},
        PathCase{"fifteen tiles along z is searched", {}, {}, {10, 25}, {10, 10}, true, Column(10, 11, 25)},
        PathCase{"a walker on a held tile keeps it and still finds no way past the span", {}, {{10, 10}}, {26, 10}, {10, 10}, false, {}},
        PathCase{"a walker on the end tile gets no path", {}, {}, {10, 10}, {10, 10}, false, {}},
        PathCase{"a walker on a held end tile gets no path", {}, {{10, 10}}, {10, 10}, {10, 10}, false, {}},
        PathCase{"an open diagonal is walked along the diagonal", {}, {}, {13, 13}, {10, 10}, true,
                 {{11, 11}, {12, 12}, {13, 13}}},
        PathCase{"a diagonal between two blocked tiles is taken", AntiDiagonal(21, 0, 21), {}, {13, 13}, {10, 10}, true,
                 {{11, 11}, {12, 12}, {13, 13}}},
        PathCase{"a tile held by a monster is stepped around",
                 {{11, 9}, {12, 9}, {13, 9}, {11, 11}, {13, 11}}, {{12, 10}}, {14, 10}, {10, 10}, true,
                 {{11, 10}, {12, 11}, {13, 10}, {14, 10}}},
        PathCase{"a tile held by a monster may be the end", {}, {{13, 10}}, {13, 10}, {10, 10}, true,
                 {{11, 10}, {12, 10}, {13, 10}}},
        PathCase{"the walker's own held tile is reached and stays held", {}, {{10, 10}}, {13, 10}, {10, 10}, true,
                 {{11, 10}, {12, 10}, {13, 10}}},
        PathCase{"a walker shut in by held tiles finds no way", {}, {{9, 9}, {10, 9}, {11, 9}, {9, 10}, {11, 10}, {9, 11}, {10, 11}, {11, 11}},
                 {13, 10}, {10, 10}, false, {}},
        PathCase{"of equal f the newest node is taken", {{10, 11}}, {}, {10, 12}, {10, 10}, true, {{9, 11}, {10, 12}}},
        PathCase{"a wall over the whole box height leaves no way", Wall21(8, 31), {}, {22, 20}, {20, 20}, false, {}},
        PathCase{"the box reaches eleven tiles beyond the larger z", Wall21(8, 30), {}, {22, 20}, {20, 20}, true, {}},
        PathCase{"the box reaches twelve tiles below the smaller z", Wall21(9, 31), {}, {22, 20}, {20, 20}, true, {}},
        PathCase{"a negative end is refused", {}, {}, {-1, 10}, {2, 10}, false, {}},
        PathCase{"a negative walker is refused", {}, {}, {2, 10}, {-1, 10}, false, {}},
        PathCase{"a walker outside the grid is never reached", {}, {}, {63, 10}, {64, 10}, false, {}},
        PathCase{"an end just outside the grid is not tested", {}, {}, {64, 10}, {62, 10}, true, {{63, 10}, {64, 10}}}),
    kRowName);

// Both searches start at (10, 10) on one grid, so marks left by the failed first one could block
// or bend the second. The wall at x 12 covers z 0 to 40, more than the box around z 10 reaches
// inside the grid.
TEST(PathSearch, ASecondSearchForgetsTheFirst) {
    Field field(Column(12, 0, 40));
    ASSERT_EQ(field.grid.FindPath(14, 10, 10, 10), nullptr) << "the wall spans the box";
    auto path = field.grid.FindPath(10, 14, 10, 10);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(Steps(*path), Column(10, 11, 14));
}

struct WalkCase {
    const char* name;
    uint8_t byte;
    bool walkable;
};

class WalkBytes : public ::testing::TestWithParam<WalkCase> {};

TEST_P(WalkBytes, OnlyOneIsWalkable) {
    std::vector<uint8_t> walk(4 * 3, 1);
    // Index 2 * 4 + 3 = 11 is the last byte of the 4 x 3 grid, tile (3, 2). The other bytes stay
    // 1, so a wrong index would make the blocking rows fail.
    walk[2 * 4 + 3] = GetParam().byte;
    CPathGrid grid;
    grid.Build(walk.data(), 4, 3);
    EXPECT_EQ(grid.IsWalkable(3, 2), GetParam().walkable);
    EXPECT_EQ(grid.IsWalkableAndFree(3, 2), GetParam().walkable);
}

INSTANTIATE_TEST_SUITE_P(Cases, WalkBytes,
                         ::testing::Values(WalkCase{"one walks", 1, true}, WalkCase{"zero blocks", 0, false},
                                           WalkCase{"two blocks", 2, false}, WalkCase{"any flag byte blocks", 0x81, false}),
                         kRowName);

// The walk bytes run row z after row z: byte x of row z.
TEST(WalkBytes, RowsRunAlongX) {
    std::vector<uint8_t> walk(5 * 2, 0);
    // Index 1 * 5 + 4 = 9 is x 4 on row z 1. The swapped query (1, 4) lies below the two rows and
    // must be refused.
    walk[1 * 5 + 4] = 1;
    CPathGrid grid;
    grid.Build(walk.data(), 5, 2);
    EXPECT_TRUE(grid.IsWalkable(4, 1));
    EXPECT_FALSE(grid.IsWalkable(1, 4));
}

enum class Op { Occupy, Vacate, Build };
// One step of an occupancy story. The position is a float because Occupy and Vacate take world
// vectors in tile units; Build ignores it.
struct Move {
    Op op;
    float x, z;
};

struct HoldCase {
    const char* name;
    std::vector<Move> moves;
    Tile probe;
    bool free;
};

class Occupancy : public ::testing::TestWithParam<HoldCase> {};

// Replays the moves in order on a fresh grid, then looks at one tile. Holds are counted rather
// than flagged, so two objects on a tile need two vacates.
TEST_P(Occupancy, ATileIsFreeOnlyWhenEveryObjectLeftIt) {
    SmallGrid small;
    CPathGrid& grid = small.grid;
    for (const Move& m : GetParam().moves) {
        if (m.op == Op::Occupy) grid.Occupy(Vector3{m.x, 0.0f, m.z});
        if (m.op == Op::Vacate) grid.Vacate(Vector3{m.x, 0.0f, m.z});
        if (m.op == Op::Build) grid.Build(small.walk.data(), 8, 6);
    }
    EXPECT_EQ(grid.IsWalkableAndFree(GetParam().probe.first, GetParam().probe.second), GetParam().free);
    EXPECT_TRUE(grid.IsWalkable(GetParam().probe.first, GetParam().probe.second)) << "occupancy is not walkability";
}

// Following the count explains the rows: leaving and retaking goes 1, 2, 1, 2, 1, so the tile
// stays taken. Two vacates of a free tile must stop at 0; falling to -2 would leave the next
// object at -1 and its tile seemingly free. The huge positions, 3e9 either way, do not fit a
// 32-bit int, so the range has to be settled before any conversion to one.
INSTANTIATE_TEST_SUITE_P(
    Cases, Occupancy,
    ::testing::Values(
        HoldCase{"one object takes its tile", {{Op::Occupy, 3, 2}}, {3, 2}, false},
        HoldCase{"of two objects on a tile one leaves and the tile stays taken",
                 {{Op::Occupy, 3, 2}, {Op::Occupy, 3, 2}, {Op::Vacate, 3, 2}}, {3, 2}, false},
        HoldCase{"the tile is free when both have left",
                 {{Op::Occupy, 3, 2}, {Op::Occupy, 3, 2}, {Op::Vacate, 3, 2}, {Op::Vacate, 3, 2}}, {3, 2}, true},
        HoldCase{"a refresh that leaves and retakes keeps the other object's hold",
                 {{Op::Occupy, 3, 2}, {Op::Occupy, 3, 2}, {Op::Vacate, 3, 2}, {Op::Occupy, 3, 2}, {Op::Vacate, 3, 2}}, {3, 2}, false},
        HoldCase{"leaving a free tile leaves no debt for the next object",
                 {{Op::Vacate, 3, 2}, {Op::Vacate, 3, 2}, {Op::Occupy, 3, 2}}, {3, 2}, false},
        HoldCase{"a tile position is truncated", {{Op::Occupy, 3.9f, 2.7f}}, {3, 2}, false},
        HoldCase{"the truncated tile's neighbour stays free", {{Op::Occupy, 3.9f, 2.7f}}, {4, 3}, true},
        HoldCase{"building again frees every tile", {{Op::Occupy, 3, 2}, {Op::Occupy, 3, 2}, {Op::Build, 0, 0}}, {3, 2}, true},
        HoldCase{"x and z are not swapped", {{Op::Occupy, 2, 3}}, {3, 2}, true},
        HoldCase{"a position past the right edge holds nothing", {{Op::Occupy, 8, 2}, {Op::Occupy, 8.5f, 2}}, {7, 2}, true},
        HoldCase{"a position past the bottom edge holds nothing", {{Op::Occupy, 3, 6}}, {3, 5}, true},
        HoldCase{"a huge position holds nothing", {{Op::Occupy, 3e9f, 2}, {Op::Occupy, 3, -3e9f}}, {3, 2}, true},
        HoldCase{"a vacate outside the grid frees nothing inside",
                 {{Op::Occupy, 0, 2}, {Op::Vacate, -1.0f, 2}, {Op::Vacate, 8, 2}}, {0, 2}, false}),
    kRowName);

struct RangeCase {
    const char* name;
    int x, z;
};

class OutOfRange : public ::testing::TestWithParam<RangeCase> {};

// Queries outside the grid must answer quietly with false or 0, so callers may ask about
// neighbours of edge tiles without checking first.
TEST_P(OutOfRange, IsNeitherWalkableNorFree) {
    SmallGrid small;
    const CPathGrid& grid = small.grid;
    EXPECT_FALSE(grid.IsWalkable(GetParam().x, GetParam().z));
    EXPECT_FALSE(grid.IsWalkableAndFree(GetParam().x, GetParam().z));
    EXPECT_EQ(grid.OccupantCount(GetParam().x, GetParam().z), 0);
}

// Each axis has to be checked by itself. With width 8, x 14 on row 0 gives index 14, which is
// inside the 48 bytes but belongs to tile (6, 1). The most negative value would overflow if it
// were multiplied by the width before the check.
INSTANTIATE_TEST_SUITE_P(Cases, OutOfRange,
                         ::testing::Values(RangeCase{"x minus one", -1, 0}, RangeCase{"z minus one", 0, -1},
                                           RangeCase{"x at the width", 8, 0}, RangeCase{"z at the height", 0, 6},
                                           RangeCase{"x wide enough to wrap a row", 8 + 6, 0},
                                           RangeCase{"most negative", INT32_MIN, INT32_MIN}),
                         kRowName);

TEST(OutOfRange, AGridNotYetBuiltHasNoTiles) {
    CPathGrid grid;
    // With no tiles there is nothing to count, so both calls must do nothing, whichever comes
    // first.
    grid.Vacate(At(0, 0));
    grid.Occupy(At(0, 0));
    EXPECT_FALSE(grid.IsWalkable(0, 0));
    EXPECT_EQ(grid.FindPath(1, 0, 0, 0), nullptr);
}

// A failed map load hands over no walk bytes: nothing may be walkable, whatever the dimensions said.
TEST(OutOfRange, NoWalkBytesLeaveNothingWalkable) {
    // Starting from a built, fully walkable grid shows that the null Build discards the old tiles
    // instead of keeping them.
    SmallGrid small;
    CPathGrid& grid = small.grid;
    grid.Build(nullptr, 8, 6);
    EXPECT_FALSE(grid.IsWalkable(0, 0));
    grid.Occupy(At(0, 0));
    EXPECT_EQ(grid.OccupantCount(0, 0), 0);
    EXPECT_EQ(grid.FindPath(1, 0, 0, 0), nullptr);
}

// Each row has just one pair out of order, so swapping both pairs together would fail: the first
// row would come out as {4, 7, 9, 2}.
TEST(RectOrder, NormalizeSwapsOnlyWhatIsOutOfOrder) {
    struct Row { GridRect in, out; };
    const Row kRows[] = {
        {{9, 2, 4, 7}, {4, 2, 9, 7}},   // left and right swapped, top and bottom kept
        {{1, 8, 3, 5}, {1, 5, 3, 8}},   // top and bottom swapped, left and right kept
    };
    for (const Row& row : kRows) {
        // NormalizeRect works in place, so it gets a copy and the table stays constant.
        GridRect r = row.in;
        CPathGrid::NormalizeRect(r);
        // Comparing vectors lets a failure print all four edges at once.
        EXPECT_EQ(std::vector<int>({r.left, r.top, r.right, r.bottom}),
                  std::vector<int>({row.out.left, row.out.top, row.out.right, row.out.bottom}));
    }
}

}  // namespace
