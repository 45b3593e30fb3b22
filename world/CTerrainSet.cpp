#include "world/CTerrainSet.h"

#include <cmath>

namespace {

constexpr uint8_t kTextureFormat = 1;   // every texture archive is decoded for the texture format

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
