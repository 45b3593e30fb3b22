#pragma once
// Where the sample regions place a player: the sample maps keep the tile clear, the loopback server
// places the player and the world's people round it.
#include <algorithm>

struct SampleCell {
    int x = 0, z = 0;
};

// The 400-unit cell a player of map 1..4 is placed on: walkable, nothing standing on it.
inline SampleCell SampleSpawnTile(int mapNumber) {
    static constexpr SampleCell kSpawns[4] = {{300, 300}, {300, 300}, {300, 300}, {260, 260}};
    return kSpawns[std::clamp(mapNumber, 1, 4) - 1];
}
