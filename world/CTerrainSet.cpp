#include "world/CTerrainSet.h"

#include <cmath>

#include "data/CTableMgr.h"
#include "gfx/CGraphicsDevice.h"
#include "gfx/CMatrix4.h"
#include "world/SceneryDraw.h"

namespace {

constexpr uint8_t kTextureFormat = 1;   // every texture archive is decoded for the texture format
constexpr float kTileUnits = 1200.0f;
constexpr float kWaveLift = 20.0f;        // a corner rises 20 units per unit of its wave sum

// The sample index of a position along the wave: truncated, then wrapped into 0..4699 from either side.
int WaveSample(float position) {
    const int64_t i = int64_t(position) % CTerrainSet::kWaveSamples;
    return int(i < 0 ? i + CTerrainSet::kWaveSamples : i);
}

// Opaque water kinds; the others are blended over the ground below them.
bool IsOpaqueWater(uint8_t kind) { return kind == 4 || kind == 5; }

// One object of an archive group at (x, y, z) with one of its textures; nothing for a bad number.
void DrawTileObject(Raster& device, const CObjArchive& archive, const CTexArchive& textures, uint32_t group,
                    uint32_t texture, float x, float y, float z) {
    const ObjGroup* g = SceneryGroup(archive, group);
    Surface* t = SceneryTexture(textures, texture);
    if (!g || !t) return;
    device.SetTexture(0, t);
    SetSceneryTransform(device, g->objects[0], x, y, z);
    DrawSceneryObject(device, g->objects[0]);
}

}  // namespace

CTerrainSet::CTerrainSet() : m_waves(size_t(kWaveRows) * kWaveSamples, 0.0f) {}

CTerrainSet::~CTerrainSet() = default;

bool CTerrainSet::Load() {
    if (!m_terrain.Load("save\\terrain\\terrain.obj")) return false;
    if (!m_terrainTextures.Load("save\\terrain\\terrain.tex", kTextureFormat)) return false;
    if (!m_wall.Load("save\\wall\\wall.obj")) return false;
    if (!m_wallTextures.Load("save\\wall\\wall.tex", kTextureFormat)) return false;
    BuildWaveTable();
    return true;
}

void CTerrainSet::BuildWaveTable() {
    // The constants as the wave drawing was tuned with: 6.2832, not 2 pi, and 0.00021276595, not 1/4700.
    for (int a = 0; a < kWaveRows; ++a)
        for (int i = 0; i < kWaveSamples; ++i)
            m_waves[size_t(a) * kWaveSamples + size_t(i)] =
                float(std::sin(double(i) * 6.2832 * 0.00021276595) * a + 0.5);
}

void CTerrainSet::DrawTile(const MapCell& cell, float x, float y, float z) {
    if (!D3DDevice) return;
    if (cell.groundMesh != 0)
        DrawTileObject(*D3DDevice, m_terrain, m_terrainTextures, cell.groundMesh & 0x7FFFu, cell.groundTexture, x, y, z);
    if (cell.wallMesh != 0)
        DrawTileObject(*D3DDevice, m_wall, m_wallTextures, cell.wallMesh, cell.wallTexture, x, y, z);
}

void CTerrainSet::DrawWater(const MapCell& cell, float x, float y, float z) {
    Raster* device = D3DDevice;
    const WaterRecord* water = TableMgr.GetWater(int(cell.waterKind) - 1);
    Surface* texture = SceneryTexture(m_terrainTextures, cell.waterTexture & 0x7FFFu);
    // A kind beyond the table, a wave row beyond the ten, or a texture that is not there: no water.
    if (!device || !water || water->waveRow >= kWaveRows || !texture) return;

    const float phase = waterPhase * 20.0f;
    const float height = y + float(water->surfaceHeight);
    const int i0 = WaveSample(x + phase), i1 = WaveSample(x + kTileUnits + phase);
    const int i2 = WaveSample(phase - z), i3 = WaveSample(phase - (z - kTileUnits));
    const int row = water->waveRow;
    auto wave = [&](int i, int j) { return WaveHeight(row, i) + WaveHeight(row, j); };
    const float a = wave(i2, i0), b = wave(i2, i1), c = wave(i3, i0), d = wave(i3, i1);
    const float s = float(water->swayFactor);
    const ObjVertex quad[4] = {
        {x + s * a, height + kWaveLift * a, z + s * a, 0, 1, 0, 0, 0},
        {x + kTileUnits + s * b, height + kWaveLift * b, z + s * b, 0, 1, 0, 1, 0},
        {x + s * c, height + kWaveLift * c, z - kTileUnits + s * c, 0, 1, 0, 0, 1},
        {x + kTileUnits + s * d, height + kWaveLift * d, z - kTileUnits + s * d, 0, 1, 0, 1, 1},
    };

    device->SetTexture(0, texture);
    const bool blended = !IsOpaqueWater(cell.waterKind);
    if (blended) {
        device->SetRenderState(platform::raster::kRsAlphaTestEnable, 1);
        device->SetRenderState(platform::raster::kRsAlphaFunc, platform::raster::kCmpNotEqual);
        device->SetRenderState(platform::raster::kRsAlphaBlendEnable, 1);
        device->SetRenderState(platform::raster::kRsSrcBlend, platform::raster::kBlendSrcAlpha);
        device->SetRenderState(platform::raster::kRsDestBlend, platform::raster::kBlendInvSrcAlpha);
    }
    device->SetTransform(platform::raster::kTransformWorld, ToRasterMatrix(kIdentityMatrix));
    device->DrawPrimitive(platform::raster::kTriangleStrip, platform::raster::kFvfVertex, quad, 4, 0);
    if (blended) {
        device->SetRenderState(platform::raster::kRsAlphaTestEnable, 0);
        device->SetRenderState(platform::raster::kRsAlphaFunc, platform::raster::kCmpAlways);
        device->SetRenderState(platform::raster::kRsAlphaBlendEnable, 0);
        device->SetRenderState(platform::raster::kRsSrcBlend, platform::raster::kBlendOne);
        device->SetRenderState(platform::raster::kRsDestBlend, platform::raster::kBlendZero);
    }
}
