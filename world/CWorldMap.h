#pragma once
// The current region: its ground tiles (terrain, walls, water), the walk grid, the object grid with
// the placements it points at, the fifth byte layer, the camera origin, and the three object sets
// that serve every region once loaded.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "gfx/CBaseObject.h"
#include "gfx/Vector3.h"
#include "world/BuildingPlacement.h"
#include "world/MapCell.h"
#include "world/MapHeader.h"
#include "world/NaturePlacement.h"
#include "world/PlacementRef.h"

class CBuildingSet;
class CLoadProgress;
class CNatureSet;
class CTerrainSet;

class CWorldMap : public CBaseObject {
public:
    // What a ".ma3" file holds, as read; every index in it refers to something that exists.
    struct ObjectLayer {
        std::vector<uint16_t> grid;                  // one per cell, 0 empty, else a 1-based reference
        std::vector<PlacementRef> refs;
        std::vector<uint16_t> refValues;             // the K values, kept
        std::vector<BuildingPlacement> buildings;
        std::vector<uint16_t> buildingValues;        // the C1 values, kept
        std::vector<NaturePlacement> natures;
        std::vector<uint16_t> natureValues;          // the C2 values, kept
    };

    CWorldMap();
    ~CWorldMap() override;
    CWorldMap(const CWorldMap&) = delete;
    CWorldMap& operator=(const CWorldMap&) = delete;

    // Loads region 1..4 whole, reporting 0.1 to 0.7 on the caller's loading screen (null: nothing).
    // On failure nothing of the region stays: no grid, no walkable cell.
    bool LoadMap(uint8_t mapNumber, CLoadProgress* progress);
    void FreeMapData();   // the region's data; the object sets stay
    void Release();       // the region's data and the object sets

    // Each reads its file whole and keeps its part; false (the map unchanged) for a missing, short or
    // inconsistent file, or one whose header differs from the files read before it.
    bool ReadMa1(const char* path);
    bool ReadMa2(const char* path);
    bool ReadMa3(const char* path);
    bool ReadMa5(const char* path);

    // The parsers behind them. `expected` is the header of the files already read, or null.
    static bool ParseMa1(std::span<const uint8_t> file, const MapHeader* expected, MapHeader& header,
                         std::vector<MapCell>& cells);
    // ".ma2" and ".ma5" share their shape: the header and one byte per cell.
    static bool ParseCellBytes(std::span<const uint8_t> file, const MapHeader* expected, MapHeader& header,
                               std::vector<uint8_t>& bytes);
    static bool ParseMa3(std::span<const uint8_t> file, const MapHeader* expected, MapHeader& header,
                         ObjectLayer& layer);

    // Follows the local player's world position and moves the water on.
    void Update(const Vector3& playerPosition);
    void SetCamera(int32_t x, int32_t z);

    // Draws the ground, walls, water, buildings and nature around the camera origin; once a frame.
    void Draw();

    // The render-coordinate point under a back-buffer pixel, read from the depth the last frame left.
    // A pixel outside the back buffer reads the nearest edge pixel; without a readable depth buffer
    // the answer is the far-plane point at the centre of the view. Returns out.
    Vector3* UnprojectScreenPoint(Vector3* out, int32_t screenX, int32_t screenY) const;
    // The 400-unit cell under a render point, as floats (cell x, 0, cell z); y is ignored.
    Vector3* ViewToGridCell(Vector3* out, float x, float y, float z) const;
    // The world position of a render point on the ground, (ox + x, 0, oz - z); y is ignored.
    Vector3* ViewToWorld(Vector3* out, float x, float y, float z) const;

    // The region's files, "" for a map number outside 1..4; kind is 1, 2, 3 or 5.
    static std::string RegionFilePath(uint8_t mapNumber, int kind);

    uint16_t TilesWide() const { return m_header.w; }
    uint16_t TilesHigh() const { return m_header.h; }
    uint16_t CellsWide() const { return m_header.w2; }
    uint16_t CellsHigh() const { return m_header.h2; }
    const MapCell* Cell(int tileX, int tileZ) const;   // null outside the region
    const std::vector<MapCell>& Cells() const { return m_cells; }
    // The walk grid, CellsWide x CellsHigh bytes row by row (1 walkable); null when no region is loaded.
    const uint8_t* WalkGrid() const { return m_walk.empty() ? nullptr : m_walk.data(); }
    const std::vector<uint8_t>& Ma5Bytes() const { return m_ma5; }
    const std::vector<uint16_t>& ObjectGrid() const { return m_objectGrid; }
    const std::vector<PlacementRef>& PlacementRefs() const { return m_refs; }
    const std::vector<uint16_t>& RefValues() const { return m_refValues; }

    int32_t OriginX() const { return m_originX; }
    int32_t OriginZ() const { return m_originZ; }
    uint8_t FrameParity() const { return m_frameParity; }

    CTerrainSet* TerrainSet() const { return m_terrain.get(); }
    CBuildingSet* BuildingSet() const { return m_buildings.get(); }
    CNatureSet* NatureSet() const { return m_natures.get(); }

    static constexpr int32_t kTileUnits = 1200;
    static constexpr int32_t kCellUnits = 400;
    static constexpr int32_t kViewUnits = 18000;   // 15 tiles each way are drawn around the player

private:
    const MapHeader* ExpectedHeader() const { return m_haveHeader ? &m_header : nullptr; }
    void KeepHeader(const MapHeader& header);
    bool DropRegion();   // frees what a failing load read so far; false
    bool ReadCellBytes(const char* path, std::vector<uint8_t>& target);

    std::vector<MapCell> m_cells;
    std::vector<uint8_t> m_walk;
    std::vector<uint16_t> m_objectGrid;
    std::vector<uint8_t> m_ma5;
    MapHeader m_header;
    bool m_haveHeader = false;   // a file of this load has been read
    std::vector<PlacementRef> m_refs;
    std::vector<uint16_t> m_refValues;
    int32_t m_originX = 0;
    int32_t m_originZ = 0;
    std::unique_ptr<CTerrainSet> m_terrain;
    std::unique_ptr<CBuildingSet> m_buildings;
    std::unique_ptr<CNatureSet> m_natures;
    uint8_t m_frameParity = 0;
};
