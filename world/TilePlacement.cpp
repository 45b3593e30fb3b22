/*
 * Turns world points into coordinates relative to the shown map's origin, and picks a facing from
 * the signs of the x and z differences. The origin is read anew on each call, so results follow
 * the shown map.
 */
#include "world/TilePlacement.h"

#include "gfx/CCamera.h"
#include "world/CSceneLink.h"
#include "world/CWorldMap.h"

namespace {

struct Origin {
    int32_t x = 0, z = 0;
};
Origin ShownOrigin() {
    const CWorldMap* map = SceneLink().Map();
    return map ? Origin{map->OriginX(), map->OriginZ()} : Origin{};
}

}  // namespace

Vector3 RenderPositionOf(const Vector3& world) {
    const Origin o = ShownOrigin();
    // With an origin z of 1200, a world z of 1000 becomes 200.
    return Vector3{world.x - float(o.x), world.y, -(world.z - float(o.z))};
}

Vector3 SoundPositionOf(const Vector3& world) {
    const Origin o = ShownOrigin();
    return WorldToRender(world, o.x, o.z);
}

uint8_t DirectionToward(const Vector3& from, const Vector3& to) {
    if (to.x > from.x) return to.z > from.z ? 8 : to.z == from.z ? 7 : 6;
    if (to.x < from.x) return to.z > from.z ? 2 : to.z == from.z ? 3 : 4;
    return to.z < from.z ? 5 : 1;
}
