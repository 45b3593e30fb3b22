/*
 * Reproduces the game scene's view without the scene. SetUpWorldDevice puts the fixed state on the
 * device, and LookAtSampleSpawn turns a spawn tile into a camera position and applies the view.
 * Both work on the process-wide device or camera, so a later caller replaces what an earlier one
 * set.
 */
#include "tools/sampledata/SampleView.h"

#include <cmath>
#include <limits>

#include "gfx/CCamera.h"
#include "gfx/CGraphicsDevice.h"
#include "gfx/CMatrix4.h"
#include "gfx/MatrixUtil.h"
#include "tools/sampledata/SampleMaps.h"
#include "world/CWorldMap.h"

namespace {

// The game scene's first camera: the eye this far from the player, the target this high above it.
constexpr Vector3 kEyeOffset{2215.0f, 2505.0f, -2640.0f};
constexpr float kTargetHeight = 500.0f;

}  // namespace

void SetUpWorldDevice() {
    if (!D3DDevice) return;
    CMatrix4 projection;
    BuildProjectionMatrix(&projection, 3.14159265f / 6, 0.75f, 100.0f, 200000.0f);
    D3DDevice->SetTransform(platform::raster::kTransformProjection, ToRasterMatrix(projection));
    platform::raster::Light light;
    light.type = platform::raster::kLightDirectional;
    light.diffuse = light.specular = light.ambient = {1.0f, 1.0f, 1.0f, 0.0f};
    light.position = {8400.0f, 2000.0f, -10800.0f};
    light.direction = {-1.0f, -1.0f, 1.0f};
    // The largest range whose square still fits in a float.
    light.range = std::sqrt(std::numeric_limits<float>::max());
    light.attenuation0 = 0.5f;
    D3DDevice->SetLight(0, light);
    D3DDevice->LightEnable(0, true);
    platform::raster::Material material;
    material.diffuse = material.ambient = {1.0f, 1.0f, 1.0f, 0.0f};
    D3DDevice->SetMaterial(material);
}

Vector3 LookAtSampleSpawn(CWorldMap& map, int mapNumber) {
    const SampleCell spawn = SampleSpawnTile(mapNumber);
    // Half a cell is added to stand in the middle of the tile, not on its corner.
    const int32_t x = spawn.x * CWorldMap::kCellUnits + CWorldMap::kCellUnits / 2;
    const int32_t z = spawn.z * CWorldMap::kCellUnits + CWorldMap::kCellUnits / 2;
    map.SetCamera(x, z);
    // The origin is read after SetCamera, which the position has to be relative to. Render z runs
    // against map z, hence the swapped subtraction.
    const Vector3 player{float(x - map.OriginX()), 0.0f, float(map.OriginZ() - z)};
    Camera.target = Vector3{player.x, player.y + kTargetHeight, player.z};
    // The offset counts from the raised target, so the eye ends up 500 + 2505 = 3005 above the
    // player.
    Camera.SetEyeXYZ(Camera.target.x + kEyeOffset.x, Camera.target.y + kEyeOffset.y, Camera.target.z + kEyeOffset.z);
    Camera.ApplyView();
    return player;
}
