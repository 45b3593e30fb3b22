#include "tools/sampledata/SampleMaps.h"

#include <algorithm>

#include "data/ResourcePaths.h"
#include "tools/formats/BmpWriter.h"
#include "tools/formats/GameFileWriter.h"
#include "tools/formats/ImageBlockWriter.h"
#include "tools/formats/MapFileWriter.h"
#include "tools/formats/ObjArchiveWriter.h"
#include "tools/formats/TexFileWriter.h"
#include "tools/sampledata/SampleMenuArt.h"

namespace {

// Terrain textures (1-based, the water ones among them) and the water records the sample table has:
// kind 1 is blended, kind 4 drawn opaque.
constexpr uint16_t kGrass = 1, kGrassDark = 2, kPath = 3, kSand = 4, kClearWater = 5, kDeepWater = 6;
constexpr uint8_t kClearWaterKind = 1, kDeepWaterKind = 4;
constexpr uint16_t kGroundMesh = 1, kPathMesh = 2, kShoreMesh = 3;
constexpr uint8_t kWallAlongX = 1, kWallAlongZ = 2;
constexpr uint16_t kBuildingKinds = 3, kNatureKinds = 3;   // the sample building and nature tables

struct Rect4 {
    int left, top, right, bottom;
    bool Contains(int x, int z) const { return x >= left && x <= right && z >= top && z <= bottom; }
};

// The warp gates the game knows: the cells where a region sends a player on to another.
const std::vector<std::array<int, 4>> kGates[4] = {
    {{605, 502, 607, 508}},
    {{603, 498, 609, 499}},
    {{605, 501, 607, 507}},
    {{511, 178, 513, 184}, {211, 511, 217, 513}, {29, 94, 31, 100}},
};

MapHeader HeaderOf(int mapNumber) { return mapNumber == 4 ? RegionHeader(173, 173) : RegionHeader(205, 172); }

class RegionBuilder {
public:
    RegionBuilder(int mapNumber, const MapHeader& header) {
        r.header = header;
        r.cells.resize(header.TileCount());
        for (int tz = 0; tz < header.h; ++tz)
            for (int tx = 0; tx < header.w; ++tx) {
                MapCell& c = r.cells[size_t(tz) * header.w + size_t(tx)];
                c.groundMesh = kGroundMesh;
                c.groundTexture = (tx * 7 + tz * 3) % 5 == 0 ? kGrassDark : kGrass;
            }
        r.walk.assign(header.CellCount(), 1);
        // The outermost cells are the region's edge: nobody walks off the map.
        for (int x = 0; x < header.w2; ++x) Block(x, 0), Block(x, header.h2 - 1);
        for (int z = 0; z < header.h2; ++z) Block(0, z), Block(header.w2 - 1, z);
        r.objects.grid.assign(header.CellCount(), 0);
        r.layer5.assign(header.CellCount(), uint8_t(mapNumber));
    }

    void KeepClear(const Rect4& cells) { m_clear.push_back(cells); }

    // A place worth looking at around a cell: paths, walls with a gap, two ponds, three buildings, trees.
    // It lies on the side towards the region's middle, so that a place beside an edge (a gate) keeps it all.
    void DetailedPlace(int cx, int cz) {
        const int tx = cx / 3, tz = cz / 3;
        const int sx = cx > r.header.w2 / 2 ? -1 : 1, sz = cz > r.header.h2 / 2 ? -1 : 1;
        for (int d = -7; d <= 7; ++d) {
            Ground(tx + d, tz, kPathMesh, kPath);
            Ground(tx, tz + d, kPathMesh, kPath);
        }
        for (int d = -2; d <= 8; ++d) {
            if (d == 0) continue;   // the gap in the wall, where the path runs through
            Wall(tx + sx * d, tz + sz * 7, kWallAlongX, 1);
            Wall(tx + sx * 9, tz + sz * d, kWallAlongZ, 2);
        }
        for (int x = 3; x <= 5; ++x) {
            for (int z = 3; z <= 5; ++z) Water(tx + sx * x, tz + sz * z, kClearWaterKind, kClearWater);
            for (int z = -2; z <= -1; ++z) Water(tx + sx * x, tz + sz * z, kDeepWaterKind, kDeepWater);
        }
        const int kBuildings[][2] = {{-3, 12}, {6, 17}, {20, 4}};
        for (uint16_t kind = 1; kind <= kBuildingKinds; ++kind)
            Building(cx + sx * kBuildings[kind - 1][0], cz + sz * kBuildings[kind - 1][1], kind);
        const int kTrees[][2] = {{-4, -4}, {4, -4}, {-4, 6}, {6, 6}, {22, 12}, {-5, 20}, {20, -5}, {14, 20}};
        uint16_t kind = 1;
        for (const auto& t : kTrees) {
            Tree(cx + sx * t[0], cz + sz * t[1], kind);
            kind = uint16_t(kind % kNatureKinds + 1);
        }
    }

    SampleRegion Take() { return std::move(r); }

private:
    bool InCells(int x, int z) const { return x >= 0 && z >= 0 && x < r.header.w2 && z < r.header.h2; }
    bool IsClear(int x, int z) const {
        for (const Rect4& c : m_clear)
            if (c.Contains(x, z)) return true;
        return false;
    }
    // A tile can take a feature when it lies in the region and none of its cells must stay clear.
    MapCell* FreeTile(int tx, int tz) {
        if (tx < 0 || tz < 0 || tx >= r.header.w || tz >= r.header.h) return nullptr;
        for (int z = 0; z < 3; ++z)
            for (int x = 0; x < 3; ++x)
                if (IsClear(3 * tx + x, 3 * tz + z)) return nullptr;
        return &r.cells[size_t(tz) * r.header.w + size_t(tx)];
    }
    void Block(int x, int z) {
        if (InCells(x, z)) r.walk[size_t(z) * r.header.w2 + size_t(x)] = 0;
    }
    void Ground(int tx, int tz, uint16_t mesh, uint16_t texture) {
        if (MapCell* c = FreeTile(tx, tz); c && c->waterTexture == 0) c->groundMesh = mesh, c->groundTexture = texture;
    }
    void Wall(int tx, int tz, uint8_t mesh, uint8_t texture) {
        MapCell* c = FreeTile(tx, tz);
        if (!c) return;
        c->wallMesh = mesh;
        c->wallTexture = texture;
        // The panel stands on the tile's low-z edge (along x) or its low-x edge (along z).
        for (int i = 0; i < 3; ++i)
            mesh == kWallAlongX ? Block(3 * tx + i, 3 * tz) : Block(3 * tx, 3 * tz + i);
    }
    void Water(int tx, int tz, uint8_t kind, uint16_t texture) {
        MapCell* c = FreeTile(tx, tz);
        if (!c) return;
        c->groundMesh = kShoreMesh;
        c->groundTexture = kSand;
        c->waterKind = kind;
        c->waterTexture = texture;
        for (int z = 0; z < 3; ++z)
            for (int x = 0; x < 3; ++x) Block(3 * tx + x, 3 * tz + z);
    }
    // Cells (x0..x1, z0..z1) all in the region, clear of gates and spawn, and not yet built on.
    bool CanStand(int x0, int z0, int x1, int z1) const {
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                if (!InCells(x, z) || IsClear(x, z) || r.objects.grid[size_t(z) * r.header.w2 + size_t(x)] != 0 ||
                    r.walk[size_t(z) * r.header.w2 + size_t(x)] == 0)
                    return false;
        return true;
    }
    void Refer(int x0, int z0, int x1, int z1, PlacementRef ref) {
        r.objects.refs.push_back(ref);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) {
                r.objects.grid[size_t(z) * r.header.w2 + size_t(x)] = uint16_t(r.objects.refs.size());
                Block(x, z);
            }
    }
    // A building stands on the corner shared by four cells and covers them.
    void Building(int cx, int cz, uint16_t kind) {
        if (!CanStand(cx - 1, cz - 1, cx, cz)) return;
        BuildingPlacement p;
        p.kind = uint16_t((kind - 1) % kBuildingKinds + 1);
        p.x = cx * CWorldMap::kCellUnits;
        p.z = cz * CWorldMap::kCellUnits;
        r.objects.buildings.push_back(p);
        Refer(cx - 1, cz - 1, cx, cz, {uint16_t(r.objects.buildings.size()), 0});
    }
    // A tree stands in the middle of its cell.
    void Tree(int cx, int cz, uint16_t kind) {
        if (!CanStand(cx, cz, cx, cz)) return;
        NaturePlacement p;
        p.kind = kind;
        p.x = cx * CWorldMap::kCellUnits + CWorldMap::kCellUnits / 2;
        p.z = cz * CWorldMap::kCellUnits + CWorldMap::kCellUnits / 2;
        r.objects.natures.push_back(p);
        Refer(cx, cz, cx, cz, {0, uint16_t(r.objects.natures.size())});
    }

    SampleRegion r;
    std::vector<Rect4> m_clear;
};

// ---- scenery meshes ----

ObjVertex V(float x, float y, float z, float nx, float ny, float nz, float u, float v) {
    return ObjVertex{x, y, z, nx, ny, nz, u, v};
}

// Two triangles over the corners a (u 0, v 1), b (1, 1), c (0, 0), d (1, 0), seen from the front.
void Quad(std::vector<ObjVertex>& out, ObjVertex a, ObjVertex b, ObjVertex c, ObjVertex d) {
    out.insert(out.end(), {a, c, b, b, c, d});
}
// The same quad from both sides.
void TwoSidedQuad(std::vector<ObjVertex>& out, ObjVertex a, ObjVertex b, ObjVertex c, ObjVertex d) {
    Quad(out, a, b, c, d);
    out.insert(out.end(), {a, b, c, b, d, c});
}

// A ground tile as the terrain draws it: from its corner 1200 along +x and 1200 along -z.
std::vector<ObjVertex> GroundTile() {
    std::vector<ObjVertex> v;
    Quad(v, V(0, 0, -1200, 0, 1, 0, 0, 1), V(1200, 0, -1200, 0, 1, 0, 1, 1), V(0, 0, 0, 0, 1, 0, 0, 0),
         V(1200, 0, 0, 0, 1, 0, 1, 0));
    return v;
}

// An upright panel from (x0, z0) to (x1, z1), h high.
void Panel(std::vector<ObjVertex>& out, float x0, float z0, float x1, float z1, float h) {
    TwoSidedQuad(out, V(x0, 0, z0, 0, 0, -1, 0, 1), V(x1, 0, z1, 0, 0, -1, 1, 1), V(x0, h, z0, 0, 0, -1, 0, 0),
                 V(x1, h, z1, 0, 0, -1, 1, 0));
}

ObjGroup Group(std::vector<ObjMesh> objects) {
    ObjGroup g;
    g.objects = std::move(objects);
    return g;
}

ObjMesh Object(const char* name, const std::vector<ObjVertex>& corners, const std::vector<uint32_t>& colors = {}) {
    return MakeObjGroup(name, corners, 0, 0, 0, colors).objects[0];
}

std::vector<ObjGroup> TerrainGroups() {
    return {Group({Object("grass", GroundTile())}), Group({Object("path", GroundTile())}),
            Group({Object("shore", GroundTile())})};
}

std::vector<ObjGroup> WallGroups() {
    std::vector<ObjVertex> alongX, alongZ;
    Panel(alongX, 0, 0, 1200, 0, 300);
    Panel(alongZ, 0, 0, 0, -1200, 300);
    return {Group({Object("wall", alongX)}), Group({Object("wall", alongZ)})};
}

// Building kind i: walls round a square of 800 about its corner point (they fade: corner colours),
// under a flat roof.
std::vector<ObjGroup> BuildingGroups() {
    std::vector<ObjGroup> groups;
    for (int i = 1; i <= kBuildingKinds; ++i) {
        const float s = 400.0f, h = float(400 + 200 * i);
        std::vector<ObjVertex> walls, roof;
        Panel(walls, -s, -s, s, -s, h);
        Panel(walls, s, -s, s, s, h);
        Panel(walls, s, s, -s, s, h);
        Panel(walls, -s, s, -s, -s, h);
        Quad(roof, V(-s, h, -s, 0, 1, 0, 0, 1), V(s, h, -s, 0, 1, 0, 1, 1), V(-s, h, s, 0, 1, 0, 0, 0),
             V(s, h, s, 0, 1, 0, 1, 0));
        const uint32_t shade = 0xFF000000u | uint32_t(0x60 + 0x30 * i) << 16 | 0x8060u;
        groups.push_back(Group({Object("walls", walls, std::vector<uint32_t>(walls.size(), shade)),
                                         Object("roof", roof)}));
    }
    return groups;
}

// Nature kind i: a trunk of two crossed panels and a crown of two wider ones (alpha-tested leaves).
std::vector<ObjGroup> NatureGroups() {
    std::vector<ObjGroup> groups;
    for (int i = 1; i <= kNatureKinds; ++i) {
        const float trunk = float(300 + 100 * i), crown = float(300 + 100 * i);
        std::vector<ObjVertex> bark, crossed;
        Panel(bark, -50, 0, 50, 0, trunk);
        Panel(bark, 0, -50, 0, 50, trunk);
        Panel(crossed, -crown, 0, crown, 0, 2 * crown);
        Panel(crossed, 0, -crown, 0, crown, 2 * crown);
        for (ObjVertex& v : crossed) v.y += trunk * 0.6f;
        groups.push_back(Group({Object("trunk", bark), Object("leaves", crossed)}));
    }
    return groups;
}

// ---- scenery textures ----

// A 565 colour from 8-bit channels.
uint16_t Rgb(int r, int g, int b) { return uint16_t((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3)); }

// A field of one colour with a darker speckle, so that tiles and bricks are told apart.
std::vector<uint16_t> Speckled(int size, int r, int g, int b, int seed) {
    std::vector<uint16_t> p(size_t(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int k = ((x * 13 + y * 7 + seed * 5) % 11) < 2 ? 24 : 0;
            p[size_t(y) * size + x] = Rgb(std::max(r - k, 8), std::max(g - k, 8), std::max(b - k, 8));
        }
    return p;
}

TexBlock Plain(int size, const std::vector<uint16_t>& pixels) {
    return {0, EncodeImageBlock(uint16_t(size), uint16_t(size), pixels, BlockEncoding::kRunLength)};
}

// A texture with alpha: the colour block (type 1) followed by its alpha block (alpha in the top 4 bits).
void WithAlpha(std::vector<TexBlock>& out, int size, const std::vector<uint16_t>& colour,
               const std::vector<uint16_t>& alpha) {
    out.push_back({1, EncodeImageBlock(uint16_t(size), uint16_t(size), colour, BlockEncoding::kRaw)});
    out.push_back({0, EncodeImageBlock(uint16_t(size), uint16_t(size), alpha, BlockEncoding::kRaw)});
}

std::vector<uint8_t> TerrainTextures() {
    std::vector<TexBlock> blocks = {Plain(32, Speckled(32, 70, 140, 60, 1)), Plain(32, Speckled(32, 50, 110, 45, 2)),
                                    Plain(32, Speckled(32, 150, 140, 120, 3)), Plain(32, Speckled(32, 200, 180, 130, 4))};
    WithAlpha(blocks, 32, Speckled(32, 60, 120, 200, 5), std::vector<uint16_t>(32 * 32, 0xA000));
    blocks.push_back(Plain(32, Speckled(32, 20, 50, 120, 6)));
    return WriteTexFile(blocks, 6);
}

std::vector<uint8_t> WallTextures() {
    return WriteTexFile({Plain(32, Speckled(32, 130, 120, 110, 7)), Plain(32, Speckled(32, 120, 80, 40, 8))}, 2);
}

// Twelve mip-mapped building textures (the sample building table numbers 1..12), four levels each.
std::vector<uint8_t> BuildingTextures() {
    std::vector<TexBlock> blocks;
    for (int t = 0; t < 12; ++t)
        for (int size = 16; size >= 2; size /= 2)
            blocks.push_back(Plain(size, Speckled(size, 120 + 10 * t, 100, 160 - 8 * t, t)));
    return WriteTexFile(blocks, uint16_t(blocks.size() / 4));
}

// Bark 1..3, then leaves 4..6 with alpha: opaque in a round crown, clear outside it.
std::vector<uint8_t> NatureTextures() {
    std::vector<TexBlock> blocks;
    for (int i = 0; i < 3; ++i) blocks.push_back(Plain(16, Speckled(16, 110 + 10 * i, 80, 50, 9 + i)));
    for (int i = 0; i < 3; ++i) {
        std::vector<uint16_t> alpha(32 * 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                alpha[size_t(y) * 32 + x] = (x - 16) * (x - 16) + (y - 16) * (y - 16) < 15 * 15 ? 0xF000 : 0;
        WithAlpha(blocks, 32, Speckled(32, 40 + 20 * i, 130, 40, 12 + i), alpha);
    }
    return WriteTexFile(blocks, 6);
}

}  // namespace

std::vector<std::array<int, 4>> SampleGateRects(int mapNumber) { return kGates[std::clamp(mapNumber, 1, 4) - 1]; }

SampleRegion MakeSampleRegion(int mapNumber) {
    RegionBuilder b(mapNumber, HeaderOf(mapNumber));
    const SampleCell spawn = SampleSpawnTile(mapNumber);
    b.KeepClear({spawn.x - 1, spawn.z - 1, spawn.x + 1, spawn.z + 1});
    for (const auto& g : SampleGateRects(mapNumber)) b.KeepClear({g[0] - 1, g[1] - 1, g[2] + 1, g[3] + 1});
    b.DetailedPlace(spawn.x, spawn.z);
    for (const auto& g : SampleGateRects(mapNumber)) b.DetailedPlace((g[0] + g[2]) / 2, (g[1] + g[3]) / 2);
    return b.Take();
}

bool WriteSampleScenery(const std::string& gameDir) {
    bool ok = WriteGameFile(gameDir, "save\\terrain\\terrain.obj", WriteObjArchive(TerrainGroups()));
    ok &= WriteGameFile(gameDir, "save\\terrain\\terrain.tex", TerrainTextures());
    ok &= WriteGameFile(gameDir, "save\\wall\\wall.obj", WriteObjArchive(WallGroups()));
    ok &= WriteGameFile(gameDir, "save\\wall\\wall.tex", WallTextures());
    ok &= WriteGameFile(gameDir, "save\\building\\building.obj", WriteObjArchive(BuildingGroups()));
    ok &= WriteGameFile(gameDir, "save\\building\\building.tex", BuildingTextures());
    ok &= WriteGameFile(gameDir, "save\\nature\\nature.obj", WriteObjArchive(NatureGroups()));
    ok &= WriteGameFile(gameDir, "save\\nature\\nature.tex", NatureTextures());
    return ok;
}

bool WriteSampleLoadingScreen(const std::string& gameDir) {
    // A dusk field with a dark trough where the bar grows, and the bar art: a gold strip at the place
    // the bar is cut from.
    // The bar shares image 5 with the character screens' digits and messages.
    const SampleCanvas art = SampleExternMenuArt(5);
    if (!art.WordsFit("extern-menu image 5")) return false;
    std::vector<uint32_t> picture(640 * 480), bar = art.Pixels();
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const bool trough = y >= 453 && y < 462 && x >= 200 && x < 434;
            picture[size_t(y) * 640 + x] = trough ? 0x202020 : uint32_t(30 + y / 8) << 16 | uint32_t(20 + y / 12) << 8 | 60;
        }
    for (int y = 397; y < 402; ++y)
        for (int x = 48; x < 278; ++x) bar[size_t(y) * 640 + x] = 0xE0B040;
    const ResourcePaths& paths = DefaultResourcePaths();
    return WriteGameFile(gameDir, paths.externMenuImages[6], WriteBmp24(640, 480, picture)) &&
           WriteGameFile(gameDir, paths.externMenuImages[5], WriteBmp24(640, 480, bar));
}

bool WriteSampleMaps(const std::string& gameDir) {
    bool ok = WriteSampleScenery(gameDir) && WriteSampleLoadingScreen(gameDir);
    for (int map = 1; map <= 4 && ok; ++map) {
        const SampleRegion region = MakeSampleRegion(map);
        ok &= WriteGameFile(gameDir, CWorldMap::RegionFilePath(uint8_t(map), 1), WriteMa1(region.header, region.cells));
        ok &= WriteGameFile(gameDir, CWorldMap::RegionFilePath(uint8_t(map), 2), WriteCellBytes(region.header, region.walk));
        ok &= WriteGameFile(gameDir, CWorldMap::RegionFilePath(uint8_t(map), 3), WriteMa3(region.header, region.objects));
        ok &= WriteGameFile(gameDir, CWorldMap::RegionFilePath(uint8_t(map), 5), WriteCellBytes(region.header, region.layer5));
    }
    return ok;
}
