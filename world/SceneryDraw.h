#pragma once
// What the terrain, building and nature sets share when they draw archive objects: the 1-based
// numbers of the region and the tables looked up with their range checked, and one object drawn
// at an offset from its placement.
#include <cstdint>

#include "gfx/CObjArchive.h"
#include "gfx/CTexArchive.h"
#include "platform/raster/Raster.h"

// Group `number` (1-based) of an archive; null for 0, beyond the archive, or a group without objects.
const ObjGroup* SceneryGroup(const CObjArchive& archive, uint32_t number);
ObjGroup* SceneryGroup(CObjArchive& archive, uint32_t number);
// Texture `number` (1-based) of an archive; null for 0, beyond the archive, or one that was not made.
Surface* SceneryTexture(const CTexArchive& textures, uint32_t number);
// The world transform: the object's placement with (x, y, z) added to its translation row.
void SetSceneryTransform(Raster& device, const ObjMesh& object, float x, float y, float z);
// The object's 3T corners as a triangle list of unlit vertices.
void DrawSceneryObject(Raster& device, const ObjMesh& object);
