/*
 * Keeps a fixed pool of particles that trail the mouse and blends each as a glow into a 16-bit
 * surface. Update records the pointer, fires a burst on a left-button change and runs Step once
 * more than 50 ms have passed; Step spawns along the move, refreshes the drag and then moves the
 * particles. A slot counts as free whenever IsAlive is false, so particles are simply overwritten
 * rather than removed. The drift stays 0 until Init or ResetDrift has run.
 */
#include "scenes/CCursorTrail.h"

#include <algorithm>
#include <cmath>

#include "gfx/PixelFormatCode.h"
#include "input/CInputDevice.h"
#include "platform/Surface.h"
#include "platform/System.h"

namespace {

constexpr int32_t kScreenW = 640, kScreenH = 480;
constexpr uint32_t kStepMs = 50;
constexpr int kBurstSize = 21;
constexpr float kStepSeconds = 0.1f;

}  // namespace

CCursorTrail::CCursorTrail() {
    // Holds one quadrant, mirrored by BlendBrush through abs. Strength drops by 1 for every 2
    // pixels: 9 at distance 2, 7 at distance 6, 0 at (19, 0) and -3 at the corner, hence the
    // signed type. The centre is then raised from 10 to 15.
    for (int r = 0; r < kBrushSize; ++r)
        for (int c = 0; c < kBrushSize; ++c)
            brush[r][c] = int8_t(std::trunc(10.0 - std::sqrt(double(r * r + c * c)) / 2.0));
    brush[0][0] = 15;
    lastStepTick = nowTick = platform::sys::GetTickCount();
}

void CCursorTrail::ResetDrift() {
    driftX = 1400.0f;
    driftY = 0.0f;
}

bool CCursorTrail::IsAlive(int32_t i) const {
    if (i < 0 || i >= kParticleCount) return false;
    const TrailParticle& p = particles[i];
    return p.life >= 1 && p.x >= 0 && p.x <= kScreenW && p.y >= 0 && p.y <= kScreenH;
}

void CCursorTrail::Update(int32_t x, int32_t y, uint32_t mouseFlags) {
    mouseX = x;
    mouseY = y;
    if (mouseFlags & (kMouseLeftDown | kMouseLeftUp)) SpawnBurst();
    const uint32_t now = platform::sys::GetTickCount();
    nowTick = now;
    // The unsigned difference stays right when the tick count wraps. A long gap gives a single
    // step, not a series to catch up.
    if (now - lastStepTick > kStepMs) {
        Step();
        lastStepTick = nowTick;
    }
}

void CCursorTrail::Step() {
    // Spawning comes first and drag second, because a reused slot still holds the drag of its
    // former particle until UpdateDrag overwrites it.
    SpawnAlongMove(mouseX, mouseY, mouseX - lastX, mouseY - lastY);
    UpdateDrag();
    Integrate();
    lastX = mouseX;
    lastY = mouseY;
}

void CCursorTrail::SpawnBurst() {
    int spawned = 0;
    for (int i = 0; i < kParticleCount && spawned < kBurstSize; ++i) {
        if (IsAlive(i)) continue;
        TrailParticle& p = particles[i];
        p.x = float(mouseX);
        p.y = float(mouseY);
        p.life = platform::sys::Rand() % 60 + 10;
        p.mass = float(platform::sys::Rand() % 60 + 10);
        p.vx = float(80 - platform::sys::Rand() % 160);
        p.vy = float(80 - platform::sys::Rand() % 160);
        ++spawned;
    }
}

void CCursorTrail::SpawnAlongMove(int32_t x, int32_t y, int32_t dx, int32_t dy) {
    const int32_t d2 = dx * dx + dy * dy;
    if (d2 <= 16) return;   // 4 pixels or less
    const int32_t dist = int32_t(std::sqrt(double(d2)));
    // The stride is 10 pixels along the move, and the particles are laid backwards from the
    // pointer.
    const float ux = float(dx) / float(dist) * 10.0f, uy = float(dy) / float(dist) * 10.0f;
    int32_t k = 0;
    for (int i = 0; i < kParticleCount; ++i) {
        if (IsAlive(i)) continue;
        TrailParticle& p = particles[i];
        p.x = float(x) - float(k) * ux;
        p.y = float(y) - float(k) * uy;
        p.life = platform::sys::Rand() % 60 + 10;
        p.mass = float(platform::sys::Rand() % 60 + 10);
        p.vx = float(dx / 5 - platform::sys::Rand() % 50 + 25);
        p.vy = float(dy / 5 - platform::sys::Rand() % 50 + 25);
        // A move of 25 pixels gives a limit of 2, so k runs from 0 to 3 and four particles land 0,
        // 10, 20 and 30 pixels back. A full pool ends the loop earlier.
        if (k > dist / 10) break;
        ++k;
    }
}

void CCursorTrail::UpdateDrag() {
    for (int i = 0; i < kParticleCount; ++i) {
        if (!IsAlive(i)) continue;
        particles[i].dragX = -particles[i].vx;
        particles[i].dragY = -particles[i].vy;
    }
}

void CCursorTrail::Integrate() {
    for (int i = 0; i < kParticleCount; ++i) {
        if (!IsAlive(i)) continue;
        TrailParticle& p = particles[i];
        p.life -= 1;
        // Spawning sets a mass of at least 10, so the division holds. At rest with mass 10, ax is
        // 140, vx becomes 14 and x moves 1.4 pixels in the step.
        p.ax = (driftX + p.dragX) / p.mass;
        p.ay = (driftY + p.dragY) / p.mass;
        p.vx += p.ax * kStepSeconds;
        p.vy += p.ay * kStepSeconds;
        p.x += p.vx * kStepSeconds;
        p.y += p.vy * kStepSeconds;
    }
}

void CCursorTrail::DrawParticles(Surface* surface) {
    for (int i = 0; i < kParticleCount; ++i)
        if (IsAlive(i)) BlendBrush(surface, int32_t(particles[i].x), int32_t(particles[i].y), particles[i].life / 3);
}

void CCursorTrail::BlendBrush(Surface* surface, int32_t x, int32_t y, int32_t level) {
    if (!surface || surface->BytesPerPixel() != 2) return;
    int pitch = 0;
    uint8_t* pixels = surface->Lock(&pitch);
    if (!pixels) return;
    // The cap keeps abs(dx) and abs(dy) inside the brush. At level 19 the cut is 1 and the centre
    // adds 14; at level 10 the cut is 6, the centre adds 9 and the glow ends 6 pixels out.
    if (level >= 20) level = 19;
    const int32_t cut = (20 - level) / 2 + 1;
    const bool rgb555 = DisplayPixelFormat == kPixelRgb555;
    const uint32_t gMax = rgb555 ? 31 : 63, rShift = rgb555 ? 10 : 11;
    // The screen's edges as the rule has them, and the surface's own so that a smaller one is safe.
    const int32_t right = std::min(kScreenW, surface->Width()), bottom = std::min(kScreenH, surface->Height());
    for (int32_t dy = std::max(-level, -y); dy < level; ++dy) {
        if (y + dy >= bottom) break;
        uint16_t* row = reinterpret_cast<uint16_t*>(pixels + size_t(y + dy) * size_t(pitch));
        for (int32_t dx = std::max(-level, -x); dx < level; ++dx) {
            if (x + dx >= right) break;
            const int32_t add = brush[std::abs(dx)][std::abs(dy)] - cut;
            if (add < 1) continue;
            uint16_t& p = row[x + dx];
            const uint32_t blue = std::min<uint32_t>((p & 31u) + uint32_t(add), 31u);
            // Six-bit green in 565 needs twice the step to match the other channels. Each channel
            // saturates, so a bright pixel can't carry into its neighbour's bits.
            const uint32_t green = std::min<uint32_t>(((p >> 5) & gMax) + 2u * uint32_t(add), gMax);
            const uint32_t red = std::min<uint32_t>(((p >> rShift) & 31u) + uint32_t(add) + 1u, 31u);
            p = uint16_t(red << rShift | green << 5 | blue);
        }
    }
    surface->Unlock();
}
