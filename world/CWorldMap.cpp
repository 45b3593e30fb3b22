#include "world/CWorldMap.h"

#include <algorithm>

#include "gfx/CGraphicsDevice.h"
#include "gfx/CMatrix4.h"
#include "platform/ByteReader.h"
#include "platform/Files.h"
#include "platform/FrameTime.h"
#include "platform/System.h"
#include "world/CBuildingSet.h"
#include "world/CLoadProgress.h"
#include "world/CNatureSet.h"
#include "world/CTerrainSet.h"

namespace {

struct RegionFiles {
    const char* ma1;
    const char* ma2;
    const char* ma3;
    const char* ma5;
};

// Region 4 keeps its fifth file in "save\map_wz", not beside the other three.
constexpr RegionFiles kRegions[4] = {
    {"save\\map_jung\\jung2.ma1", "save\\map_jung\\jung2.ma2", "save\\map_jung\\jung2.ma3", "save\\map_jung\\jung2.ma5"},
    {"save\\map_sa\\sa2.ma1", "save\\map_sa\\sa2.ma2", "save\\map_sa\\sa2.ma3", "save\\map_sa\\sa2.ma5"},
    {"save\\map_ma\\ma2.ma1", "save\\map_ma\\ma2.ma2", "save\\map_ma\\ma2.ma3", "save\\map_ma\\ma2.ma5"},
    {"save\\map_wz2\\wz2.ma1", "save\\map_wz2\\wz2.ma2", "save\\map_wz2\\wz2.ma3", "save\\map_wz\\wz2.ma5"},
};

constexpr float kWaterPhasePerSecond = 20.0f;

// 1 / 65535: a 16-bit depth value as the normalized depth.
constexpr float kDepthScale = 1.5259022e-05f;
// The float nearest 0.0025; with the product in double, an exact multiple of 400 falls into the
// cell below it, as the walk grid and the object lists expect.
constexpr float kCellsPerUnit = 0.0025f;

constexpr int kViewTiles = 15;
// The object-grid window: 33 cells a side, starting 6 cells into the drawn area.
constexpr int kObjectWindowStart = 6, kObjectWindowCells = 33;
constexpr uint8_t kDrawnMark = 0x80, kKeptFlag = 0x01;

// A placement is drawn when its mark equals the frame parity; drawing flips the mark, so the other
// cells that refer to it in the same frame pass it by.
bool TakeForThisFrame(uint8_t& flags, uint8_t parity) {
    if (((flags & kDrawnMark) != 0) != (parity != 0)) return false;
    flags = parity == 0 ? uint8_t(flags | kDrawnMark) : uint8_t(flags & kKeptFlag);
    return true;
}

// A placement's world position relative to the origin, z mirrored; any i32 of the file is allowed.
float RenderX(int32_t x, int32_t ox) { return float(int64_t(x) - ox); }
float RenderZ(int32_t z, int32_t oz) { return float(int64_t(oz) - z); }

float CellOf(float units) { return float(int32_t(double(units) * double(kCellsPerUnit))); }

// The header of a region file, checked on its own and against the files read before it.
bool ReadHeader(ByteReader& in, const MapHeader* expected, MapHeader& header) {
    header = MapHeader::Read(in);
    if (!in.Ok() || !header.IsConsistent()) return false;
    return !expected || *expected == header;
}

std::vector<uint16_t> ReadU16s(ByteReader& in, size_t count) {
    std::vector<uint16_t> values(count);
    for (uint16_t& v : values) v = in.U16();
    return values;
}

// A file that is there but cannot be a region: named, so the broken file can be found.
void ReportBrokenFile(const char* path) {
    platform::sys::MessageBox(nullptr, std::string("Broken map file ") + path + ".", "error");
}

// The camera origin along one axis of a region `size` units long.
int32_t OriginFor(int32_t position, int32_t size) {
    constexpr int32_t kHalfView = CWorldMap::kViewUnits / 2;
    if (position <= kHalfView) return 0;
    if (position < size - kHalfView) return position - kHalfView;
    // A region narrower than the drawn area starts it at its own edge, never before it.
    return size > CWorldMap::kViewUnits ? size - CWorldMap::kViewUnits : 0;
}

}  // namespace

CWorldMap::CWorldMap() = default;

CWorldMap::~CWorldMap() { Release(); }

std::string CWorldMap::RegionFilePath(uint8_t mapNumber, int kind) {
    if (mapNumber < 1 || mapNumber > 4) return {};
    const RegionFiles& files = kRegions[mapNumber - 1];
    switch (kind) {
        case 1: return files.ma1;
        case 2: return files.ma2;
        case 3: return files.ma3;
        case 5: return files.ma5;
        default: return {};
    }
}

bool CWorldMap::LoadMap(uint8_t mapNumber, CLoadProgress* progress) {
    FreeMapData();
    if (mapNumber < 1 || mapNumber > 4) return false;
    auto report = [progress](float fraction) {
        if (progress) progress->SetProgress(fraction);
    };
    // A set that failed to load is dropped, so the next load tries it again instead of using it empty.
    if (!m_terrain) {
        auto set = std::make_unique<CTerrainSet>();
        if (!set->Load()) return false;
        m_terrain = std::move(set);
    }
    report(0.1f);
    if (!m_buildings) {
        auto set = std::make_unique<CBuildingSet>();
        if (!set->Load()) return false;
        m_buildings = std::move(set);
    }
    report(0.2f);
    if (!m_natures) {
        auto set = std::make_unique<CNatureSet>();
        if (!set->Load()) return false;
        m_natures = std::move(set);
    }
    report(0.3f);

    // A region is used whole or not at all: a failing file drops the ones read before it.
    const RegionFiles& files = kRegions[mapNumber - 1];
    if (!ReadMa1(files.ma1)) return DropRegion();
    report(0.4f);
    if (!ReadMa2(files.ma2)) return DropRegion();
    report(0.5f);
    if (!ReadMa3(files.ma3)) return DropRegion();
    report(0.6f);
    if (!ReadMa5(files.ma5)) return DropRegion();
    report(0.7f);
    return true;
}

bool CWorldMap::DropRegion() {
    FreeMapData();
    return false;
}

void CWorldMap::FreeMapData() {
    // A new region's placements come unmarked: its first frame must draw them.
    m_frameParity = 0;
    m_cells = {};
    m_walk = {};
    m_objectGrid = {};
    m_ma5 = {};
    m_refs = {};
    m_refValues = {};
    m_header = {};
    m_haveHeader = false;
    if (m_buildings) m_buildings->FreePlacements();
    if (m_natures) m_natures->FreePlacements();
}

void CWorldMap::Release() {
    FreeMapData();
    m_terrain.reset();
    m_buildings.reset();
    m_natures.reset();
}

void CWorldMap::KeepHeader(const MapHeader& header) {
    m_header = header;
    m_haveHeader = true;
}

bool CWorldMap::ParseMa1(std::span<const uint8_t> file, const MapHeader* expected, MapHeader& header,
                         std::vector<MapCell>& cells) {
    ByteReader in(file);
    if (!ReadHeader(in, expected, header)) return false;
    if (in.Remaining() / MapCell::kSize < header.TileCount()) return false;
    std::vector<MapCell> read(header.TileCount());
    for (MapCell& c : read) c = MapCell::Read(in);
    if (!in.Ok()) return false;
    cells = std::move(read);
    return true;
}

bool CWorldMap::ParseCellBytes(std::span<const uint8_t> file, const MapHeader* expected, MapHeader& header,
                               std::vector<uint8_t>& bytes) {
    ByteReader in(file);
    if (!ReadHeader(in, expected, header)) return false;
    std::span<const uint8_t> body = in.View(header.CellCount());
    if (!in.Ok()) return false;
    bytes.assign(body.begin(), body.end());
    return true;
}

bool CWorldMap::ParseMa3(std::span<const uint8_t> file, const MapHeader* expected, MapHeader& header,
                         ObjectLayer& layer) {
    ByteReader in(file);
    if (!ReadHeader(in, expected, header)) return false;
    const size_t e = in.U16(), k = in.U16(), b = in.U16(), c1 = in.U16(), n = in.U16(), c2 = in.U16();
    if (!in.Ok()) return false;
    // Every list is sized from its count; the whole file is checked before anything is made.
    const size_t need = 2 * header.CellCount() + PlacementRef::kSize * e + 2 * k + BuildingPlacement::kSize * b +
                        2 * c1 + NaturePlacement::kSize * n + 2 * c2;
    if (in.Remaining() < need) return false;

    ObjectLayer read;
    read.grid = ReadU16s(in, header.CellCount());
    read.refs.resize(e);
    for (PlacementRef& r : read.refs) r = PlacementRef::Read(in);
    read.refValues = ReadU16s(in, k);
    read.buildings.resize(b);
    for (BuildingPlacement& p : read.buildings) p = BuildingPlacement::Read(in);
    read.buildingValues = ReadU16s(in, c1);
    read.natures.resize(n);
    for (NaturePlacement& p : read.natures) p = NaturePlacement::Read(in);
    read.natureValues = ReadU16s(in, c2);
    if (!in.Ok()) return false;

    // Indices that point past their lists are made empty here, so the drawing only meets real ones.
    for (uint16_t& v : read.grid)
        if (v > e) v = 0;
    for (PlacementRef& r : read.refs) {
        if (r.building > b) r.building = 0;
        if (r.nature > n) r.nature = 0;
    }
    layer = std::move(read);
    return true;
}

bool CWorldMap::ReadMa1(const char* path) {
    auto file = platform::files::ReadWholeFile(path);
    if (!file) return false;
    MapHeader header;
    std::vector<MapCell> cells;
    if (!ParseMa1(*file, ExpectedHeader(), header, cells)) {
        ReportBrokenFile(path);
        return false;
    }
    KeepHeader(header);
    m_cells = std::move(cells);
    return true;
}

bool CWorldMap::ReadCellBytes(const char* path, std::vector<uint8_t>& target) {
    auto file = platform::files::ReadWholeFile(path);
    if (!file) return false;
    MapHeader header;
    std::vector<uint8_t> bytes;
    if (!ParseCellBytes(*file, ExpectedHeader(), header, bytes)) {
        ReportBrokenFile(path);
        return false;
    }
    KeepHeader(header);
    target = std::move(bytes);
    return true;
}

bool CWorldMap::ReadMa2(const char* path) { return ReadCellBytes(path, m_walk); }

bool CWorldMap::ReadMa5(const char* path) { return ReadCellBytes(path, m_ma5); }

bool CWorldMap::ReadMa3(const char* path) {
    // The placements are kept by the object sets, which the first load makes before any region file.
    if (!m_buildings || !m_natures) return false;
    auto file = platform::files::ReadWholeFile(path);
    if (!file) return false;
    MapHeader header;
    ObjectLayer layer;
    if (!ParseMa3(*file, ExpectedHeader(), header, layer)) {
        ReportBrokenFile(path);
        return false;
    }
    KeepHeader(header);
    m_objectGrid = std::move(layer.grid);
    m_refs = std::move(layer.refs);
    m_refValues = std::move(layer.refValues);
    m_buildings->SetPlacements(std::move(layer.buildings), std::move(layer.buildingValues));
    m_natures->SetPlacements(std::move(layer.natures), std::move(layer.natureValues));
    return true;
}

void CWorldMap::Update(const Vector3& playerPosition) {
    SetCamera(int32_t(playerPosition.x), int32_t(playerPosition.z));
    if (m_terrain) m_terrain->waterPhase += FrameSeconds * kWaterPhasePerSecond;
}

void CWorldMap::SetCamera(int32_t x, int32_t z) {
    m_originX = OriginFor(x, int32_t(m_header.w) * kTileUnits);
    m_originZ = OriginFor(z, int32_t(m_header.h) * kTileUnits);
}

const MapCell* CWorldMap::Cell(int tileX, int tileZ) const {
    if (tileX < 0 || tileZ < 0 || tileX >= m_header.w || tileZ >= m_header.h) return nullptr;
    const size_t i = size_t(tileZ) * m_header.w + size_t(tileX);
    return i < m_cells.size() ? &m_cells[i] : nullptr;
}

void CWorldMap::Draw() {
    if (!m_terrain || !m_buildings || !m_natures) return;
    const int32_t ox = m_originX, oz = m_originZ;
    const int tx = ox / kTileUnits, tz = oz / kTileUnits;
    const int rx = ox % kTileUnits, rz = oz % kTileUnits;
    for (int r = 0; r < kViewTiles; ++r)
        for (int c = 0; c < kViewTiles; ++c)
            if (const MapCell* cell = Cell(tx + c, tz + r))
                m_terrain->DrawTile(*cell, float(kTileUnits * c - rx), 0.0f, float(rz - kTileUnits * r));
    // Water goes over all the ground, so that a blended pond shows the shore beneath it.
    for (int r = 0; r < kViewTiles; ++r)
        for (int c = 0; c < kViewTiles; ++c)
            if (const MapCell* cell = Cell(tx + c, tz + r); cell && cell->waterTexture != 0)
                m_terrain->DrawWater(*cell, float(kTileUnits * c - rx), 0.0f, float(rz - kTileUnits * r));

    std::vector<BuildingPlacement>& buildings = m_buildings->Placements();
    std::vector<NaturePlacement>& natures = m_natures->Placements();
    const int gx0 = ox / kCellUnits + kObjectWindowStart, gz0 = oz / kCellUnits + kObjectWindowStart;
    const int gx1 = std::min(gx0 + kObjectWindowCells, int(m_header.w2));
    const int gz1 = std::min(gz0 + kObjectWindowCells, int(m_header.h2));
    for (int gz = gz0; gz < gz1; ++gz)
        for (int gx = gx0; gx < gx1; ++gx) {
            const size_t at = size_t(gz) * m_header.w2 + size_t(gx);
            const uint16_t value = at < m_objectGrid.size() ? m_objectGrid[at] : 0;
            if (value == 0 || value > m_refs.size()) continue;
            const PlacementRef& ref = m_refs[value - 1];
            if (ref.building != 0 && ref.building <= buildings.size()) {
                BuildingPlacement& p = buildings[ref.building - 1];
                if (TakeForThisFrame(p.flags, m_frameParity))
                    m_buildings->DrawPlacement(p, RenderX(p.x, ox), 0.0f, RenderZ(p.z, oz));
            }
            if (ref.nature != 0 && ref.nature <= natures.size()) {
                NaturePlacement& p = natures[ref.nature - 1];
                if (TakeForThisFrame(p.flags, m_frameParity))
                    m_natures->DrawPlacement(p, RenderX(p.x, ox), 0.0f, RenderZ(p.z, oz));
            }
        }
    m_frameParity ^= 1;
}

Vector3* CWorldMap::UnprojectScreenPoint(Vector3* out, int32_t screenX, int32_t screenY) const {
    *out = Vector3{};
    const Raster* device = D3DDevice;
    if (!device) return out;
    const platform::raster::Viewport viewport = device->GetViewport();
    platform::raster::Matrix view, projection;
    device->GetTransform(platform::raster::kTransformView, &view);
    device->GetTransform(platform::raster::kTransformProjection, &projection);
    const CMatrix4 viewMatrix = FromRasterMatrix(view), projectionMatrix = FromRasterMatrix(projection);
    CMatrix4 viewProjection, inverse;
    viewMatrix.Multiply(&viewProjection, &projectionMatrix);
    viewProjection.Inverse(&inverse);

    // No depth to read (a lost or missing z-buffer): the far plane straight ahead.
    float sx = 0.0f, sy = 0.0f, z = 1.0f;
    Surface* depth = device->ZBuffer();
    int pitch = 0;
    if (const uint8_t* pixels = depth ? depth->Lock(&pitch) : nullptr) {
        // The mouse may stand on the window's border, outside the 640 x 480 picture.
        const int x = std::clamp(int(screenX), 0, depth->Width() - 1);
        const int y = std::clamp(int(screenY), 0, depth->Height() - 1);
        const uint16_t* row = reinterpret_cast<const uint16_t*>(pixels + size_t(y) * size_t(pitch));
        z = float(row[x]) * kDepthScale;
        depth->Unlock();
        sx = (2.0f / float(viewport.width)) * float(x) - 1.0f;
        sy = 1.0f - (2.0f / float(viewport.height)) * float(y);
    }
    const float px = sx * inverse._11 + sy * inverse._21 + z * inverse._31 + inverse._41;
    const float py = sx * inverse._12 + sy * inverse._22 + z * inverse._32 + inverse._42;
    const float pz = sx * inverse._13 + sy * inverse._23 + z * inverse._33 + inverse._43;
    const float pw = sx * inverse._14 + sy * inverse._24 + z * inverse._34 + inverse._44;
    *out = Vector3{px / pw, py / pw, pz / pw};
    return out;
}

Vector3* CWorldMap::ViewToGridCell(Vector3* out, float x, float /*y*/, float z) const {
    *out = Vector3{CellOf(float(m_originX) + x), 0.0f, CellOf(float(m_originZ) - z)};
    return out;
}

Vector3* CWorldMap::ViewToWorld(Vector3* out, float x, float /*y*/, float z) const {
    *out = Vector3{float(m_originX) + x, 0.0f, float(m_originZ) - z};
    return out;
}
