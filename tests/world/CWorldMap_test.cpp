// Region files: what the writers write is what the map holds; a short, lying or mismatched file is
// refused and leaves no region behind; the camera follows the player and stops at the edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/FrameTime.h"
#include "support/MessageBoxes.h"
#include "support/ScratchDir.h"
#include "tools/formats/MapFileWriter.h"
#include "tools/sampledata/SampleMaps.h"
#include "world/CBuildingSet.h"
#include "world/CLoadProgress.h"
#include "world/CNatureSet.h"
#include "world/CPathGrid.h"
#include "world/CTerrainSet.h"
#include "world/CWorldMap.h"

namespace {

// What one region's four files hold together. The one header goes into every file; `cells` has an
// entry per tile, while `walk`, `layer5` and the object grid have one per cell, nine to a tile.
struct Region {
    MapHeader header;
    std::vector<MapCell> cells;
    std::vector<uint8_t> walk, layer5;
    CWorldMap::ObjectLayer objects;
};

// A small region whose every field differs from its neighbours', flags in bit 15 included.
Region SmallRegion(uint16_t w = 4, uint16_t h = 3, uint8_t seed = 1) {
    Region r;
    r.header = RegionHeader(w, h);
    for (size_t i = 0; i < r.header.TileCount(); ++i) {
        MapCell c;
        c.wallMesh = uint8_t(i % 3);
        c.wallTexture = uint8_t(i + seed);
        c.waterKind = uint8_t(i % 5);
        c.waterTexture = uint16_t(0x8000 | (i + seed));
        // The low bits are the tile index plus one, so the last tile of a 4 by 3 region, index 11,
        // holds 0x8000 | 12.
        c.groundMesh = uint16_t(0x8000 | (i + 1));
        c.groundTexture = uint16_t(i + 2 * seed);
        r.cells.push_back(c);
    }
    for (size_t i = 0; i < r.header.CellCount(); ++i) {
        r.walk.push_back(uint8_t(i % 2));
        r.layer5.push_back(uint8_t(i * 7 + seed));
        // 0 means an empty cell and n means the nth reference, so 5 is the highest value that
        // survives loading with five references.
        r.objects.grid.push_back(uint16_t(i % 6));   // 0..5 against five references
    }
    // Each pair is a building number and a nature number, both counted from 1 with 0 for none.
    // They stay within the two buildings and three natures below, because the loader zeroes
    // numbers past those lists and the round trip would then not match.
    r.objects.refs = {{1, 0}, {0, 1}, {2, 3}, {0, 0}, {1, 2}};
    r.objects.refValues = {11, 12, 13};
    r.objects.buildings = {{1, 0x81, 0, 1200, 2400}, {3, 0x01, 1, -400, 800}};
    r.objects.buildingValues = {21};
    r.objects.natures = {{2, 0x80, 600, 600}, {1, 0, 1000, 200}, {3, 1, 5, 7}};
    r.objects.natureValues = {31, 32};
    return r;
}

using Files = std::map<std::string, std::vector<uint8_t>>;

// The paths come from RegionFilePath, so region 4's fifth file lands in its own folder without
// special handling here. There is no kind 4.
Files FilesOf(const Region& r, uint8_t mapNumber) {
    return {{CWorldMap::RegionFilePath(mapNumber, 1), WriteMa1(r.header, r.cells)},
            {CWorldMap::RegionFilePath(mapNumber, 2), WriteCellBytes(r.header, r.walk)},
            {CWorldMap::RegionFilePath(mapNumber, 3), WriteMa3(r.header, r.objects)},
            {CWorldMap::RegionFilePath(mapNumber, 5), WriteCellBytes(r.header, r.layer5)}};
}

// Game paths use backslashes, which the host's file system may not take as separators, so they are
// turned before a file is written or removed.
std::string HostName(std::string gamePath) {
    std::replace(gamePath.begin(), gamePath.end(), '\\', '/');
    return gamePath;
}

class RecordingProgress : public CLoadProgress {
public:
    void SetProgress(float fraction) override { shown.push_back(fraction); }
    std::vector<float> shown;
};

class WorldMap : public ::testing::Test {
protected:
    // LoadMap reads the terrain, building and nature sets before it can succeed, so each test
    // starts with sample scenery on disk.
    void SetUp() override { ASSERT_TRUE(WriteSampleScenery(dir.Path())); }
    // Files are added or overwritten, but one that is absent from `files` stays on disk from an
    // earlier call. A test that needs a file gone has to call Remove.
    void Write(const Files& files) {
        for (const auto& [path, bytes] : files) dir.Write(HostName(path), bytes);
    }
    // Removing a file that is not there is no error, so callers need not check first.
    void Remove(const std::string& gamePath) { std::filesystem::remove(dir.HostPath(HostName(gamePath))); }
    // States what "no region" means after a failed load or a Release: sizes of 0, a null walk grid
    // and empty lists.
    static void ExpectEmpty(const CWorldMap& map, const std::string& why) {
        EXPECT_EQ(map.CellsWide(), 0) << why;
        EXPECT_EQ(map.CellsHigh(), 0) << why;
        EXPECT_EQ(map.TilesWide(), 0) << why;
        EXPECT_EQ(map.WalkGrid(), nullptr) << why << ": no cell stays walkable";
        EXPECT_TRUE(map.Cells().empty()) << why;
        EXPECT_TRUE(map.ObjectGrid().empty()) << why;
        EXPECT_TRUE(map.PlacementRefs().empty()) << why;
        EXPECT_TRUE(map.Ma5Bytes().empty()) << why;
        // The object sets outlive a region, so a set may still be there and must then have lost
        // its placements. It may also be null, after a Release or when it never loaded.
        if (map.BuildingSet()) {
            EXPECT_TRUE(map.BuildingSet()->Placements().empty()) << why;
        }
        if (map.NatureSet()) {
            EXPECT_TRUE(map.NatureSet()->Placements().empty()) << why;
        }
    }
    static void ExpectHolds(const CWorldMap& map, const Region& r, const std::string& why) {
        EXPECT_EQ(map.TilesWide(), r.header.w) << why;
        EXPECT_EQ(map.TilesHigh(), r.header.h) << why;
        EXPECT_EQ(map.CellsWide(), r.header.w2) << why;
        EXPECT_EQ(map.CellsHigh(), r.header.h2) << why;
        EXPECT_EQ(map.Cells(), r.cells) << why;
        ASSERT_NE(map.WalkGrid(), nullptr) << why;
        // WalkGrid is a bare pointer without a length, so the number of bytes to compare comes
        // from the expected region.
        EXPECT_EQ(std::vector<uint8_t>(map.WalkGrid(), map.WalkGrid() + r.walk.size()), r.walk) << why;
        EXPECT_EQ(map.Ma5Bytes(), r.layer5) << why;
        EXPECT_EQ(map.ObjectGrid(), r.objects.grid) << why;
        EXPECT_EQ(map.PlacementRefs(), r.objects.refs) << why;
        EXPECT_EQ(map.RefValues(), r.objects.refValues) << why;
        ASSERT_NE(map.BuildingSet(), nullptr);
        EXPECT_EQ(map.BuildingSet()->Placements(), r.objects.buildings) << why;
        EXPECT_EQ(map.BuildingSet()->Values(), r.objects.buildingValues) << why;
        ASSERT_NE(map.NatureSet(), nullptr);
        EXPECT_EQ(map.NatureSet()->Placements(), r.objects.natures) << why;
        EXPECT_EQ(map.NatureSet()->Values(), r.objects.natureValues) << why;
    }

    // Relative game paths resolve inside this directory, so it has to live as long as the test
    // loads anything.
    ScratchDir dir;
    MessageBoxes boxes;
};

TEST_F(WorldMap, RegionFilesRoundTripThroughTheWriters) {
    const Region r = SmallRegion();
    Write(FilesOf(r, 2));
    CWorldMap map;
    ASSERT_TRUE(map.LoadMap(2, nullptr));
    ExpectHolds(map, r, "region 2");
    // Tile (3, 2) in a region 4 wide is index 4 x 2 + 3 = 11, the last one.
    const MapCell* corner = map.Cell(3, 2);
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->groundMesh, 0x8000 | 12) << "cell index = w x tileZ + tileX, flags kept";
    // Both coordinates are checked before the index is formed: x = 4 would otherwise give index 4,
    // which is a real tile, the first of the next row.
    EXPECT_EQ(map.Cell(4, 0), nullptr);
    EXPECT_EQ(map.Cell(0, -1), nullptr);
    EXPECT_EQ(map.FrameParity(), 0);
    for (const ObjGroup& g : map.BuildingSet()->Archive().Groups())
        for (const ObjMesh& o : g.objects) EXPECT_FALSE(o.fadingOut || o.fadingIn) << "no fade runs before a draw";
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(WorldMap, ReportsEveryStepOnTheCallersLoadingScreen) {
    Write(FilesOf(SmallRegion(), 1));
    CWorldMap map;
    RecordingProgress progress;
    ASSERT_TRUE(map.LoadMap(1, &progress));
    // The fractions are compared exactly, so they have to be these very floats and not a running
    // sum of 0.1f that rounds differently.
    EXPECT_EQ(progress.shown, (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f}));
    EXPECT_TRUE(map.LoadMap(1, nullptr)) << "no loading screen: nothing reported";

    // A failure stops the reports where it happens.
    Remove(CWorldMap::RegionFilePath(1, 3));
    // A new map has no object sets yet and goes through the same steps as the first one did, which
    // keeps the two lists of reports comparable.
    CWorldMap other;
    RecordingProgress cut;
    EXPECT_FALSE(other.LoadMap(1, &cut));
    // With the ma3 file gone, 0.6 and 0.7 are not shown: the bar does not move for a file that
    // could not be read.
    EXPECT_EQ(cut.shown, (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.5f}));
}

TEST_F(WorldMap, ObjectSetsLoadOnceAndServeEveryRegion) {
    // Size and seed both differ, so anything left over from region 1 shows up when region 3 is
    // compared.
    const Region one = SmallRegion(4, 3, 1), three = SmallRegion(5, 2, 9);
    Write(FilesOf(one, 1));
    Write(FilesOf(three, 3));
    CWorldMap map;
    ASSERT_TRUE(map.LoadMap(1, nullptr));
    CTerrainSet* terrain = map.TerrainSet();
    CBuildingSet* buildings = map.BuildingSet();
    CNatureSet* natures = map.NatureSet();
    ASSERT_NE(terrain, nullptr);
    // The second region reads only its own four files: the scenery may be gone by then.
    for (const char* folder : {"save/terrain", "save/wall", "save/building", "save/nature"})
        std::filesystem::remove_all(dir.HostPath(folder));
    ASSERT_TRUE(map.LoadMap(3, nullptr));
    // The same pointers as before prove that the sets were kept and not built again; only their
    // placements change with the region.
    EXPECT_EQ(map.TerrainSet(), terrain);
    EXPECT_EQ(map.BuildingSet(), buildings);
    EXPECT_EQ(map.NatureSet(), natures);
    ExpectHolds(map, three, "region 3 after region 1");
    EXPECT_TRUE(boxes.Shown().empty());

    // Release also lets go of the object sets, which a change of region keeps.
    map.Release();
    EXPECT_EQ(map.TerrainSet(), nullptr);
    ExpectEmpty(map, "released");
    map.Release();   // a second Release is harmless
}

TEST_F(WorldMap, ASetThatFailedIsLoadedAgainNextTime) {
    Write(FilesOf(SmallRegion(), 1));
    std::vector<uint8_t> wallTextures;
    {
        // The inner block closes the stream before the file is removed, since some systems refuse
        // to delete a file that is open.
        std::ifstream in(dir.HostPath("save/wall/wall.tex"), std::ios::binary);
        wallTextures.assign(std::istreambuf_iterator<char>(in), {});
    }
    Remove("save\\wall\\wall.tex");
    CWorldMap map;
    EXPECT_FALSE(map.LoadMap(1, nullptr));
    // A null pointer is what lets the next LoadMap see that the set is still to be loaded. A
    // half-filled set kept here would pass for a finished one.
    EXPECT_EQ(map.TerrainSet(), nullptr) << "a half-loaded terrain set is not kept";
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0], "File open failed: Couldn't open save\\wall\\wall.tex.");
    ExpectEmpty(map, "failed set");
    // The same map object is used again once the file is back, so the retry starts from the state
    // the failure left.
    dir.Write("save/wall/wall.tex", wallTextures);
    EXPECT_TRUE(map.LoadMap(1, nullptr));
    EXPECT_GT(map.TerrainSet()->WallTextures().Count(), 0);
}

TEST_F(WorldMap, RegionFourReadsItsFifthFileFromMapWz) {
    Region r = SmallRegion();
    std::fill(r.layer5.begin(), r.layer5.end(), 0x44);
    Write(FilesOf(r, 4));
    EXPECT_EQ(CWorldMap::RegionFilePath(4, 5), "save\\map_wz\\wz2.ma5");
    // The decoy is a whole, valid file with the same header in the other folder. Reading it would
    // succeed, and only the bytes, 0x22 in place of 0x44, would tell.
    Region decoy = r;
    std::fill(decoy.layer5.begin(), decoy.layer5.end(), 0x22);
    dir.Write("save/map_wz2/wz2.ma5", WriteCellBytes(decoy.header, decoy.layer5));
    CWorldMap map;
    ASSERT_TRUE(map.LoadMap(4, nullptr));
    EXPECT_EQ(map.Ma5Bytes(), r.layer5);

    // The decoy is still on disk, so a fallback to that folder would make this load succeed.
    Remove("save\\map_wz\\wz2.ma5");
    EXPECT_FALSE(map.LoadMap(4, nullptr)) << "the file beside the other three is not used";
    ASSERT_FALSE(boxes.Shown().empty());
    EXPECT_EQ(boxes.Shown().back(), "File open failed: Couldn't open save\\map_wz\\wz2.ma5.");
    ExpectEmpty(map, "region 4 without map_wz");
}

// `spoil` damages a good set of files for region 2, and `box` is the full text of the one message
// box the load must then show.
struct BrokenCase {
    const char* name;
    void (*spoil)(Files&);
    const char* box;
};

// Works on region 2 only. Indexing the map adds an empty entry for a missing path, so it suits
// changing a file but not asking whether one exists.
std::vector<uint8_t>& Ma(Files& f, int kind) { return f[CWorldMap::RegionFilePath(2, kind)]; }

// The four files of a region of another size, each whole and consistent on its own.
Files OtherSize(uint16_t w, uint16_t h) { return FilesOf(SmallRegion(w, h), 2); }

// Four files whose headers agree but state cells that are not three to a tile.
Files Inconsistent(int extraW2, int extraH2) {
    Region r = SmallRegion();
    r.header.w2 = uint16_t(r.header.w2 + extraW2);
    r.header.h2 = uint16_t(r.header.h2 + extraH2);
    // The layers are resized to the count the changed header gives, so each file's length agrees
    // with its header. What remains to refuse is the rule of three cells to a tile, for example w2
    // = 13 with w = 4, and the first file read, ma1, already breaks it.
    r.walk.resize(r.header.CellCount());
    r.layer5.resize(r.header.CellCount());
    r.objects.grid.resize(r.header.CellCount());
    return FilesOf(r, 2);
}

// The ma3 rows rely on its layout: 8 bytes of sizes, then two-byte counts up to byte 20, with
// references at 8 and natures at 16, then the grid with two bytes for each of 108 cells. Cutting
// to 20 + 216 - 1 = 235 bytes halves the last grid value, and 0xFF twice claims 65535 natures. The
// rows with a file from another region use files that are whole in themselves, so the sizes have
// to be compared between files; length alone does not give them away.
const BrokenCase kBroken[] = {
    {"ma1 one byte short of its cells", [](Files& f) { Ma(f, 1).pop_back(); }, "error: Broken map file save\\map_sa\\sa2.ma1."},
    {"ma1 shorter than its header", [](Files& f) { Ma(f, 1).resize(7); }, "error: Broken map file save\\map_sa\\sa2.ma1."},
    {"ma1 empty", [](Files& f) { Ma(f, 1).clear(); }, "error: Broken map file save\\map_sa\\sa2.ma1."},
    {"ma2 one byte short", [](Files& f) { Ma(f, 2).pop_back(); }, "error: Broken map file save\\map_sa\\sa2.ma2."},
    {"ma5 one byte short", [](Files& f) { Ma(f, 5).pop_back(); }, "error: Broken map file save\\map_sa\\sa2.ma5."},
    {"ma3 object grid cut", [](Files& f) { Ma(f, 3).resize(20 + 2 * 108 - 1); }, "error: Broken map file save\\map_sa\\sa2.ma3."},
    {"ma3 shorter than its counts header", [](Files& f) { Ma(f, 3).resize(19); }, "error: Broken map file save\\map_sa\\sa2.ma3."},
    {"ma3 last list one value short", [](Files& f) { Ma(f, 3).pop_back(); }, "error: Broken map file save\\map_sa\\sa2.ma3."},
    {"ma3 counts more references than it holds",
     [](Files& f) { Ma(f, 3)[8] = uint8_t(Ma(f, 3)[8] + 1); }, "error: Broken map file save\\map_sa\\sa2.ma3."},
    {"ma3 counts a huge nature list",
     [](Files& f) { Ma(f, 3)[16] = 0xFF; Ma(f, 3)[17] = 0xFF; }, "error: Broken map file save\\map_sa\\sa2.ma3."},
    {"ma2 from a wider region", [](Files& f) { Files o = OtherSize(5, 3); Ma(f, 2) = Ma(o, 2); },
     "error: Broken map file save\\map_sa\\sa2.ma2."},
    {"ma3 from a deeper region", [](Files& f) { Files o = OtherSize(4, 4); Ma(f, 3) = Ma(o, 3); },
     "error: Broken map file save\\map_sa\\sa2.ma3."},
    {"ma5 from another region", [](Files& f) { Files o = OtherSize(3, 3); Ma(f, 5) = Ma(o, 5); },
     "error: Broken map file save\\map_sa\\sa2.ma5."},
    {"w2 is not 3 w", [](Files& f) { f = Inconsistent(1, 0); }, "error: Broken map file save\\map_sa\\sa2.ma1."},
    {"h2 is not 3 h", [](Files& f) { f = Inconsistent(0, -1); }, "error: Broken map file save\\map_sa\\sa2.ma1."},
    {"ma3 missing", [](Files& f) { f.erase(CWorldMap::RegionFilePath(2, 3)); },
     "File open failed: Couldn't open save\\map_sa\\sa2.ma3."},
};

TEST_F(WorldMap, BrokenRegionsAreRefusedWholeAndLeaveNoRegionBehind) {
    Write(FilesOf(SmallRegion(6, 5), 1));
    for (const BrokenCase& c : kBroken) {
        Files files = FilesOf(SmallRegion(), 2);
        c.spoil(files);
        // Without this the "ma3 missing" row would find the ma3 file that an earlier row wrote.
        for (int kind : {1, 2, 3, 5}) Remove(CWorldMap::RegionFilePath(2, kind));
        Write(files);
        CWorldMap map;
        // Region 1 is loaded first so that the emptiness checked below is the work of the failed
        // load and not the state of a new map.
        ASSERT_TRUE(map.LoadMap(1, nullptr)) << c.name;
        const size_t before = boxes.Shown().size();
        EXPECT_FALSE(map.LoadMap(2, nullptr)) << c.name;
        ExpectEmpty(map, c.name);
        // Exactly one more box: loading stops at the first bad file and does not report the rest.
        ASSERT_EQ(boxes.Shown().size(), before + 1) << c.name;
        EXPECT_EQ(boxes.Shown().back(), c.box) << c.name;
    }
}

TEST_F(WorldMap, AfterAFailedLoadTheWalkGridHasNoWalkableTile) {
    Region good = SmallRegion();
    // SmallRegion makes every other cell blocked, so all are opened here to be sure that (5, 4)
    // can be walked before the failure.
    std::fill(good.walk.begin(), good.walk.end(), 1);
    Write(FilesOf(good, 1));
    Files broken = FilesOf(SmallRegion(), 2);
    Ma(broken, 5).pop_back();   // the last file fails, after the walk grid was read
    Write(broken);
    CWorldMap map;
    CPathGrid grid;
    ASSERT_TRUE(map.LoadMap(1, nullptr));
    grid.Build(map.WalkGrid(), map.CellsWide(), map.CellsHigh());
    EXPECT_TRUE(grid.IsWalkable(5, 4));
    EXPECT_FALSE(map.LoadMap(2, nullptr));
    // The same grid object is built again, now from a null pointer and sizes of 0. This has to
    // wipe the old cells, or the player could walk on a region that is gone.
    grid.Build(map.WalkGrid(), map.CellsWide(), map.CellsHigh());
    // The loops cover the old 12 by 9 cells and one cell beyond them on each side.
    for (int z = -1; z <= 9; ++z)
        for (int x = -1; x <= 12; ++x) EXPECT_FALSE(grid.IsWalkable(x, z)) << x << "," << z;
}

TEST_F(WorldMap, LongerFilesLoadAndTheExtraBytesAreIgnored) {
    const Region r = SmallRegion();
    Files files = FilesOf(r, 3);
    // The length a header calls for is a minimum: five bytes too many pass, while the broken cases
    // show that one too few does not.
    for (auto& [path, bytes] : files) bytes.insert(bytes.end(), {0xFF, 0xFF, 0x7F, 0x01, 0x00});
    Write(files);
    CWorldMap map;
    ASSERT_TRUE(map.LoadMap(3, nullptr));
    ExpectHolds(map, r, "longer files");
}

TEST_F(WorldMap, MapNumbersOutsideOneToFourFailAndDropTheRegion) {
    Write(FilesOf(SmallRegion(), 1));
    for (uint8_t m : {0, 5, 255}) {
        CWorldMap map;
        ASSERT_TRUE(map.LoadMap(1, nullptr));
        // The number is cast for the message because a uint8_t would print as a character.
        EXPECT_FALSE(map.LoadMap(m, nullptr)) << int(m);
        ExpectEmpty(map, "map " + std::to_string(m));
        EXPECT_EQ(CWorldMap::RegionFilePath(m, 1), "");
    }
    // Unlike a missing file, a bad map number is turned down without a message box.
    EXPECT_TRUE(boxes.Shown().empty());
}

// `change` edits the layer before it is written to bytes, and `expect` looks at what came back
// from parsing them.
struct IndexCase {
    const char* name;
    void (*change)(CWorldMap::ObjectLayer&);
    void (*expect)(const CWorldMap::ObjectLayer&);
};

// The lists hold five references, two buildings and three natures, so grid value 6 becomes 0 and 5
// stays. The two halves of a reference are judged apart: {3, 3} becomes {0, 3}, losing only the
// building, and {2, 4} becomes {2, 0}.
const IndexCase kIndices[] = {
    {"a grid value past the references is empty",
     [](CWorldMap::ObjectLayer& l) { l.grid[7] = 6; l.grid[8] = 5; },
     [](const CWorldMap::ObjectLayer& l) { EXPECT_EQ(l.grid[7], 0); EXPECT_EQ(l.grid[8], 5); }},
    {"a reference past the buildings has no building",
     [](CWorldMap::ObjectLayer& l) { l.refs[0] = {3, 3}; l.refs[1] = {2, 4}; },
     [](const CWorldMap::ObjectLayer& l) {
         EXPECT_EQ(l.refs[0], (PlacementRef{0, 3}));
         EXPECT_EQ(l.refs[1], (PlacementRef{2, 0}));
     }},
    {"with no references every grid cell is empty",
     [](CWorldMap::ObjectLayer& l) { l.refs.clear(); },
     [](const CWorldMap::ObjectLayer& l) {
         EXPECT_TRUE(std::all_of(l.grid.begin(), l.grid.end(), [](uint16_t v) { return v == 0; }));
     }},
    {"with no placements no reference points anywhere",
     [](CWorldMap::ObjectLayer& l) { l.buildings.clear(); l.natures.clear(); },
     [](const CWorldMap::ObjectLayer& l) {
         for (const PlacementRef& r : l.refs) EXPECT_EQ(r, (PlacementRef{0, 0}));
     }},
};

TEST(WorldMapObjects, IndicesPastTheirListsAreMadeEmpty) {
    for (const IndexCase& c : kIndices) {
        Region r = SmallRegion();
        c.change(r.objects);
        const std::vector<uint8_t> file = WriteMa3(r.header, r.objects);
        MapHeader header;
        CWorldMap::ObjectLayer layer;
        // A number past its list is repaired and the parse still succeeds, whereas a count that
        // the file cannot fill gets the file refused. ParseMa3 works on bytes in memory, so no
        // scratch directory is needed.
        ASSERT_TRUE(CWorldMap::ParseMa3(file, nullptr, header, layer)) << c.name;
        EXPECT_EQ(header, r.header) << c.name;
        c.expect(layer);
    }
}

TEST(WorldMapCamera, FollowsThePlayerAndStopsAtTheRegionsEdges) {
    struct Row { const char* name; uint16_t w, h; int32_t x, z, originX, originZ; };
    // The origin is the player's position less 9000, held between 0 and the region's size less
    // 18000, at 1200 units a tile. For 20 tiles the upper limit is 24000 - 18000 = 6000, so x =
    // 14999 gives 5999 and x = 40000 gives 6000. For 10 tiles that limit is -6000, so the lower
    // limit of 0 has to win.
    const Row kRows[] = {
        {"at 9000 the origin is 0", 20, 25, 9000, 9000, 0, 0},
        {"at 9001 it is 1", 20, 25, 9001, 9001, 1, 1},
        {"a player before the region starts it at 0", 20, 25, -500, -1, 0, 0},
        {"below the far edge less 9000 it follows", 20, 25, 14999, 20999, 5999, 11999},
        {"within 9000 of the far edge it stops", 20, 25, 15000, 21000, 6000, 12000},
        {"past the far edge it stays", 20, 25, 40000, 40000, 6000, 12000},
        {"a region of 15 tiles is drawn whole", 15, 15, 9500, 12000, 0, 0},
        {"a region narrower than 15 tiles never starts before its edge", 10, 10, 9001, 11999, 0, 0},
        {"nor one of a single tile", 1, 1, 600, 600, 0, 0},
    };
    for (const Row& r : kRows) {
        ScratchDir dir;
        const Region region = SmallRegion(r.w, r.h);
        dir.Write("r.ma1", WriteMa1(region.header, region.cells));
        CWorldMap map;
        // The camera limits need nothing but the region's size, so reading the ma1 file is enough
        // and no scenery has to be loaded.
        ASSERT_TRUE(map.ReadMa1("r.ma1")) << r.name;
        map.SetCamera(r.x, r.z);
        EXPECT_EQ(map.OriginX(), r.originX) << r.name;
        EXPECT_EQ(map.OriginZ(), r.originZ) << r.name;
    }
}

TEST_F(WorldMap, UpdateFollowsThePlayerAndMovesTheWater) {
    Write(FilesOf(SmallRegion(30, 30), 1));
    CWorldMap map;
    map.Update(Vector3{20000.0f, 0.0f, 9000.9f});   // no region yet: nothing to move, nothing breaks
    ASSERT_TRUE(map.LoadMap(1, nullptr));
    // The frame time is shared by the whole test program, so it is reset before use and again at
    // the end to keep 0.05 out of other tests.
    platform::frametime::ResetFrameTimeForTests();
    FrameSeconds = 0.05f;
    map.Update(Vector3{20000.7f, 50.0f, 9001.9f});
    // 20000 - 9000 = 11000, which is below the limit of 30 x 1200 - 18000 = 18000. In z, 9001.9
    // counts as 9001 and gives 1; rounding would give 2.
    EXPECT_EQ(map.OriginX(), 11000);
    EXPECT_EQ(map.OriginZ(), 1) << "the position is truncated";
    // 0.05 seconds moves the phase by 1.0, a rate of 20 a second. The Update before the load added
    // nothing, since there was no terrain set to hold a phase.
    EXPECT_FLOAT_EQ(map.TerrainSet()->waterPhase, 1.0f);
    map.Update(Vector3{0, 0, 0});
    // The player's position has no part in the phase; it moves by the frame time alone.
    EXPECT_FLOAT_EQ(map.TerrainSet()->waterPhase, 2.0f);
    platform::frametime::ResetFrameTimeForTests();
}

TEST(TerrainSet, WaveTableHoldsOneWavePerAmplitude) {
    CTerrainSet set;
    set.BuildWaveTable();
    struct Row { int row, sample; float value; };
    // A height is 0.5 + row x sin(2 pi x sample / 4700), so the row number is the amplitude and
    // row 0 is flat. Sample 1175 is a quarter of 4700: 0.5 + 9 = 9.5. The last sample, 4699, stops
    // one step short of the full circle; a table that closed the circle there would give 0.5, and
    // the tolerance of 0.0001 is fine enough to notice.
    const Row kRows[] = {
        {0, 0, 0.5f}, {0, 1175, 0.5f}, {9, 0, 0.5f},
        {9, 1175, 9.5f},     // a quarter of the way round: the crest
        {3, 3525, -2.5f},    // three quarters: the trough
        {1, 4699, 0.5f - 0.00133f},
    };
    for (const Row& r : kRows) EXPECT_NEAR(set.WaveHeight(r.row, r.sample), r.value, 1e-4) << r.row << "," << r.sample;
}

}  // namespace
