// The cursor trail's frame on the character screens: a full pool of young particles glowing into the
// back buffer, and the physics step over it.
#include <benchmark/benchmark.h>

#include "gfx/CGraphicsDevice.h"
#include "scenes/CCursorTrail.h"

namespace {

struct Device {
    Device() { device.Init(1, nullptr, 640, 480); }
    ~Device() { device.Release(); }
    CGraphicsDevice device;
};

// Every particle alive and young (the largest glow), spread over the screen.
void Fill(CCursorTrail& trail) {
    for (int i = 0; i < CCursorTrail::kParticleCount; ++i) {
        TrailParticle& p = trail.particles[i];
        p.life = 69;
        p.mass = 10.0f + float(i % 60);
        p.x = float((i * 37) % 640);
        p.y = float((i * 53) % 480);
    }
}

void BM_DrawFullPool(benchmark::State& state) {
    Device d;
    CCursorTrail trail;
    Fill(trail);
    for (auto _ : state) trail.Draw(BackBuffer);
    state.SetItemsProcessed(state.iterations() * CCursorTrail::kParticleCount);
}
BENCHMARK(BM_DrawFullPool)->Unit(benchmark::kMillisecond);

void BM_StepFullPool(benchmark::State& state) {
    CCursorTrail trail;
    trail.Init();
    for (auto _ : state) {
        state.PauseTiming();
        Fill(trail);
        state.ResumeTiming();
        trail.UpdateDrag();
        trail.Integrate();
    }
}
BENCHMARK(BM_StepFullPool);

}  // namespace
