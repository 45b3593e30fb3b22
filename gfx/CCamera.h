#pragma once
// The one 3D camera: eye, target and up, with the derived yaw, pitch and distance that billboards,
// the compass and the effects read. Fields are public: other code reads them directly, and code that
// writes eye or target calls UpdateAngles afterwards.
#include <cstdint>

#include "gfx/CMatrix4.h"
#include "gfx/Vector3.h"

class CCamera {
public:
    CCamera() = default;
    virtual ~CCamera() = default;

    void ApplyView();                       // sets the device's view transform from eye, target, up
    void SetEye(const Vector3* newEye);
    void SetEyeXYZ(float x, float y, float z);
    void UpdateAngles();                    // recomputes yaw, pitch and distance
    void Zoom(float factor);                // > 0 away from the target, < 0 towards it, within limits
    void Yaw(float radians);                // orbits about the vertical through the target

    Vector3 eye{0.0f, 0.0f, -1.0f};
    Vector3 target{0.0f, 0.0f, 0.0f};
    Vector3 up{0.0f, 1.0f, 0.0f};
    float yaw = 0.0f;        // degrees: 0 with the eye on the +x side of the target, 90 on the +z side
    float pitch = 0.0f;      // degrees of elevation of the eye above the target
    float distance = 0.0f;
    bool restrictedMode = false;   // set by the game scene while in its restricted mode: Zoom reaches further
};

struct ScreenPoint {
    float x, y;
    float visible;   // 1.0 or 0.0
};

// A render-space point through view x projection to viewport pixels (the viewport's origin is not
// added: callers use it while the viewport is the whole screen).
ScreenPoint ProjectPoint(const CMatrix4& view, const CMatrix4& projection, int viewportWidth,
                         int viewportHeight, float x, float y, float z);
// The same with the device's current view, projection and viewport.
ScreenPoint ProjectToScreen(float x, float y, float z);

// Where a positioned sound of a world point plays: relative to Camera's eye in render space (the
// region's integer origin taken off, z mirrored) and scaled by 0.002, so that the listener at the
// origin is the camera. The point's own height is not used: every sound sits at the height 2916.
Vector3 WorldToRender(const Vector3& world, int32_t originX, int32_t originZ);

extern CCamera Camera;
