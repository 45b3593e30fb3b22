/*
 * Keeps the camera's eye, target and up, derives angles and distance from them, and converts
 * points to screen pixels or sound positions. Moving the eye refreshes the derived values at once,
 * but the device sees the change only when ApplyView runs. Projection to the screen reads the
 * transforms back from the device, so it follows the last applied view, whereas sound positions
 * use the eye's current value.
 */
#include "gfx/CCamera.h"

#include <algorithm>
#include <cmath>

#include "gfx/CGameGraphicsDevice.h"
#include "gfx/CGraphicsDevice.h"
#include "gfx/CMatrix4.h"
#include "gfx/MatrixUtil.h"
#include "sound/CSoundMgr.h"

CCamera Camera;

namespace {

// The angle constants are the game's own: 6.28318 rather than an exact 2 pi.
constexpr float kTwoPi = 6.28318f;
constexpr float kDegreesPerRadian = 57.295776f;
// The limits are compared with the distance between eye and target, in the same units as their
// coordinates.
constexpr float kZoomMax = 6900.0f;
constexpr float kZoomMaxRestricted = 11200.0f;
constexpr float kZoomMin = 2916.0f;
constexpr float kSoundHeight = 2916.0f;
constexpr float kSoundScale = 0.002f;

}  // namespace

void CCamera::ApplyView() {
    CMatrix4 view;
    // With eye on the target there is no basis: the previous view stays.
    if (!D3DDevice || !BuildViewMatrix(&view, &eye, &target, &up)) return;
    D3DDevice->SetTransform(platform::raster::kTransformView, ToRasterMatrix(view));
}

void CCamera::SetEye(const Vector3* newEye) {
    eye = *newEye;
    UpdateAngles();
}

void CCamera::SetEyeXYZ(float x, float y, float z) {
    eye = Vector3{x, y, z};
    UpdateAngles();
}

void CCamera::UpdateAngles() {
    float dx = eye.x - target.x, dy = eye.y - target.y, dz = eye.z - target.z;
    float h = std::sqrt(dx * dx + dz * dz);
    // Straight above or below the target the yaw is undefined: the last one is kept. The cosines are
    // clamped because rounding can carry them past 1, where arccos has no value.
    if (h > 0.0f) {
        float a = std::acos(std::clamp(dx / h, -1.0f, 1.0f));
        // Arccos covers just the half turn on the +z side, and a negative dz picks the other half:
        // an offset of (0, 0, 1) gives 90 degrees and (0, 0, -1) gives about 270.
        if (dz < 0.0f) a = kTwoPi - a;
        yaw = a * kDegreesPerRadian;
    }
    distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (distance > 0.0f) {
        float p = std::acos(std::clamp(h / distance, -1.0f, 1.0f));
        // An eye below the target gets a pitch just under a full turn, not a negative one: 45
        // degrees below reads as about 315.
        if (dy < 0.0f) p = kTwoPi - p;
        pitch = p * kDegreesPerRadian;
    }
}

void CCamera::Zoom(float factor) {
    // Uses the distance from the last UpdateAngles, which must be current. It starts at 0, so Zoom
    // does nothing until the first update, and this test also keeps the divisions below valid.
    if (distance == 0.0f) return;
    float maximum = restrictedMode ? kZoomMaxRestricted : kZoomMax;
    float newDistance = distance + distance * factor;
    // The factor is reduced so that the eye stops on the limit: from 6000 with factor 0.5 the goal
    // of 9000 exceeds 6900, and 900 / 6000 = 0.15 is used. If the eye is already past the maximum,
    // zooming out yields a negative factor and brings it back to the limit.
    if (factor > 0.0f && newDistance > maximum) factor = (maximum - distance) / distance;
    else if (factor <= 0.0f && newDistance < kZoomMin) factor = (kZoomMin - distance) / distance;
    float s = 1.0f + factor;
    eye = Vector3{target.x + (eye.x - target.x) * s, target.y + (eye.y - target.y) * s,
                  target.z + (eye.z - target.z) * s};
    UpdateAngles();
}

void CCamera::Yaw(float radians) {
    Vector3 offset{eye.x - target.x, eye.y - target.y, eye.z - target.z};
    // The rotation matrix of the quaternion about (0, 1, 0).
    float s = std::sin(radians / 2), c = std::cos(radians / 2);
    // With half-angle terms, 1 - 2ss is the cosine and 2sc the sine of the full angle; for a
    // quarter turn _11 and _33 are 0, _13 is -1 and _31 is 1. Height and distance to the target
    // are unchanged.
    CMatrix4 m = kIdentityMatrix;
    m._11 = 1.0f - 2.0f * s * s;
    m._13 = -2.0f * s * c;
    m._31 = 2.0f * s * c;
    m._33 = 1.0f - 2.0f * s * s;
    Vector3 turned = offset;
    TransformPoint(&turned, &offset, &m);
    eye = Vector3{target.x + turned.x, target.y + turned.y, target.z + turned.z};
    UpdateAngles();
    // The listener has to follow because the viewing direction turned. Zoom moves the eye along
    // that direction and needs no such call.
    if (SoundMgr)
        SoundMgr->SetListenerOrientation(target.x - eye.x, target.y - eye.y, target.z - eye.z, up.x, up.y, up.z, 0);
}

ScreenPoint ProjectPoint(const CMatrix4& view, const CMatrix4& projection, int viewportWidth,
                         int viewportHeight, float x, float y, float z) {
    CMatrix4 m;
    view.Multiply(&m, &projection);
    // The point is a row vector with a fourth component of 1, so the translation is in row 4 and w
    // comes from column 4.
    float w = x * m._14 + y * m._24 + z * m._34 + m._44;
    float sx = (x * m._11 + y * m._21 + z * m._31 + m._41) / w;
    float sy = (x * m._12 + y * m._22 + z * m._32 + m._42) / w;
    float sz = (x * m._13 + y * m._23 + z * m._33 + m._43) / w;
    int halfW = viewportWidth / 2, halfH = viewportHeight / 2;
    ScreenPoint p;
    p.x = std::trunc((sx + 1.0f) * float(halfW));
    // Screen y grows downwards, hence 1 - sy: on a 640 x 480 viewport the centre (0, 0) becomes
    // (320, 240) and sy = 1 becomes row 0.
    p.y = std::trunc((1.0f - sy) * float(halfH));
    // Tests depth alone; a point beyond the sides of the viewport still counts as visible, so
    // callers must check x and y themselves.
    p.visible = (sz >= -1.0f && sz <= 1.0f) ? 1.0f : 0.0f;
    return p;
}

ScreenPoint ProjectToScreen(float x, float y, float z) {
    if (!D3DDevice) return ScreenPoint{0.0f, 0.0f, 0.0f};
    platform::raster::Matrix view, projection;
    D3DDevice->GetTransform(platform::raster::kTransformView, &view);
    D3DDevice->GetTransform(platform::raster::kTransformProjection, &projection);
    platform::raster::Viewport vp = D3DDevice->GetViewport();
    return ProjectPoint(FromRasterMatrix(view), FromRasterMatrix(projection), int(vp.width), int(vp.height), x, y, z);
}

Vector3 WorldToRender(const Vector3& world, int32_t originX, int32_t originZ) {
    // With originX 1000 and the eye at x = 0, a world x of 1500 gives 500 * 0.002 = 1.0. The
    // result holds for the eye's present place and must be computed again once the camera moves.
    const float x0 = float(originX), z0 = float(originZ);
    return Vector3{(world.x - x0 - Camera.eye.x) * kSoundScale, (kSoundHeight - Camera.eye.y) * kSoundScale,
                   (-(world.z - z0) - Camera.eye.z) * kSoundScale};
}
