// The object sets drawing one tile, one water quad or one placement: numbers that name nothing draw
// nothing, the bit-15 flags, opaque and blended water, the records' object limits, cut-out leaves and
// the building fades.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "data/CTableMgr.h"
#include "gfx/CCamera.h"
#include "gfx/CMatrix4.h"
#include "gfx/GraphicsFixture.h"
#include "gfx/MatrixUtil.h"
#include "support/RowName.h"
#include "support/ScratchDir.h"
#include "tools/sampledata/SampleMaps.h"
#include "tools/sampledata/SampleTables.h"
#include "tools/sampledata/SampleView.h"
#include "world/CBuildingSet.h"
#include "world/CNatureSet.h"
#include "world/CTerrainSet.h"

namespace {

constexpr int kW = 640, kH = 480;

// The sample scenery and tables (changed by the test before Load), the world's device set-up, and a
// camera 8000 above the render origin looking down a little from -z.
class Scenery : public GraphicsFixture {
protected:
    void SetUp() override {
        GraphicsFixture::SetUp();
        tables = MakeSampleTables();
        ASSERT_TRUE(WriteSampleScenery(dir.Path()));
    }
    void TearDown() override {
        TableMgr.FreeAll();
        GraphicsFixture::TearDown();
    }
    void Load() {
        ASSERT_TRUE(WriteSampleTables(dir.Path(), tables));
        ASSERT_TRUE(TableMgr.LoadAll());
        ASSERT_TRUE(terrain.Load());
        ASSERT_TRUE(buildings.Load());
        ASSERT_TRUE(natures.Load());
        SetUpWorldDevice();
        CMatrix4 view;
        const Vector3 eye{0, 8000, -3000}, target{0, 0, 0}, up{0, 1, 0};
        ASSERT_TRUE(BuildViewMatrix(&view, &eye, &target, &up));
        D3DDevice->SetTransform(platform::raster::kTransformView, ToRasterMatrix(view));
    }
    std::vector<uint16_t> Frame(const std::function<void()>& draw) {
        D3DDevice->Clear(0, nullptr, platform::raster::kClearTarget | platform::raster::kClearZBuffer, 0, 1.0f);
        D3DDevice->BeginScene();
        draw();
        D3DDevice->EndScene();
        std::vector<uint16_t> v;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) v.push_back(uint16_t(Px(BackBuffer, x, y)));
        return v;
    }
    static bool Blank(const std::vector<uint16_t>& frame) {
        for (uint16_t p : frame)
            if (p) return false;
        return true;
    }
    // A tile as the map draws it: ground and wall, then its water when it has a water texture.
    std::vector<uint16_t> TileFrame(const MapCell& cell) {
        return Frame([&] {
            terrain.DrawTile(cell, -600, 0, 600);
            if (cell.waterTexture != 0) terrain.DrawWater(cell, -600, 0, 600);
        });
    }
    // The pixel where a render point on the ground shows.
    uint32_t PixelAt(float x, float y, float z) const {
        const ScreenPoint s = ProjectToScreen(x, y, z);
        return Px(BackBuffer, int(s.x), int(s.y));
    }
    // Moves an archive object by (dx, 0, dz) from where it stands.
    static void Shift(ObjMesh& object, float dx, float dz) {
        object.placement._41 += dx;
        object.placement._43 += dz;
    }

    ScratchDir dir;
    SampleTables tables;
    CTerrainSet terrain;
    CBuildingSet buildings;
    CNatureSet natures;
};

MapCell Cell(uint16_t groundMesh, uint16_t groundTexture, uint8_t wallMesh = 0, uint8_t wallTexture = 0,
             uint8_t waterKind = 0, uint16_t waterTexture = 0) {
    MapCell c;
    c.groundMesh = groundMesh;
    c.groundTexture = groundTexture;
    c.wallMesh = wallMesh;
    c.wallTexture = wallTexture;
    c.waterKind = waterKind;
    c.waterTexture = waterTexture;
    return c;
}

struct TileCase {
    const char* name;
    MapCell cell;
    MapCell lookalike;   // what the tile must look like
};

// Water kind 3 has its wave row set to 10 for these rows: beyond the table's ten.
const TileCase kTiles[] = {
    {"bit 15 of the ground mesh is a flag", Cell(0x8003, 1), Cell(3, 1)},
    {"ground mesh 0x8000 names no group", Cell(0x8000, 1), Cell(0, 0)},
    {"ground mesh beyond the terrain archive", Cell(4, 1), Cell(0, 0)},
    {"ground texture 0", Cell(1, 0), Cell(0, 0)},
    {"ground texture beyond the terrain textures", Cell(1, 7), Cell(0, 0)},
    {"wall mesh beyond the wall archive", Cell(1, 1, 3, 1), Cell(1, 1)},
    {"wall texture 0", Cell(1, 1, 1, 0), Cell(1, 1)},
    {"wall texture beyond the wall textures", Cell(1, 1, 1, 3), Cell(1, 1)},
    {"water texture 0x8000 names no texture", Cell(1, 1, 0, 0, 1, 0x8000), Cell(1, 1)},
    {"water texture beyond the terrain textures", Cell(1, 1, 0, 0, 1, 7), Cell(1, 1)},
    {"water kind 0", Cell(1, 1, 0, 0, 0, 5), Cell(1, 1)},
    {"water kind beyond the water table", Cell(1, 1, 0, 0, 6, 5), Cell(1, 1)},
    {"wave row above 9", Cell(1, 1, 0, 0, 3, 5), Cell(1, 1)},
    {"bit 15 of the water texture is a flag", Cell(1, 1, 0, 0, 1, 0x8005), Cell(1, 1, 0, 0, 1, 5)},
};

class Tile : public Scenery, public ::testing::WithParamInterface<TileCase> {
protected:
    void SetUp() override {
        Scenery::SetUp();
        tables.water[2].waveRow = 10;
        Load();
        // Each terrain group in a place of its own, so that the frame tells which one was drawn.
        for (size_t g = 0; g < terrain.TerrainArchive().GroupCount(); ++g)
            Shift(terrain.TerrainArchive().Groups()[g].objects[0], 1300.0f * float(g) - 1300.0f, 0);
    }
};

TEST_P(Tile, LooksLikeItsLookalike) {
    const TileCase& c = GetParam();
    const std::vector<uint16_t> drawn = TileFrame(c.cell), lookalike = TileFrame(c.lookalike);
    EXPECT_EQ(drawn, lookalike);
}

INSTANTIATE_TEST_SUITE_P(Scenery, Tile, ::testing::ValuesIn(kTiles), [](const auto& info) { return RowName(info.param.name); });

TEST_F(Tile, EachPartOfATileShows) {
    // The rows above compare against these, so each must draw something of its own.
    const std::vector<uint16_t> none = TileFrame(Cell(0, 0));
    EXPECT_TRUE(Blank(none)) << "a tile with ground mesh 0 and wall mesh 0 draws nothing";
    const std::vector<uint16_t> group1 = TileFrame(Cell(1, 1)), group3 = TileFrame(Cell(3, 1));
    EXPECT_FALSE(Blank(group1));
    EXPECT_NE(group1, group3);
    EXPECT_NE(TileFrame(Cell(1, 1, 1, 1)), group1) << "the wall";
    EXPECT_NE(TileFrame(Cell(1, 1, 0, 0, 1, 5)), group1) << "the water";
}

TEST_F(Scenery, OpaqueWaterKindsHideWhatIsBelowTheOthersBlendOverIt) {
    Load();
    // The same clear texture (alpha 10 of 15) over black: kinds 4 and 5 ignore its alpha, the others
    // keep two thirds of it. Channels are summed over the middle of the quad.
    auto middle = [&](uint8_t kind) {
        TileFrame(Cell(0, 0, 0, 0, kind, 5));
        const ScreenPoint c = ProjectToScreen(0, 60, 0);
        std::array<double, 3> sum{};
        for (int y = int(c.y) - 10; y < int(c.y) + 10; ++y)
            for (int x = int(c.x) - 10; x < int(c.x) + 10; ++x) {
                const uint32_t p = Px(BackBuffer, x, y);
                sum[0] += p >> 11, sum[1] += (p >> 5) & 63, sum[2] += p & 31;
            }
        return sum;
    };
    const auto opaque4 = middle(4), opaque5 = middle(5), blended3 = middle(3), blended1 = middle(1);
    for (const auto& opaque : {opaque4, opaque5})
        for (const auto& blended : {blended3, blended1})
            for (size_t ch = 0; ch < 3; ++ch) {
                EXPECT_GT(opaque[ch], 0.0) << ch;
                EXPECT_LT(blended[ch], 0.8 * opaque[ch]) << "channel " << ch;
                EXPECT_GT(blended[ch], 0.5 * opaque[ch]) << "channel " << ch;
            }
}

class WaterSheet : public Scenery, public ::testing::WithParamInterface<float> {};

TEST_P(WaterSheet, NeighbouringTilesShareTheirCornersAtAnyPhase) {
    tables.water[3].swayFactor = 30;   // kind 4, opaque: corners move up to 150 units along x and z
    Load();
    terrain.waterPhase = GetParam();
    CMatrix4 view;
    const Vector3 eye{0, 9000, 0}, target{0, 0, 0}, up{0, 0, 1};
    ASSERT_TRUE(BuildViewMatrix(&view, &eye, &target, &up));
    D3DDevice->SetTransform(platform::raster::kTransformView, ToRasterMatrix(view));
    // Three by three tiles from (-1800, 1800), corners on both sides of x = 0 and z = 0.
    const MapCell water = Cell(0, 0, 0, 0, 4, 6);
    Frame([&] {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) terrain.DrawWater(water, -1800.0f + 1200.0f * float(c), 0, 1800.0f - 1200.0f * float(r));
    });
    int holes = 0;
    for (float z = -1600; z <= 1600; z += 25)
        for (float x = -1600; x <= 1600; x += 25) holes += PixelAt(x, 150, z) == 0;
    EXPECT_EQ(holes, 0) << "the sheet opens between tiles";
}

INSTANTIATE_TEST_SUITE_P(Scenery, WaterSheet, ::testing::Values(0.0f, 3.7f, 117.25f, 2000.0f));

struct ObjectLimitCase {
    const char* name;
    size_t limit;    // the objects the record has arrays for
    size_t object;   // the group's object copied past the limit
    float height;    // a height on that object
};

// Objects past the limit would read the record's next field as their texture: set to texture 1.
const ObjectLimitCase kObjectLimits[] = {
    {"a building draws at most the sixteen objects its record names", 16, 1, 600},
    {"a tree draws at most the twenty-one objects its record names", 21, 0, 150},
};

class ObjectLimit : public Scenery, public ::testing::WithParamInterface<ObjectLimitCase> {};

TEST_P(ObjectLimit, ObjectsPastTheRecordsArraysAreNotDrawn) {
    const ObjectLimitCase& c = GetParam();
    const bool building = c.limit == 16;
    for (uint16_t& t : tables.building[0].objectTextures) t = 1;
    for (uint16_t& t : tables.nature[0].objectTextures) t = 1;
    tables.nature[0].bytes[0] = 1;   // what lies past the 21 texture words
    Load();
    // Group 1 grown past the limit: the last object within it and the first past it stand apart,
    // 2000 to each side of the others.
    std::vector<ObjMesh>& objects = (building ? buildings.Archive() : natures.Archive()).Groups()[0].objects;
    ASSERT_EQ(objects.size(), 2u);
    const ObjMesh copy = objects[c.object];
    while (objects.size() < c.limit + 1) objects.push_back(copy);
    Shift(objects[c.limit - 1], -2000, 0);
    Shift(objects[c.limit], 2000, 0);
    BuildingPlacement b;
    b.kind = 1;
    NaturePlacement n;
    n.kind = 1;
    Frame([&] { building ? buildings.DrawPlacement(b, 0, 0, 0) : natures.DrawPlacement(n, 0, 0, 0); });
    EXPECT_NE(PixelAt(-2000, c.height, 0), 0u) << "the last object the record names";
    EXPECT_EQ(PixelAt(2000, c.height, 0), 0u) << "an object past the record's arrays";
}

INSTANTIATE_TEST_SUITE_P(Scenery, ObjectLimit, ::testing::ValuesIn(kObjectLimits), [](const auto& info) { return RowName(info.param.name); });

TEST_F(Scenery, PlacementOfAKindOrGroupThatIsNotThereDrawsNothing) {
    tables.building[1].groupNumber = 0;
    tables.building[2].groupNumber = 4;   // the archive has 3
    tables.nature[1].groupNumber = 0;
    tables.nature[2].groupNumber = 4;
    Load();
    for (uint16_t kind : {0, 2, 3, 4}) {
        BuildingPlacement b;
        b.kind = kind;
        NaturePlacement n;
        n.kind = kind;
        EXPECT_TRUE(Blank(Frame([&] {
            buildings.DrawPlacement(b, 0, 0, 0);
            natures.DrawPlacement(n, 0, 0, 0);
        }))) << "kind " << kind;
    }
    BuildingPlacement b;
    b.kind = 1;
    EXPECT_FALSE(Blank(Frame([&] { buildings.DrawPlacement(b, 0, 0, 0); })));
}

TEST_F(Scenery, LeavesWithBit15AreCutOutAndSeenFromBothSides) {
    Load();
    // Kind 2's leaves: texture word 0x8005, texture 5 (index 4), round and opaque inside, clear outside.
    ASSERT_EQ(TableMgr.GetNature(1)->objectTextures[1], 0x8005);
    NaturePlacement p;
    p.kind = 2;
    // Its crown: two crossed panels 1000 wide and 1000 high from 300 up, each drawn with both windings.
    ObjMesh& leaves = natures.Archive().Groups()[1].objects[1];
    // Seen from the side, level with the crown.
    CMatrix4 view;
    const Vector3 eye{0, 800, -5000}, target{0, 800, 0}, up{0, 1, 0};
    ASSERT_TRUE(BuildViewMatrix(&view, &eye, &target, &up));
    D3DDevice->SetTransform(platform::raster::kTransformView, ToRasterMatrix(view));
    const std::vector<ObjVertex> both = leaves.vertices;
    ASSERT_EQ(both.size(), 24u);
    for (size_t winding = 0; winding < 2; ++winding) {
        // One winding of the panel along x only: one side of it faces the camera, the other away.
        leaves.vertices.assign(both.begin() + std::ptrdiff_t(6 * winding), both.begin() + std::ptrdiff_t(6 * winding + 6));
        leaves.triangleCount = 2;
        Frame([&] { natures.DrawPlacement(p, 0, 0, 0); });
        EXPECT_NE(PixelAt(-150, 800, 0), 0u) << "the leaves show inside the crown, winding " << winding;
        EXPECT_EQ(PixelAt(-480, 1280, 0), 0u) << "the clear corner of the leaf texture is cut out";
    }
    uint32_t cull = 0, alphaTest = 1;
    D3DDevice->GetRenderState(platform::raster::kRsCullMode, &cull);
    D3DDevice->GetRenderState(platform::raster::kRsAlphaTestEnable, &alphaTest);
    EXPECT_EQ(cull, platform::raster::kCullCCW);
    EXPECT_EQ(alphaTest, 0u);
}

struct FadeSettleCase {
    const char* name;
    std::array<uint8_t, 2> fadeFlags;   // of the group's two objects: walls, then roof
    uint8_t stateAfter;
};

const FadeSettleCase kSettles[] = {
    {"last object fading: settles in the same draw", {0, 1}, 0},
    {"last object steady: stays fading back in", {1, 0}, 2},
    {"no fading object: stays", {0, 0}, 2},
    {"every object fading: settles", {1, 1}, 0},
};

class FadeSettle : public Scenery, public ::testing::WithParamInterface<FadeSettleCase> {};

TEST_P(FadeSettle, StateTwoWithNoFadeLeftReturnsToOpaque) {
    const FadeSettleCase& c = GetParam();
    tables.building[0].fadeFlags[0] = c.fadeFlags[0];
    tables.building[0].fadeFlags[1] = c.fadeFlags[1];
    Load();
    BuildingPlacement p;
    p.kind = 1;
    p.fadeState = 2;
    Frame([&] { buildings.DrawPlacement(p, 0, 0, 0); });
    EXPECT_EQ(p.fadeState, c.stateAfter);
}

INSTANTIATE_TEST_SUITE_P(Scenery, FadeSettle, ::testing::ValuesIn(kSettles), [](const auto& info) { return RowName(info.param.name); });

struct FadeStepCase {
    const char* name;
    bool in;                   // FadeIn, else FadeOut
    uint32_t colour, target;   // a corner's colour now and as the archive has it
    uint32_t after;
    bool flagAfter;            // with every corner alike
};

const FadeStepCase kSteps[] = {
    {"fading in adds 5 to the alpha", true, 0x80405060, 0, 0x85405060, true},
    {"fading in above 0xFA ends opaque", true, 0xFB405060, 0, 0xFF405060, false},
    {"fading in at 0xFA still steps", true, 0xFA405060, 0, 0xFF405060, true},
    {"fading out takes 5 from the alpha", false, 0xFF405060, 0x40405060, 0xFA405060, true},
    {"fading out within a step ends on the corner colour", false, 0x44405060, 0x40405060, 0x40405060, false},
    {"fading out below the target wraps and steps on", false, 0x30405060, 0x40405060, 0x2B405060, true},
};

class FadeStep : public ::testing::TestWithParam<FadeStepCase> {};

TEST_P(FadeStep, MovesEveryCornerOneStep) {
    const FadeStepCase& c = GetParam();
    ObjMesh object;
    object.litVertices.assign(3, LitVertex{});
    for (LitVertex& v : object.litVertices) v.diffuse = c.colour;
    object.colors.assign(3, c.target);
    object.fadingIn = object.fadingOut = true;
    c.in ? CBuildingSet::FadeIn(object) : CBuildingSet::FadeOut(object);
    for (const LitVertex& v : object.litVertices) EXPECT_EQ(v.diffuse, c.after);
    EXPECT_EQ(c.in ? object.fadingIn : object.fadingOut, c.flagAfter);
    EXPECT_TRUE(c.in ? object.fadingOut : object.fadingIn) << "the other flag is left alone";
}

INSTANTIATE_TEST_SUITE_P(Scenery, FadeStep, ::testing::ValuesIn(kSteps), [](const auto& info) { return RowName(info.param.name); });

}  // namespace
