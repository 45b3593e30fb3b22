#pragma once
// The ground and the walls of every region: their mesh archives and textures, and the water's
// phase and wave heights (the water textures are terrain textures).
#include <memory>
#include <vector>

#include "gfx/CBaseObject.h"
#include "gfx/CObjArchive.h"
#include "gfx/CTexArchive.h"
#include "world/MapCell.h"

class CTerrainSet : public CBaseObject {
public:
    CTerrainSet();
    ~CTerrainSet() override;

    // The terrain archive and textures, then the wall archive and textures; false at the first failure.
    bool Load();
    // Fills the wave table: entry [a][i] = sin(i * 6.2832 * 0.00021276595) * a + 0.5.
    void BuildWaveTable();

    // The ground and the wall of one tile with its corner at render position (x, y, z).
    void DrawTile(const MapCell& cell, float x, float y, float z);
    // The water of one tile: a quad whose corners ride the waves at the current phase.
    void DrawWater(const MapCell& cell, float x, float y, float z);

    static constexpr int kWaveRows = 10;
    static constexpr int kWaveSamples = 4700;
    float WaveHeight(int row, int sample) const { return m_waves[size_t(row) * kWaveSamples + size_t(sample)]; }

    CObjArchive& TerrainArchive() { return m_terrain; }
    CTexArchive& TerrainTextures() { return m_terrainTextures; }
    CObjArchive& WallArchive() { return m_wall; }
    CTexArchive& WallTextures() { return m_wallTextures; }

    float waterPhase = 0.0f;   // grows by 20 x the frame time every frame

private:
    CObjArchive m_terrain;
    CTexArchive m_terrainTextures;
    CObjArchive m_wall;
    CTexArchive m_wallTextures;
    std::vector<float> m_waves;   // kWaveRows rows of kWaveSamples
};
