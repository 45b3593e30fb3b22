#pragma once
// Writes the four region files: ".ma1" ground tiles, ".ma2" walk grid, ".ma3" object grid with its
// placements, ".ma5" byte layer. Bytes the client does not interpret are written as 0.
#include <cstdint>
#include <vector>

#include "world/CWorldMap.h"

std::vector<uint8_t> WriteMa1(const MapHeader& header, const std::vector<MapCell>& cells);
// ".ma2" and ".ma5": the header and one byte per cell.
std::vector<uint8_t> WriteCellBytes(const MapHeader& header, const std::vector<uint8_t>& bytes);
// The counts in the header are the list sizes as they stand (a test may make them lie afterwards).
std::vector<uint8_t> WriteMa3(const MapHeader& header, const CWorldMap::ObjectLayer& layer);

// The header of a region w by h tiles.
MapHeader RegionHeader(uint16_t w, uint16_t h);
