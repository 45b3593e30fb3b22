/*
 * Places the eye by turning backAxis by the pitch, then the yaw, and scaling it by the distance;
 * the target is not added in.
 */
#include "effects/fx/CFxCamera.h"

#include "gfx/ModelMath.h"

namespace {
constexpr float kQuarterTurn = 1.5707964f;
}

CFxCamera::CFxCamera() { SetOrbit(defaultYaw, defaultPitch, defaultDistance); }

void CFxCamera::SetTarget(float x, float y, float z) { target = {x, y, z}; }

void CFxCamera::SetOrbit(float yaw, float pitch, float distance) {
    // Holds the yaw with the quarter turn included.
    orbitYaw = yaw + kQuarterTurn;
    orbitPitch = pitch;
    orbitDistance = distance;
    const Vector3 turned = Direction(RotationMatrix(0, pitch) * RotationMatrix(1, orbitYaw), backAxis);
    eye = {turned.x * distance, turned.y * distance, turned.z * distance};
}
