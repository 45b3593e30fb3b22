/*
 * Keeps a fixed pool of snowflakes in a box that moves with the player and draws them as quads
 * turned to the camera. Update does the work of a frame: it wakes, moves or recycles flakes,
 * rebuilds the view frustum and marks which flakes are visible. Draw relies on those marks, on the
 * visible count and on the camera eye that BuildFrustum keeps, so Update has to run first. Flakes
 * live in map coordinates, while the camera and the drawn vertices are relative to the map origin
 * with z mirrored; Origin supplies the offset between the two.
 */
#include "effects/CSnow.h"

#include <cmath>

#include "gfx/CCamera.h"
#include "gfx/CGraphicsDevice.h"
#include "gfx/MatrixUtil.h"
#include "gfx/ModelMath.h"
#include "platform/FrameTime.h"
#include "platform/System.h"
#include "platform/raster/Raster.h"
#include "world/CSceneLink.h"
#include "world/CWorldMap.h"

namespace {

constexpr float kBox = 12000;
constexpr float kRise = 133.33334f;   // the upward share of the jitter, per second
constexpr float kFall = 433.33334f;   // per second

float R() { return float(platform::sys::Rand()) * 3.0517578e-05f; }   // rand() / 32768, in [0, 1)

void Origin(float& ox, float& oz) {
    const CWorldMap* map = SceneLink().Map();
    ox = map ? float(map->OriginX()) : 0.0f;
    oz = map ? float(map->OriginZ()) : 0.0f;
}

}  // namespace

void CSnow::Init() {
    device = D3DDevice;
    flakes.assign(kFlakes, SnowFlake{});
    texture = LoadTargaTexture(kImage);
}

void CSnow::Release() {
    texture.reset();
    vertices.clear();
    vertices.shrink_to_fit();
    flakes.clear();
    flakes.shrink_to_fit();
}

int CSnow::LiveCount() const {
    int n = 0;
    for (const SnowFlake& f : flakes) n += f.live ? 1 : 0;
    return n;
}

// Fills the whole pool in one call when fillAtOnce is set; otherwise wakes the first dead flake
// and returns. With no dead flake left it changes nothing.
void CSnow::Spawn(const Vector3& p) {
    if (fillAtOnce) {
        fillAtOnce = 0;
        for (SnowFlake& f : flakes) {
            f.live = 1;
            f.x = R() * kBox + p.x - kHalfBox;
            f.z = R() * kBox + p.z - kHalfBox;
            // The constants cancel out, so heights run from 0 to 4800 and the air is full of snow
            // at once.
            f.y = ((R() * 4800 + 2500) - 2400) - 100;
            f.size = 12 - R() * 3;
        }
        started = 1;
        return;
    }
    for (size_t i = 0; i < flakes.size(); ++i) {
        SnowFlake& f = flakes[i];
        if (f.live) continue;
        f.live = 1;
        f.x = R() * kBox + p.x - kHalfBox;
        f.z = R() * kBox + p.z - kHalfBox;
        // The constants add up to 3100, so heights run from 3100 to 7900.
        f.y = (R() * 4800 + 2500 - 2400) + 3000;   // new flakes start high and fall in
        f.size = 12 - R() * 3;
        // Slots are taken lowest first, so filling the last one means the whole pool is live.
        if (i == size_t(kFlakes - 1)) started = 1;
        return;
    }
}

bool CSnow::IsOutside(const SnowFlake& f, const Vector3& p) {
    // There is no upper height limit: a new flake at 7900 still counts as inside and is left to
    // fall.
    return !(p.x - kHalfBox <= f.x && f.x <= p.x + kHalfBox && p.z - kHalfBox <= f.z && f.z <= p.z + kHalfBox &&
             f.y >= kFloor);
}

// Sideways drift is up to one unit each way per call. Vertically the random rise gives back part
// of the fall, leaving 300 to 433.33 units per second: a frame of 0.1 seconds lowers a flake by 30
// to 43.3.
void CSnow::Fall(SnowFlake& f) {
    f.x += 2 * R() - 1;
    f.y += FrameSeconds * R() * kRise;
    f.z += 2 * R() - 1;
    f.y -= FrameSeconds * kFall;
}

void CSnow::Update(Vector3 p) {
    if (flakes.empty()) return;
    if (snowing) {
        if (!started) {
            if (fillAtOnce) {
                Spawn(p);
            } else if (refill > 1.0f) {
                refill -= 1.0f;
                // Each call wakes one flake, so kFlakes calls fill a wholly dead pool and set
                // started.
                for (int k = 0; k < kFlakes; ++k) Spawn(p);
            } else {
                refill += FrameSeconds;
            }
        }
        BuildFrustum();
        visibleCount = 0;
        for (SnowFlake& f : flakes) {
            if (!f.live) continue;
            if (!IsOutside(f, p)) {
                Fall(f);
            } else {
                // A flake that left the box is placed anew around the player, 100 to 4900 high, so
                // the number of live flakes holds while the player walks.
                f.x = R() * kBox + p.x - kHalfBox;
                f.z = R() * kBox + p.z - kHalfBox;
                f.y = (R() * 4800 + 2500) - 2400;
            }
            f.visible = IsVisible(f.x, f.y, f.z, kRadius) ? 1 : 0;
            visibleCount += f.visible;
        }
        return;
    }
    // Once snowing is off, flakes below the floor die without being replaced and the box is no
    // longer tested, so the field thins out where it hangs.
    BuildFrustum();
    visibleCount = 0;
    for (SnowFlake& f : flakes) {
        if (f.y < kFloor) {
            f.live = 0;
            continue;
        }
        if (!f.live) continue;
        Fall(f);
        f.visible = IsVisible(f.x, f.y, f.z, kRadius) ? 1 : 0;
        visibleCount += f.visible;
    }
}

void CSnow::BuildFrustum() {
    float ox, oz;
    Origin(ox, oz);
    // Brings the camera into map coordinates: with oz at 5000, a camera z of -200 becomes 5200.
    // Draw applies the reverse to each flake.
    cameraEye = {Camera.eye.x + ox, Camera.eye.y, oz - Camera.eye.z};
    const Vector3 at{Camera.target.x + ox, Camera.target.y, oz - Camera.target.z};
    CMatrix4 view = kIdentityMatrix;
    if (!BuildViewMatrix(&view, &cameraEye, &at, &Camera.up)) view = kIdentityMatrix;
    CMatrix4 projection = kIdentityMatrix;
    if (device) {
        platform::raster::Matrix m;
        device->GetTransform(platform::raster::kTransformProjection, &m);
        projection = FromDeviceMatrix(m);
    }
    // Points are row vectors here, so a point's clip x, y, z and w come from the four columns of
    // M. The loop forms w - x, w + x, w + y, w - y, w - z and w + z; a point is inside while none
    // of them is negative.
    const CMatrix4 M = view * projection;
    auto column = [&M](int c) { return std::array<float, 4>{M.At(0, c), M.At(1, c), M.At(2, c), M.At(3, c)}; };
    const auto c1 = column(0), c2 = column(1), c3 = column(2), c4 = column(3);
    const int sign[6] = {-1, 1, 1, -1, -1, 1};
    const std::array<float, 4>* other[6] = {&c1, &c1, &c2, &c2, &c3, &c3};
    for (int k = 0; k < 6; ++k) {
        Plane& pl = frustum[size_t(k)];
        const auto& o = *other[k];
        pl = {c4[0] + sign[k] * o[0], c4[1] + sign[k] * o[1], c4[2] + sign[k] * o[2], c4[3] + sign[k] * o[3]};
        const float len = std::sqrt(pl.a * pl.a + pl.b * pl.b + pl.c * pl.c);
        // Unit normals make the plane value a true distance, which IsVisible compares with a
        // radius.
        if (len > 0) pl = {pl.a / len, pl.b / len, pl.c / len, pl.d / len};
    }
}

// Tests a sphere: it is rejected only when it lies wholly behind one of the planes, so a flake at
// the edge of the screen is still drawn.
bool CSnow::IsVisible(float x, float y, float z, float radius) const {
    for (const Plane& pl : frustum)
        if (pl.a * x + pl.b * y + pl.c * z + pl.d <= -radius) return false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// One triangle list for the whole field; each flake faces the camera eye kept by the update.
// ---------------------------------------------------------------------------------------------
void CSnow::Draw() {
    if (!shown || visibleCount == 0 || !device) return;
    float ox, oz;
    Origin(ox, oz);
    vertices.assign(size_t(visibleCount) * 6, LitVertex{});
    const Vector3 up{0, 1, 0};
    int built = 0;
    for (const SnowFlake& f : flakes) {
        if (built >= visibleCount) break;
        // A flake that died keeps its last visible mark, so both flags are needed.
        if (!f.live || !f.visible) continue;
        CMatrix4 L;
        const Vector3 at{f.x, f.y, f.z};
        if (!BuildViewMatrix(&L, &at, &cameraEye, &up)) continue;   // the eye inside a flake: no facing
        const float s = f.size;
        // The first two columns of a view matrix are its right and up axes, here for a view from
        // the flake toward the eye.
        const Vector3 rx{L._11 * s, L._21 * s, -L._31 * s};   // drawing offsets: z mirrored
        const Vector3 ry{L._12 * s, L._22 * s, -L._32 * s};
        const Vector3 R{f.x - ox, f.y, -(f.z - oz)};
        auto vertex = [&](float a, float b, float u, float v) {
            return LitVertex{R.x + a * rx.x + b * ry.x, R.y + a * rx.y + b * ry.y, R.z + a * rx.z + b * ry.z, 0,
                             0xFFFFFFFF, 0, u, v};
        };
        LitVertex* out = &vertices[size_t(built) * 6];
        out[0] = vertex(-1, -1, 0, 1);
        out[1] = vertex(-1, 1, 0, 0);
        out[2] = vertex(1, 1, 1, 0);
        out[3] = vertex(1, -1, 1, 1);
        out[4] = out[0];   // triangles (0, 1, 2) and (3, 0, 2)
        out[5] = out[2];
        // Counts only finished quads, so a skipped flake leaves no gap and the draw call covers
        // just what was written.
        ++built;
    }
    device->SetTransform(platform::raster::kTransformWorld, platform::raster::Matrix::Identity());
    device->SetTexture(0, texture.get());
    device->SetRenderState(platform::raster::kRsLighting, 0);
    device->SetRenderState(platform::raster::kRsAlphaBlendEnable, 1);
    device->SetRenderState(platform::raster::kRsSrcBlend, platform::raster::kBlendSrcAlpha);
    device->SetRenderState(platform::raster::kRsDestBlend, platform::raster::kBlendInvSrcAlpha);
    device->DrawPrimitive(platform::raster::kTriangleList, platform::raster::kFvfLVertex, vertices.data(), uint32_t(built) * 6, 0);
    device->SetRenderState(platform::raster::kRsAlphaBlendEnable, 0);
}
