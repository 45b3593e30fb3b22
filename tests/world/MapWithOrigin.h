#pragma once
// A region that holds only its ground tiles, in a scratch game folder of its own: enough for a
// camera origin anywhere in a 40 x 40 region.
#include <cstdint>
#include <vector>

#include "support/ScratchDir.h"
#include "tools/formats/MapFileWriter.h"
#include "world/CWorldMap.h"

class MapWithOrigin {
public:
    MapWithOrigin(int32_t originX, int32_t originZ) {
        const MapHeader header = RegionHeader(40, 40);
        dir.Write("save/pick.ma1", WriteMa1(header, std::vector<MapCell>(header.TileCount())));
        ok = map.ReadMa1("save\\pick.ma1");
        // The origin trails the followed position by half the drawn area.
        map.SetCamera(originX + CWorldMap::kViewUnits / 2, originZ + CWorldMap::kViewUnits / 2);
    }
    ScratchDir dir;
    CWorldMap map;
    bool ok = false;
};
