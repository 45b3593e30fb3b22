#pragma once
// Where the world's objects stand: the 400-unit tiles of the walk grid, the render position drawn
// relative to the shown region, and the facing of the monster and npc direction table.
#include <cstdint>

#include "gfx/Vector3.h"

constexpr float kTileUnits = 400.0f;    // one tile of the walk and object grid
constexpr float kTileCentre = 200.0f;   // an object at rest stands at tile x 400 + 200

// All three coordinates equal, as the tile finds compare them.
inline bool SameTile(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
// The centre of a tile in world units.
inline Vector3 TileCentre(float x, float y, float z) {
    return Vector3{x * kTileUnits + kTileCentre, y * kTileUnits, z * kTileUnits + kTileCentre};
}
// A walker's world x and z a share 0..1 of the way from one tile's centre to another's; y stays.
inline void PlaceBetween(Vector3& world, const Vector3& from, const Vector3& to, float share) {
    world.x = from.x * kTileUnits + share * (to.x * kTileUnits - from.x * kTileUnits) + kTileCentre;
    world.z = from.z * kTileUnits + share * (to.z * kTileUnits - from.z * kTileUnits) + kTileCentre;
}
// A world point relative to the shown region's camera origin, z mirrored; the origin is (0, 0)
// while no region is shown.
Vector3 RenderPositionOf(const Vector3& world);
// Where a sound of an object at a world point plays: WorldToRender with the shown region's origin.
Vector3 SoundPositionOf(const Vector3& world);
// The direction 1..8 from a tile toward another: 8, 7, 6 toward larger x; 1 (or 5 toward smaller z)
// at equal x; 2, 3, 4 toward smaller x; 1 for the tile itself.
uint8_t DirectionToward(const Vector3& from, const Vector3& to);
