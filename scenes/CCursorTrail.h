#pragma once
// The glow trail behind the mouse on the character screens: particles born along the pointer's path
// and in a burst where the left button goes down or up, drifting right while they slow and fade,
// each drawn by adding a round glow to the back buffer's pixels.
#include <cstdint>

#include "gfx/CBaseObject.h"

class Surface;

struct TrailParticle {
    int32_t life = 0;            // steps left; alive while at least 1 and on the screen
    float x = 0, y = 0;          // screen pixels
    float vx = 0, vy = 0;
    float ax = 0, ay = 0;
    float mass = 0;              // 10..69
    float dragX = 0, dragY = 0;  // the negated velocity of the last step
};

class CCursorTrail : public CBaseObject {
public:
    static constexpr int kParticleCount = 500;
    static constexpr int kBrushSize = 20;

    CCursorTrail();

    void Init() { ResetDrift(); }
    void ResetDrift();
    // Once a frame with the pointer and the MouseFlags; bursts at once, physics at most 20 times a second.
    void Update(int32_t x, int32_t y, uint32_t mouseFlags);
    void Draw(Surface* surface) { DrawParticles(surface); }
    bool IsAlive(int32_t i) const;
    void SpawnBurst();
    void SpawnAlongMove(int32_t x, int32_t y, int32_t dx, int32_t dy);
    void UpdateDrag();
    void Integrate();
    void Step();
    void DrawParticles(Surface* surface);
    // Adds the glow of `level` (clamped to 19) around (x, y), clipped to the screen and the surface.
    void BlendBrush(Surface* surface, int32_t x, int32_t y, int32_t level);

    TrailParticle particles[kParticleCount];
    float driftX = 0, driftY = 0;
    int32_t mouseX = 0, mouseY = 0;
    int32_t lastX = 0, lastY = 0;
    int8_t brush[kBrushSize][kBrushSize] = {};
    uint32_t lastStepTick = 0, nowTick = 0;
};
