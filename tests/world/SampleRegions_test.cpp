// The sample folder's four regions load behind the loading screen, are big enough for their warp
// gates, and every number they hold names a mesh, texture or record that exists.
#include <gtest/gtest.h>

#include <vector>

#include "data/CResourceCache.h"
#include "platform/Window.h"
#include "scenes/CSubProcLoading.h"
#include "tools/sampledata/SampleMaps.h"
#include "tools/sampledata/SampleTables.h"
#include "world/CBuildingSet.h"
#include "world/CNatureSet.h"
#include "world/CTerrainSet.h"
#include "world/CWorldMap.h"
#include "world/SampleArt.h"

namespace {

// Adds the window's present count and last frame to the sample world, for the loading screen test,
// and two helpers that look at the grids of a loaded map.
class SampleRegions : public SampleArt {
protected:
    void SetUp() override {
        SampleArt::SetUp();
        platform::window::ResetForTests();
        // Asked for after the reset; the loading test reads its pixels from the frame kept here.
        platform::window::KeepLastFrame(true);
    }
    void TearDown() override {
        // The menu images are freed while the device still exists, because the base's TearDown
        // takes the device away.
        ResourceCache.FreeMenuImages();
        platform::window::ResetForTests();
        SampleArt::TearDown();
    }

    // Counts what stands within 15 tiles (45 cells) of a cell.
    struct Around {
        int walls = 0, clearWater = 0, opaqueWater = 0, buildings = 0, trees = 0;
    };
    // Cells become tiles by dividing by 3: cell 100 lies in tile 33, so tiles 18 to 48 are
    // searched. A tile for which the map returns null is skipped, so a place near the edge simply
    // has fewer tiles to count.
    static Around CountAround(const CWorldMap& map, int cx, int cz) {
        Around a;
        for (int tz = cz / 3 - 15; tz <= cz / 3 + 15; ++tz)
            for (int tx = cx / 3 - 15; tx <= cx / 3 + 15; ++tx)
                if (const MapCell* c = map.Cell(tx, tz)) {
                    a.walls += c->wallMesh != 0;
                    // Water kinds 4 and 5 are the opaque ones; any other kind with a texture
                    // counts as clear.
                    a.clearWater += c->waterTexture != 0 && c->waterKind != 4 && c->waterKind != 5;
                    a.opaqueWater += c->waterTexture != 0 && (c->waterKind == 4 || c->waterKind == 5);
                }
        // The object grid is indexed directly, so the square is clipped to the map first. For cz =
        // 20 the rows run from 0 to 64, as the upper end is left out.
        for (int z = std::max(cz - 45, 0); z < std::min(cz + 45, int(map.CellsHigh())); ++z)
            for (int x = std::max(cx - 45, 0); x < std::min(cx + 45, int(map.CellsWide())); ++x)
                if (uint16_t v = map.ObjectGrid()[size_t(z) * map.CellsWide() + size_t(x)]) {
                    // A grid value counts from 1, with 0 for an empty cell, so v - 1 finds the
                    // reference. What is counted is cells: a reference held by two cells counts
                    // twice.
                    a.buildings += map.PlacementRefs()[v - 1].building != 0;
                    a.trees += map.PlacementRefs()[v - 1].nature != 0;
                }
        return a;
    }
    static bool Walkable(const CWorldMap& map, int x, int z) {
        // The range tests must come first: && stops at the first that fails, so neither grid is
        // indexed with a cell outside the map. A walkable cell has 1 in the walk grid and no
        // object on it.
        return x >= 0 && z >= 0 && x < map.CellsWide() && z < map.CellsHigh() &&
               map.WalkGrid()[size_t(z) * map.CellsWide() + size_t(x)] == 1 &&
               map.ObjectGrid()[size_t(z) * map.CellsWide() + size_t(x)] == 0;
    }
};

TEST_F(SampleRegions, EachLoadsBehindALoadingScreenPresentingPointOneToPointSeven) {
    // One map takes all four regions in turn, so the later loads run on a map that already holds a
    // region.
    CWorldMap map;
    for (uint8_t m = 1; m <= 4; ++m) {
        CSubProcLoading loading;
        const uint64_t presents = platform::window::PresentCount();
        ASSERT_TRUE(map.LoadMap(m, &loading)) << "map " << int(m);
        // The first load brings the object sets as well; every load presents its seven steps.
        EXPECT_EQ(platform::window::PresentCount(), presents + 7) << "map " << int(m);
        // The comparison is exact: the last step has to leave the float 0.7f itself.
        EXPECT_EQ(loading.Fraction(), 0.7f);
        const auto& frame = platform::window::LastFrame();
        ASSERT_EQ(frame.size(), 640u * 480u);
        // Row 455, column 202 is taken as the bar's colour. With 161 pixels the bar runs from
        // column 202 to 362, so 362 must match it and 363 must not.
        const uint16_t bar = frame[455 * 640 + 202];
        EXPECT_EQ(frame[455 * 640 + 202 + 160], bar) << "a bar of 161 pixels";
        EXPECT_NE(frame[455 * 640 + 202 + 161], bar);
        EXPECT_NE(frame[100 * 640 + 100], bar) << "the picture around it";
    }
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_F(SampleRegions, EveryRegionHoldsItsGatesAndDetailedPlacesAroundThemAndTheSpawn) {
    // Made again in memory, these tables give the number of water, building and nature records
    // that the map's kinds are held against.
    const SampleTables tables = MakeSampleTables();
    CWorldMap map;
    for (int m = 1; m <= 4; ++m) {
        ASSERT_TRUE(map.LoadMap(uint8_t(m), nullptr)) << m;
        const SampleCell spawn = SampleSpawnTile(m);
        std::vector<SampleCell> places = {spawn};
        // A gate is x from, z from, x to, z to, with both ends included. Each of its cells must be
        // walkable, and its middle joins the spawn as a place to look around.
        for (const auto& g : SampleGateRects(m)) {
            for (int z = g[1]; z <= g[3]; ++z)
                for (int x = g[0]; x <= g[2]; ++x) EXPECT_TRUE(Walkable(map, x, z)) << "map " << m << " gate " << x << "," << z;
            places.push_back({(g[0] + g[2]) / 2, (g[1] + g[3]) / 2});
        }
        EXPECT_TRUE(Walkable(map, spawn.x, spawn.z)) << "map " << m;
        for (const SampleCell& p : places) {
            const Around a = CountAround(map, p.x, p.z);
            EXPECT_GT(a.walls, 0) << "map " << m << " at " << p.x << "," << p.z;
            EXPECT_GT(a.clearWater, 0) << "map " << m << " at " << p.x << "," << p.z;
            EXPECT_GT(a.opaqueWater, 0) << "map " << m << " at " << p.x << "," << p.z;
            EXPECT_GT(a.buildings, 0) << "map " << m << " at " << p.x << "," << p.z;
            EXPECT_GT(a.trees, 0) << "map " << m << " at " << p.x << "," << p.z;
        }

        // Every number drawn later names something that exists.
        CTerrainSet& terrain = *map.TerrainSet();
        for (const MapCell& c : map.Cells()) {
            // Bit 15 of the ground mesh is masked off before the number is compared: 0x8003 counts
            // as group 3. Groups are numbered from 1.
            ASSERT_GE(c.groundMesh & 0x7FFF, 1);
            ASSERT_LE(c.groundMesh & 0x7FFF, int(terrain.TerrainArchive().GroupCount()));
            // The subtraction is unsigned, so texture 0 would ask for a huge index instead of -1.
            ASSERT_NE(terrain.TerrainTextures().TextureAt(c.groundTexture - 1u), nullptr);
            // Wall mesh 0 means no wall, and the wall texture is then left unchecked.
            if (c.wallMesh) {
                ASSERT_LE(c.wallMesh, int(terrain.WallArchive().GroupCount()));
                ASSERT_NE(terrain.WallTextures().TextureAt(c.wallTexture - 1u), nullptr);
            }
            if (c.waterTexture) {
                ASSERT_NE(terrain.TerrainTextures().TextureAt((c.waterTexture & 0x7FFFu) - 1u), nullptr);
                ASSERT_GE(c.waterKind, 1);
                ASSERT_LE(c.waterKind, int(tables.water.size()));
            }
        }
        CBuildingSet& buildings = *map.BuildingSet();
        for (const BuildingPlacement& p : buildings.Placements()) {
            ASSERT_GE(p.kind, 1);
            ASSERT_LE(p.kind, int(tables.building.size()));
            const BuildingRecord& r = tables.building[p.kind - 1u];
            ASSERT_LE(r.groupNumber, buildings.Archive().GroupCount());
            const ObjGroup& g = buildings.Archive().Groups()[r.groupNumber - 1u];
            // Object k of the group takes the record's texture k, so only as many textures are
            // checked as the group has objects.
            for (size_t k = 0; k < g.objects.size(); ++k) ASSERT_NE(buildings.Textures().TextureAt(r.objectTextures[k] - 1u), nullptr);
            ASSERT_FALSE(g.objects[0].litVertices.empty()) << "the fading walls have corner colours";
        }
        CNatureSet& natures = *map.NatureSet();
        for (const NaturePlacement& p : natures.Placements()) {
            ASSERT_GE(p.kind, 1);
            ASSERT_LE(p.kind, int(tables.nature.size()));
            const NatureRecord& r = tables.nature[p.kind - 1u];
            const ObjGroup& g = natures.Archive().Groups()[r.groupNumber - 1u];
            // Nature textures carry a flag in bit 15 that building textures are not masked for:
            // 0x8005 is texture 5, index 4.
            for (size_t k = 0; k < g.objects.size(); ++k)
                ASSERT_NE(natures.Textures().TextureAt((r.objectTextures[k] & 0x7FFFu) - 1u), nullptr);
        }
    }
    // Looked at after the loop, so it concerns the fourth region: 519 cells are 173 tiles of 3.
    EXPECT_EQ(map.CellsWide(), 519);
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
