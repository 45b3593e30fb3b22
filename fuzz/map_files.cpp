// The four region-file readers: any bytes either give a region whose every list has the size its
// header or counts state and whose every index points into its list, or are refused.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "world/CWorldMap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> file(data, size);

    MapHeader header;
    std::vector<MapCell> cells;
    if (CWorldMap::ParseMa1(file, nullptr, header, cells)) {
        if (cells.size() != header.TileCount() || !header.IsConsistent()) std::abort();
        // The same file read again against another region's header is refused.
        MapHeader other = header;
        other.w = uint16_t(other.w + 1);
        MapHeader again;
        std::vector<MapCell> unused;
        if (CWorldMap::ParseMa1(file, &other, again, unused)) std::abort();
    }

    std::vector<uint8_t> bytes;
    if (CWorldMap::ParseCellBytes(file, nullptr, header, bytes) && bytes.size() != header.CellCount()) std::abort();

    CWorldMap::ObjectLayer layer;
    if (CWorldMap::ParseMa3(file, nullptr, header, layer)) {
        if (layer.grid.size() != header.CellCount()) std::abort();
        for (uint16_t v : layer.grid)
            if (v > layer.refs.size()) std::abort();
        for (const PlacementRef& r : layer.refs)
            if (r.building > layer.buildings.size() || r.nature > layer.natures.size()) std::abort();
    }
    return 0;
}
