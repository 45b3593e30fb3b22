#pragma once
// The four sample regions: plain ground with detailed places (walls, water of both kinds, buildings,
// trees) around the spawn tile and around every warp gate, and the scenery archives and textures
// they draw with. Shared by the sample folder, the tests and the benchmarks.
#include <array>
#include <string>
#include <vector>

#include "tools/samplebase/SampleSpawn.h"
#include "world/CWorldMap.h"

struct SampleRegion {
    MapHeader header;
    std::vector<MapCell> cells;
    std::vector<uint8_t> walk;          // 1 walkable, 0 blocked
    CWorldMap::ObjectLayer objects;
    std::vector<uint8_t> layer5;
};

// The warp-gate cells of a map (inclusive rectangles: left, top, right, bottom), kept clear.
std::vector<std::array<int, 4>> SampleGateRects(int mapNumber);

SampleRegion MakeSampleRegion(int mapNumber);
// The region files of maps 1..4 and the terrain, wall, building and nature archives and textures.
bool WriteSampleMaps(const std::string& gameDir);
// Only the scenery archives and textures (what the object sets load).
bool WriteSampleScenery(const std::string& gameDir);
// The loading screen's picture (extern-menu image 6) and bar (image 5).
bool WriteSampleLoadingScreen(const std::string& gameDir);
