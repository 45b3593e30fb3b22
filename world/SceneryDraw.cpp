/*
 * Resolves 1-based numbers to archive groups and textures, then places and draws one object.
 * SetSceneryTransform has to run before DrawSceneryObject, which submits the vertices unchanged
 * and relies on the world matrix the device holds.
 */
#include "world/SceneryDraw.h"

#include <utility>

#include "gfx/CMatrix4.h"

const ObjGroup* SceneryGroup(const CObjArchive& archive, uint32_t number) {
    if (number == 0 || number > archive.GroupCount()) return nullptr;
    const ObjGroup& group = archive.Groups()[number - 1];
    return group.objects.empty() ? nullptr : &group;
}

ObjGroup* SceneryGroup(CObjArchive& archive, uint32_t number) {
    // as_const selects the const overload; without it this function would call itself endlessly.
    return const_cast<ObjGroup*>(SceneryGroup(std::as_const(archive), number));
}

Surface* SceneryTexture(const CTexArchive& textures, uint32_t number) {
    // Zero is caught before the subtraction, which would wrap to the largest size_t.
    return number == 0 ? nullptr : textures.TextureAt(size_t(number) - 1);
}

void SetSceneryTransform(Raster& device, const ObjMesh& object, float x, float y, float z) {
    // Works on a copy, so offsets do not pile up in the archive's placement from draw to draw.
    CMatrix4 world = object.placement;
    world._41 += x;
    world._42 += y;
    world._43 += z;
    device.SetTransform(platform::raster::kTransformWorld, ToRasterMatrix(world));
}

void DrawSceneryObject(Raster& device, const ObjMesh& object) {
    // The archive reader keeps at least 3T vertices; any beyond them are not corners.
    const uint32_t corners = 3 * object.triangleCount;
    if (corners == 0 || corners > object.vertices.size()) return;
    device.DrawPrimitive(platform::raster::kTriangleList, platform::raster::kFvfVertex, object.vertices.data(), corners, 0);
}
