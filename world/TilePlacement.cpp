#include "world/TilePlacement.h"

#include "world/CSceneLink.h"
#include "world/CWorldMap.h"

Vector3 RenderPositionOf(const Vector3& world) {
    const CWorldMap* map = SceneLink().Map();
    const float ox = map ? float(map->OriginX()) : 0.0f, oz = map ? float(map->OriginZ()) : 0.0f;
    return Vector3{world.x - ox, world.y, -(world.z - oz)};
}

uint8_t DirectionToward(const Vector3& from, const Vector3& to) {
    if (to.x > from.x) return to.z > from.z ? 8 : to.z == from.z ? 7 : 6;
    if (to.x < from.x) return to.z > from.z ? 2 : to.z == from.z ? 3 : 4;
    return to.z < from.z ? 5 : 1;
}
