#pragma once
// The orbit camera of the effect system: the engine points it at the local player and hands it the
// game camera's yaw, pitch and distance every frame.
#include "gfx/Vector3.h"

class CFxCamera {
public:
    CFxCamera();   // the defaults, then SetOrbit with them

    void SetTarget(float x, float y, float z);
    // eye = distance x ((0, 0, -1) x Rx(pitch) x Ry(yaw + pi/2)).
    void SetOrbit(float yaw, float pitch, float distance);

    Vector3 target;
    float defaultYaw = 3.141592f;
    float defaultPitch = 0.7f;
    float defaultDistance = 2400;
    float orbitYaw = 0, orbitPitch = 0, orbitDistance = 0;
    Vector3 eye{0, 0, -1};
    Vector3 lookAt;
    Vector3 up{0, 1, 0};
    Vector3 backAxis{0, 0, -1};
};
