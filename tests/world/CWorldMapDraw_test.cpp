// Drawing the region: the sample region 1 drawn around its spawn tile shows its ground, walls, water
// and buildings where the map puts them, and a placement is drawn once a frame however many cells
// refer to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/CTableMgr.h"
#include "gfx/CCamera.h"
#include "gfx/CMatrix4.h"
#include "gfx/CTexArchive.h"
#include "gfx/ModelMath.h"
#include "tools/formats/MapFileWriter.h"
#include "tools/sampledata/SampleMaps.h"
#include "tools/sampledata/SampleView.h"
#include "world/CBuildingSet.h"
#include "world/CCharacter.h"
#include "world/CTerrainSet.h"
#include "world/CWorldMap.h"
#include "world/SampleArt.h"
#include "world/SampleCharacter.h"
#include "world/SceneRecorder.h"

namespace {

constexpr int kW = 640, kH = 480;

// A frame of the world as the game scene draws it: the back buffer and depth cleared, the map first.
class WorldFrame : public SampleArt {
protected:
    void SetUp() override {
        SampleArt::SetUp();
        SetUpWorldDevice();
    }
    void TearDown() override {
        map.Release();
        SampleArt::TearDown();
    }
    void DrawFrame() {
        D3DDevice->Clear(0, nullptr, platform::raster::kClearTarget | platform::raster::kClearZBuffer, 0, 1.0f);
        ASSERT_TRUE(D3DDevice->BeginScene());
        map.Draw();
        ASSERT_TRUE(D3DDevice->EndScene());
    }
    std::vector<uint16_t> Frame() const {
        std::vector<uint16_t> v;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) v.push_back(uint16_t(Px(BackBuffer, x, y)));
        return v;
    }
    static int Differing(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b) {
        int n = 0;
        for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) n += a[i] != b[i];
        return n + int(std::max(a.size(), b.size()) - std::min(a.size(), b.size()));
    }
    // Looks at a world point from an eye offset in render coordinates.
    void LookAtWorld(float worldX, float worldZ, Vector3 eyeOffset) {
        Camera.target = Vector3{worldX - float(map.OriginX()), 0.0f, float(map.OriginZ()) - worldZ};
        Camera.SetEyeXYZ(Camera.target.x + eyeOffset.x, Camera.target.y + eyeOffset.y, Camera.target.z + eyeOffset.z);
        Camera.ApplyView();
    }

    CWorldMap map;
};

// ---- sample region 1 around its spawn ----

class SampleRegionFrame : public WorldFrame {
protected:
    void SetUp() override {
        WorldFrame::SetUp();
        ASSERT_TRUE(map.LoadMap(1, nullptr));
        LookAtSampleSpawn(map, 1);
        // From above the pond's near shore, looking across it and the path at the walled edge.
        LookAtWorld(101.8f * 1200, 95.5f * 1200, {0, 6000, -9000});
        DrawFrame();
        CMatrix4 viewProjection;
        platform::raster::Matrix view, projection;
        D3DDevice->GetTransform(platform::raster::kTransformView, &view);
        D3DDevice->GetTransform(platform::raster::kTransformProjection, &projection);
        const CMatrix4 v = FromRasterMatrix(view), p = FromRasterMatrix(projection);
        v.Multiply(&viewProjection, &p);
        viewProjection.Inverse(&m_inverse);
    }

    // The render point where the line of sight of pixel (x, y) meets a plane: `axis` 0, 1 or 2 of the
    // point equals `value`. Pixel centres lie on whole coordinates, as the device samples them.
    std::optional<Vector3> PixelOnPlane(int x, int y, int axis, float value) const {
        const float sx = float(x) / (kW / 2) - 1, sy = 1 - float(y) / (kH / 2);
        auto at = [&](float z) {
            const CMatrix4& m = m_inverse;
            const float w = sx * m._14 + sy * m._24 + z * m._34 + m._44;
            return Vector3{(sx * m._11 + sy * m._21 + z * m._31 + m._41) / w,
                           (sx * m._12 + sy * m._22 + z * m._32 + m._42) / w,
                           (sx * m._13 + sy * m._23 + z * m._33 + m._43) / w};
        };
        const Vector3 a = at(0), b = at(1);
        const float pa = (&a.x)[axis], pb = (&b.x)[axis];
        if (pa == pb) return std::nullopt;
        const float t = (value - pa) / (pb - pa);
        if (t < 0 || t > 1) return std::nullopt;
        return Vector3{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    // Whether the depth of pixel (x, y) says the nearest thing drawn there is at render point p.
    bool Shows(int x, int y, const Vector3& p, float tolerance) const {
        Vector3 seen;
        map.UnprojectScreenPoint(&seen, x, y);
        return std::fabs(seen.x - p.x) < tolerance && std::fabs(seen.y - p.y) < tolerance &&
               std::fabs(seen.z - p.z) < tolerance;
    }
    // The texel a bilinear sample at (u, v) reads, when the texels it weighs are all one colour. Texel
    // centres lie at half coordinates; a quarter texel of slack each way for the device's rounding.
    static std::optional<uint16_t> SolidTexel(Surface* texture, float u, float v) {
        if (!texture || u < 0 || u > 1 || v < 0 || v > 1) return std::nullopt;
        const float tu = u * float(texture->Width()) - 0.5f, tv = v * float(texture->Height()) - 0.5f;
        constexpr float kSlack = 0.25f;
        std::optional<uint16_t> colour;
        for (int y = int(std::floor(tv - kSlack)); y <= int(std::floor(tv + kSlack)) + 1; ++y)
            for (int x = int(std::floor(tu - kSlack)); x <= int(std::floor(tu + kSlack)) + 1; ++x) {
                const int cx = std::clamp(x, 0, texture->Width() - 1), cy = std::clamp(y, 0, texture->Height() - 1);
                const uint16_t t = uint16_t(Px(texture, cx, cy));
                if (colour && *colour != t) return std::nullopt;
                colour = t;
            }
        return colour;
    }

    struct Probe {
        int x, y;
        uint16_t expected;
    };
    // Every pixel (on a coarse grid) whose line of sight meets a plane where `locate` puts a textured
    // surface that the depth shows as the nearest thing, with a solid texel there.
    std::vector<Probe> ProbesOn(int axis, float value, const std::function<std::optional<std::pair<Surface*, std::pair<float, float>>>(const Vector3&)>& locate) const {
        std::vector<Probe> probes;
        for (int y = 2; y < kH - 2; y += 3)
            for (int x = 2; x < kW - 2; x += 3) {
                const std::optional<Vector3> p = PixelOnPlane(x, y, axis, value);
                if (!p) continue;
                const auto where = locate(*p);
                if (!where || !Shows(x, y, *p, 60.0f)) continue;
                if (const auto texel = SolidTexel(where->first, where->second.first, where->second.second))
                    probes.push_back({x, y, *texel});
            }
        return probes;
    }
    void ExpectProbes(const std::vector<Probe>& probes, size_t atLeast, const char* what) const {
        EXPECT_GE(probes.size(), atLeast) << what << " is not on the screen where the map puts it";
        int wrong = 0;
        for (const Probe& p : probes)
            if (Px(BackBuffer, p.x, p.y) != p.expected && ++wrong <= 5)
                ADD_FAILURE() << what << " at pixel (" << p.x << ", " << p.y << "): 0x" << std::hex
                              << Px(BackBuffer, p.x, p.y) << ", texel 0x" << p.expected;
    }

    // Within a third of a tile of a wall panel, where the wall's foot hides the ground behind it.
    bool NearWall(float tileX, float tileZ) const {
        const int tx = int(tileX), tz = int(tileZ);
        const float fx = tileX - float(tx), fz = tileZ - float(tz);
        auto wall = [&](int x, int z, uint8_t mesh) {
            const MapCell* c = map.Cell(x, z);
            return c && c->wallMesh == mesh;
        };
        return (fz < 0.34f && wall(tx, tz, 1)) || (fz > 0.66f && wall(tx, tz + 1, 1)) ||
               (fx < 0.34f && wall(tx, tz, 2)) || (fx > 0.66f && wall(tx + 1, tz, 2));
    }
    // Within a cell of a building or a tree, whose foot hides the ground behind it.
    bool NearObject(float cellX, float cellZ) const {
        for (int z = int(cellZ) - 1; z <= int(cellZ) + 1; ++z)
            for (int x = int(cellX) - 1; x <= int(cellX) + 1; ++x)
                if (x >= 0 && z >= 0 && x < map.CellsWide() && z < map.CellsHigh() &&
                    map.ObjectGrid()[size_t(z) * map.CellsWide() + size_t(x)] != 0)
                    return true;
        return false;
    }
    float WorldX(const Vector3& p) const { return float(map.OriginX()) + p.x; }
    float WorldZ(const Vector3& p) const { return float(map.OriginZ()) - p.z; }

    CMatrix4 m_inverse;
};

TEST_F(SampleRegionFrame, GroundShowsItsTileTextureWhereNoWaterCoversIt) {
    CTexArchive& textures = map.TerrainSet()->TerrainTextures();
    const auto probes = ProbesOn(1, 0.0f, [&](const Vector3& p) -> std::optional<std::pair<Surface*, std::pair<float, float>>> {
        const float x = WorldX(p) / 1200, z = WorldZ(p) / 1200;
        const MapCell* cell = map.Cell(int(x), int(z));
        if (!cell || cell->groundMesh == 0 || cell->waterTexture != 0 || NearWall(x, z) || NearObject(x * 3, z * 3))
            return std::nullopt;
        // The tile's texture runs along +x and +z of the world from its corner.
        return std::pair{textures.TextureAt(cell->groundTexture - 1u), std::pair{x - std::floor(x), z - std::floor(z)}};
    });
    ExpectProbes(probes, 500, "the ground");
}

TEST_F(SampleRegionFrame, WallStandsOnTheLowEdgeOfItsTile) {
    // The walled row of the spawn's place: panels along x on the low-z edge of tile row 93, 300 high.
    const float wallZ = 93 * 1200.0f;
    CTexArchive& textures = map.TerrainSet()->WallTextures();
    const auto probes = ProbesOn(2, float(map.OriginZ()) - wallZ, [&](const Vector3& p) -> std::optional<std::pair<Surface*, std::pair<float, float>>> {
        const float x = WorldX(p) / 1200;
        const MapCell* cell = map.Cell(int(x), 93);
        if (!cell || cell->wallMesh != 1 || p.y < 0 || p.y > 300) return std::nullopt;
        return std::pair{textures.TextureAt(cell->wallTexture - 1u), std::pair{x - std::floor(x), 1 - p.y / 300}};
    });
    ExpectProbes(probes, 20, "the wall");
}

TEST_F(SampleRegionFrame, BuildingRoofStandsOverItsPlacement) {
    const std::vector<BuildingPlacement>& placements = map.BuildingSet()->Placements();
    ASSERT_FALSE(placements.empty());
    // The spawn's first building: kind 1 on the corner of cells (297, 288), its roof 600 up.
    const BuildingPlacement& b = placements[0];
    ASSERT_EQ(b.kind, 1);
    ASSERT_EQ(b.x, 297 * 400);
    ASSERT_EQ(b.z, 288 * 400);
    Surface* roof = map.BuildingSet()->Textures().TextureAt(TableMgr.GetBuilding(0)->objectTextures[1] - 1u);
    const auto probes = ProbesOn(1, 600.0f, [&](const Vector3& p) -> std::optional<std::pair<Surface*, std::pair<float, float>>> {
        const float lx = WorldX(p) - float(b.x), lz = WorldZ(p) - float(b.z);
        if (std::fabs(lx) > 400 || std::fabs(lz) > 400) return std::nullopt;
        return std::pair{roof, std::pair{(lx + 400) / 800, (lz + 400) / 800}};
    });
    ExpectProbes(probes, 10, "the building's roof");
}

TEST_F(SampleRegionFrame, ClearWaterIsBlendedOverTheShoreAboveTheGround) {
    // The clear pond: tiles (103..105, 95..97), water kind 1 over sand.
    int seen = 0;
    for (int y = 2; y < kH - 2; y += 5)
        for (int x = 2; x < kW - 2; x += 5) {
            Vector3 p;
            map.UnprojectScreenPoint(&p, x, y);
            const float tx = WorldX(p) / 1200, tz = WorldZ(p) / 1200;
            // Well inside the pond, where the waves cannot uncover the shore.
            if (tx < 103.2f || tx > 105.8f || tz < 95.2f || tz > 97.8f) continue;
            ++seen;
            EXPECT_GT(p.y, 20.0f) << "the surface stands above the ground at (" << x << ", " << y << ")";
            const uint32_t c = Px(BackBuffer, x, y);
            const int r = int(c >> 11) << 3, g = int((c >> 5) & 63) << 2, bl = int(c & 31) << 3;
            // Blue water (60, 120, 200) two thirds over sand (200, 180, 130), either with its speckle.
            EXPECT_GT(bl, g) << x << "," << y;
            EXPECT_GT(g, r) << x << "," << y;
            EXPECT_GE(r, 72) << "the sand shows through at (" << x << ", " << y << ")";
            EXPECT_LE(r, 112) << x << "," << y;
        }
    EXPECT_GE(seen, 200) << "the pond is not on the screen where the map puts it";
}

TEST_F(SampleRegionFrame, NothingIsDrawnBeyondTheFifteenTilesAroundTheOrigin) {
    // Beyond the far edge of the drawn window the clear colour stays: the top rows of this view.
    for (int x = 0; x < kW; x += 8) EXPECT_EQ(Px(BackBuffer, x, 2), 0u) << x;
}

// ---- a small region of our own ----

// Region 1 replaced by 15 x 15 tiles without ground, holding what a test puts in it.
class OwnRegionFrame : public WorldFrame {
protected:
    void SetUp() override {
        WorldFrame::SetUp();
        region.header = RegionHeader(15, 15);
        region.cells.resize(region.header.TileCount());
        region.walk.assign(region.header.CellCount(), 1);
        region.layer5.assign(region.header.CellCount(), 0);
        region.objects.grid.assign(region.header.CellCount(), 0);
    }
    // A building placement at the middle of cell (cx, cz), referred to from the cells `cellsEachWay`
    // around it.
    void AddBuilding(uint16_t kind, int cx, int cz, int cellsEachWay, uint8_t fadeState) {
        BuildingPlacement p;
        p.kind = kind;
        p.fadeState = fadeState;
        p.x = cx * 400 + 200;
        p.z = cz * 400 + 200;
        region.objects.buildings.push_back(p);
        region.objects.refs.push_back({uint16_t(region.objects.buildings.size()), 0});
        for (int z = cz - cellsEachWay; z <= cz + cellsEachWay; ++z)
            for (int x = cx - cellsEachWay; x <= cx + cellsEachWay; ++x)
                region.objects.grid[size_t(z) * region.header.w2 + size_t(x)] = uint16_t(region.objects.refs.size());
    }
    void Load() {
        auto write = [&](int kind, const std::vector<uint8_t>& bytes) {
            std::string path = CWorldMap::RegionFilePath(1, kind);
            std::replace(path.begin(), path.end(), '\\', '/');
            std::ofstream(world->Folder() + "/" + path, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        };
        write(1, WriteMa1(region.header, region.cells));
        write(2, WriteCellBytes(region.header, region.walk));
        write(3, WriteMa3(region.header, region.objects));
        write(5, WriteCellBytes(region.header, region.layer5));
        ASSERT_TRUE(map.LoadMap(1, nullptr));
        map.SetCamera(9000, 9000);   // origin (0, 0)
    }
    std::vector<uint16_t> DrawPlacementFrame(int times) {
        D3DDevice->Clear(0, nullptr, platform::raster::kClearTarget | platform::raster::kClearZBuffer, 0, 1.0f);
        D3DDevice->BeginScene();
        BuildingPlacement& p = map.BuildingSet()->Placements()[0];
        for (int i = 0; i < times; ++i) map.BuildingSet()->DrawPlacement(p, float(p.x), 0.0f, float(-p.z));
        D3DDevice->EndScene();
        return Frame();
    }

    SampleRegion region;
};

TEST_F(OwnRegionFrame, PlacementReferredToFromNineCellsIsDrawnOnceAFrame) {
    // Cells 20..22 by 20..22 all refer to one building, in fade state 1: its walls are drawn blended
    // from their corner colours, so a second draw in the same frame would show.
    AddBuilding(1, 21, 21, 1, 1);
    int referring = 0;
    for (uint16_t v : region.objects.grid) referring += v == 1;
    ASSERT_EQ(referring, 9);
    Load();
    for (ObjGroup& g : map.BuildingSet()->Archive().Groups())
        for (ObjMesh& o : g.objects)
            for (LitVertex& v : o.litVertices) v.diffuse = (v.diffuse & 0x00FFFFFFu) | 0x80000000u;
    LookAtWorld(21 * 400 + 200, 21 * 400 + 200, {1500, 3000, -3000});

    const std::vector<uint16_t> once = DrawPlacementFrame(1), twice = DrawPlacementFrame(2);
    ASSERT_NE(once, twice) << "a second draw must be visible for this test to mean anything";
    for (int frame = 0; frame < 3; ++frame) {
        DrawFrame();
        EXPECT_EQ(Differing(Frame(), once), 0) << "pixels unlike a single draw in frame " << frame;
    }
}

struct StateCase {
    const char* name;
    uint32_t state, value;
};

// What every draw of the region leaves on the device, whatever it drew: the states the characters,
// effects and windows drawn after it start from.
const StateCase kRestoredStates[] = {
    {"alpha blending off", platform::raster::kRsAlphaBlendEnable, 0},
    {"source blend ONE", platform::raster::kRsSrcBlend, platform::raster::kBlendOne},
    {"destination blend ZERO", platform::raster::kRsDestBlend, platform::raster::kBlendZero},
    {"alpha test off", platform::raster::kRsAlphaTestEnable, 0},
    {"alpha function ALWAYS", platform::raster::kRsAlphaFunc, platform::raster::kCmpAlways},
    {"alpha reference 0", platform::raster::kRsAlphaRef, 0},
    {"culling CCW", platform::raster::kRsCullMode, platform::raster::kCullCCW},
    {"ambient from COLOR2", platform::raster::kRsAmbientMaterialSource, platform::raster::kMcsColor2},
    {"specular from COLOR2", platform::raster::kRsSpecularMaterialSource, platform::raster::kMcsColor2},
    {"emissive from MATERIAL", platform::raster::kRsEmissiveMaterialSource, platform::raster::kMcsMaterial},
};

TEST_F(OwnRegionFrame, EveryStateSetForWaterFadesAndLeavesIsRestored) {
    // Clear water (blended), a fading building and a tree with cut-out leaves, all in view.
    for (int t = 5; t <= 7; ++t) {
        MapCell& c = region.cells[size_t(7) * 15 + size_t(t)];
        c.groundMesh = 3;
        c.groundTexture = 4;
        c.waterKind = 1;
        c.waterTexture = 5;
    }
    AddBuilding(2, 21, 21, 1, 2);
    NaturePlacement tree;
    tree.kind = 1;
    tree.x = 24 * 400 + 200;
    tree.z = 20 * 400 + 200;
    region.objects.natures.push_back(tree);
    region.objects.refs.push_back({0, 1});
    region.objects.grid[size_t(20) * region.header.w2 + 24] = uint16_t(region.objects.refs.size());
    Load();
    for (ObjGroup& g : map.BuildingSet()->Archive().Groups())
        for (ObjMesh& o : g.objects) o.fadingIn = true;
    LookAtWorld(21 * 400, 21 * 400, {0, 5000, -5000});
    DrawFrame();
    ASSERT_NE(Frame(), std::vector<uint16_t>(size_t(kW) * kH, 0)) << "something is drawn";
    for (const StateCase& c : kRestoredStates) {
        uint32_t value = ~0u;
        ASSERT_TRUE(D3DDevice->GetRenderState(c.state, &value)) << c.name;
        EXPECT_EQ(value, c.value) << c.name;
    }
    uint32_t alphaOp = 0;
    D3DDevice->GetTextureStageState(0, platform::raster::kTssAlphaOp, &alphaOp);
    EXPECT_EQ(alphaOp, platform::raster::kTopSelectArg1) << "stage 0 alpha SELECTARG1";
}

// ---- sample region 1 with two characters ----

// The world as the game shows it: the region around the spawn, then two characters standing on the
// spawn cell and two cells east of it, their bodies in the 3D pass and their names above them.
class SampleRegionWithCharacters : public WorldFrame {
protected:
    void SetUp() override {
        WorldFrame::SetUp();
        ASSERT_TRUE(map.LoadMap(1, nullptr));
        LookAtSampleSpawn(map, 1);
        scene.map = &map;
        scene.font = platform::text::CreateFont(12, 6, 100, "돋움");
        scene.options[3] = 1;
        const SampleCell spawn = SampleSpawnTile(1);
        MakeSampleCharacter(hong, 1, "Hong", float(spawn.x), float(spawn.z));
        MakeSampleCharacter(baek, 4, "Baek", float(spawn.x + 2), float(spawn.z));
    }
    void DrawWorld(bool withCharacters) {
        D3DDevice->Clear(0, nullptr, platform::raster::kClearTarget | platform::raster::kClearZBuffer, 0, 1.0f);
        ASSERT_TRUE(D3DDevice->BeginScene());
        map.Draw();
        if (withCharacters) {
            hong.Draw3D();
            baek.Draw3D();
        }
        ASSERT_TRUE(D3DDevice->EndScene());
        if (withCharacters) {
            hong.Draw2D();
            baek.Draw2D();
        }
    }

    SceneRecorder scene;   // the region and the label font a render needs
    CCharacter hong, baek;
};

TEST_F(SampleRegionWithCharacters, BodiesStandOnTheirCellsWithTheirNamesAbove) {
    DrawWorld(false);
    const std::vector<uint16_t> ground = Frame();
    DrawWorld(true);
    const std::vector<uint16_t> world = Frame();
    ASSERT_GT(std::count_if(ground.begin(), ground.end(), [](uint16_t v) { return v != 0; }), kW * kH / 2)
        << "the region is drawn";
    ASSERT_TRUE(boxes.empty()) << boxes.front();
    for (CCharacter* c : {&hong, &baek}) {
        const Vector3 feet = c->RenderPosition();
        const ScreenPoint base = ProjectToScreen(feet.x, feet.y, feet.z);
        const ScreenPoint head = ProjectToScreen(feet.x, feet.y + 300.0f, feet.z);
        int body = 0, below = 0;
        for (int y = std::max(0, int(head.y)); y < std::min(kH, int(base.y)); ++y)
            for (int x = std::max(0, int(base.x) - 10); x < std::min(kW, int(base.x) + 10); ++x)
                body += world[size_t(y) * kW + x] != ground[size_t(y) * kW + x];
        for (int y = std::max(0, int(base.y) + 30); y < std::min(kH, int(base.y) + 60); ++y)
            for (int x = std::max(0, int(base.x) - 40); x < std::min(kW, int(base.x) + 40); ++x)
                below += world[size_t(y) * kW + x] != ground[size_t(y) * kW + x];
        EXPECT_GT(body, 50) << c->record.Name() << ": the body stands on its cell";
        EXPECT_EQ(below, 0) << c->record.Name() << ": the ground below its feet is untouched";
        if (platform::text::FontCellHeight(scene.font) == 0) continue;
        // The label anchor: the body's root (its hips) raised by 100 and by the kind's label height.
        const Vector3 root = AffinePoint(c->worldMatrix, c->body.RootPosition());
        const ScreenPoint anchor = ProjectToScreen(root.x, root.y + 100.0f + float(c->kindRecord->labelHeight), root.z);
        int white = 0;
        for (int y = std::max(0, int(anchor.y) - 14); y < std::min(kH, int(anchor.y)); ++y)
            for (int x = std::max(0, int(anchor.x) - 60); x < std::min(kW, int(anchor.x) + 60); ++x)
                white += world[size_t(y) * kW + x] == 0xFFFF && ground[size_t(y) * kW + x] != 0xFFFF;
        EXPECT_GT(white, 10) << c->record.Name() << ": its name line above it";
    }
}

}  // namespace
