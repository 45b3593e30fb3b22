/*
 * Runs a fixed pool of particles: Update ages and moves the live ones, then refills dead slots at
 * the emitter, and Render turns the live ones into quads for the batch. A negative age marks a
 * free slot, so no separate free list is kept. Emit fixes each particle's start values and
 * per-second rates once, and later steps only apply them.
 */
#include "effects/fx/CParticleSystem.h"

#include <cmath>

#include "effects/fx/CFxBatch.h"
#include "platform/System.h"
#include "platform/raster/Raster.h"

namespace {

constexpr float kGravity = 9.8f;
constexpr float kMinLife = 0.1f, kMaxLife = 15.0f;
constexpr float kMinSize = 0.1f, kMaxSize = 400.0f;
constexpr float kMaxGravity = 4.9f;

float R() { return float(platform::sys::Rand()) * 3.051851e-05f; }
// The variation only adds to the base, it is not centred on it: base 1 and variation 1 with a draw
// of 0.5 give 1.5.
float Varied(float base, float variation) { return base + R() * variation; }

// Below the lower bound takes it; otherwise at or above the upper bound takes that.
float Clamp(float v, float lo, float hi) {
    if (v < lo) return lo;
    if (v >= hi) return hi;
    return v;
}

}  // namespace

CParticleSystem::CParticleSystem(uint32_t) {}

int CParticleSystem::LiveParticles() const {
    int n = 0;
    for (const CParticle& p : particles)
        if (p.IsAlive()) ++n;
    return n;
}

void CParticleSystem::Update(float, const CMatrix4* emitter) {
    if (emitter) {
        emitterPosition[0] = emitter->_41;
        emitterPosition[1] = emitter->_42;
        emitterPosition[2] = emitter->_43;
    }
    const uint32_t now = platform::sys::GetTickCount();
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms, so dt is 0.032.
    const float dt = float(uint32_t(now - lastTick)) * 0.001f;
    lastTick = now;
    // Counts the survivors of this step only; particles emitted below join the count at the next
    // update.
    liveCount = 0;
    for (CParticle& p : particles)
        if (p.IsAlive() && p.Step(dt)) ++liveCount;

    // Clamped before it becomes an integer: a long pause or a wild rate would not fit one, and no
    // more than the pool can be emitted anyway. The fraction is dropped.
    if (!stopped) {
        // A rate of 100 with a dt of 0.055 gives 5.5, so 5 particles are emitted.
        int n = int(Clamp(float(rate) * dt, 0.0f, float(kParticles)));
        for (CParticle& p : particles) {
            if (n <= 0) break;
            // Stepping ran first, so a slot whose particle has just died can be refilled in the
            // same update.
            if (p.IsAlive()) continue;
            Emit(p);
            --n;
        }
    }
    for (int i = 0; i < 3; ++i) previousEmitterPosition[i] = emitterPosition[i];
}

// The random draws are taken in exactly this order.
void CParticleSystem::Emit(CParticle& p) {
    p.age = 0;
    // The lower bound also keeps the divisions by lifetime below away from zero.
    p.lifetime = Clamp(Varied(lifetime, lifetimeVariation), kMinLife, kMaxLife);
    p.alpha = Clamp(Varied(startAlpha, alphaVariation), 0, 1);
    // The rate brings the value to its end exactly at the lifetime: from 1 to 0 over 2 seconds is
    // -0.5 per second.
    p.alphaRate = (endAlpha - p.alpha) / p.lifetime;
    for (int i = 0; i < 3; ++i) p.colour[i] = Clamp(Varied(startColour[i], colourVariation[i]), 0, 1);
    // The end colour gets its own random draw and, unlike the start colour, is not clamped.
    for (int i = 0; i < 3; ++i) p.colourRate[i] = (Varied(endColour[i], colourVariation[i]) - p.colour[i]) / p.lifetime;
    p.size = Clamp(Varied(startSize, sizeVariation), kMinSize, kMaxSize);
    p.sizeRate = (endSize - p.size) / p.lifetime;
    for (int i = 0; i < 3; ++i) {
        // A start value of 0.5 already reaches the limit of 4.9; anything further out in either
        // direction is cut to it.
        p.gravity[i] = Clamp(Varied(startGravity[i], gravityVariation) * kGravity, -kMaxGravity, kMaxGravity);
        p.gravityRate[i] = (endGravity[i] * kGravity - p.gravity[i]) / p.lifetime;
    }
    for (int i = 0; i < 3; ++i) p.position[i] = p.previousPosition[i] = emitterPosition[i];
    const float yaw = R() * 6.28318f;
    // Tilt is measured from the +y axis: spread 0 sends every particle straight along it, 0.5 up
    // to 90 degrees away, and 1 reaches all directions. The velocity's length stays equal to
    // speed.
    const float tilt = R() * spread * 3.14159f;
    p.velocity[0] = speed * std::cos(yaw) * std::sin(tilt);
    p.velocity[1] = speed * std::cos(tilt);
    p.velocity[2] = speed * std::sin(yaw) * std::sin(tilt);
}

void CParticleSystem::Render(CFxBatch* batch, const CMatrix4*) {
    if (!batch) return;
    Raster* device = batch->Device();
    if (device) {
        device->SetRenderState(platform::raster::kRsAlphaBlendEnable, 1);
        device->SetRenderState(platform::raster::kRsSrcBlend, platform::raster::kBlendOne);
        device->SetRenderState(platform::raster::kRsDestBlend, platform::raster::kBlendOne);
    }
    const uint32_t n = uint32_t(LiveParticles());
    // Room for four corners and six indices per live particle, so the loop below must skip exactly
    // the particles LiveParticles does not count.
    batch->Begin(4 * n, 6 * n, texture, platform::raster::kTriangleList, 0);
    // Stays the identity without a device or when the view cannot be read, and the quads then lie
    // in the xy plane.
    CMatrix4 view = kIdentityMatrix;
    platform::raster::Matrix m;
    if (device && device->GetTransform(platform::raster::kTransformView, &m)) view = FromRasterMatrix(m);
    // The x of the camera axes is negated because the batch mirrors every vertex in x.
    const float up[3] = {-view._12, view._22, view._32};
    const float right[3] = {-view._11, view._21, view._31};
    // First vertex of the current quad; a full pool needs 400 vertices, well within 16 bits.
    uint16_t i = 0;
    for (const CParticle& p : particles) {
        if (!p.IsAlive()) continue;
        float a[3], b[3];
        for (int k = 0; k < 3; ++k) {
            a[k] = p.size * up[k];
            b[k] = p.size * right[k];
        }
        float v[4][3];
        for (int k = 0; k < 3; ++k) {
            // Size reaches from the centre to each edge, so a size of 100 makes a quad 200 across.
            v[0][k] = p.position[k] + a[k] - b[k];
            v[1][k] = p.position[k] - a[k] - b[k];
            v[2][k] = p.position[k] + a[k] + b[k];
            v[3][k] = p.position[k] - a[k] + b[k];
        }
        batch->AddVertexV(v[0], 0xFFFFFFFF, 0, 0);
        batch->AddVertexV(v[1], 0xFFFFFFFF, 0, 1);
        batch->AddVertexV(v[2], 0xFFFFFFFF, 1, 0);
        batch->AddVertexV(v[3], 0xFFFFFFFF, 1, 1);
        // The two triangles share the edge between corners 1 and 2 and wind the same way.
        batch->AddIndex3(i, uint16_t(i + 2), uint16_t(i + 1));
        batch->AddIndex3(uint16_t(i + 2), uint16_t(i + 3), uint16_t(i + 1));
        i = uint16_t(i + 4);
    }
    // Has to come before the blend factors are put back, since the quads are drawn here.
    batch->Flush();
    if (device) {
        device->SetRenderState(platform::raster::kRsSrcBlend, platform::raster::kBlendSrcAlpha);
        device->SetRenderState(platform::raster::kRsDestBlend, platform::raster::kBlendInvSrcAlpha);
    }
}
