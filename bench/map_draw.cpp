// Drawing sample region 1 around its spawn tile as the game scene does (225 ground and wall tiles,
// the water, the placements of 1089 object-grid cells) on one core: the whole frame, and the map's
// own work (its walk of the window, state changes, water vertices, transforms) with a 1 x 1 viewport
// where next to nothing is filled. The reference frame of the raster benchmarks runs beside them.
#include <benchmark/benchmark.h>

#include "bench/RasterScene.h"
#include "gfx/CGraphicsDevice.h"
#include "tools/sampledata/SampleView.h"
#include "tools/sampledata/SampleWorld.h"
#include "world/CWorldMap.h"

namespace {

// The sample folder with its device and tables, and region 1 loaded from it, made once for the run.
struct World {
    SampleWorld sample;
    CWorldMap map;
    bool ok = false;

    World() {
        ok = sample.Ok() && map.LoadMap(1, nullptr);
        SetUpWorldDevice();
        LookAtSampleSpawn(map, 1);
    }
};

World& TheWorld() {
    static World world;
    return world;
}

void DrawFrames(benchmark::State& state, bool tinyViewport) {
    World& w = TheWorld();
    if (!w.ok) {
        state.SkipWithError("the sample world did not load");
        return;
    }
    const platform::raster::Viewport full = D3DDevice->GetViewport();
    platform::raster::Viewport viewport = full;
    if (tinyViewport) viewport.width = viewport.height = 1;
    D3DDevice->SetViewport(viewport);
    for (auto _ : state) {
        D3DDevice->Clear(0, nullptr, platform::raster::kClearTarget | platform::raster::kClearZBuffer, 0, 1.0f);
        D3DDevice->BeginScene();
        w.map.Draw();
        D3DDevice->EndScene();
    }
    // How much of the last frame the map covered, so that a view of nothing cannot pass for a fast one.
    int pitch = 0, covered = 0;
    if (const uint8_t* p = tinyViewport ? nullptr : BackBuffer->Lock(&pitch)) {
        for (int y = 0; y < BackBuffer->Height(); ++y)
            for (int x = 0; x < BackBuffer->Width(); ++x) covered += reinterpret_cast<const uint16_t*>(p + y * pitch)[x] != 0;
        BackBuffer->Unlock();
    }
    if (!tinyViewport) state.counters["covered_pixels"] = covered;
    D3DDevice->SetViewport(full);
}

void BM_ReferenceFrame(benchmark::State& state) { rasterbench::ReferenceFrame(state); }
BENCHMARK(BM_ReferenceFrame)->Unit(benchmark::kMillisecond);

void BM_MapFrame(benchmark::State& state) { DrawFrames(state, false); }
BENCHMARK(BM_MapFrame)->Unit(benchmark::kMillisecond);

void BM_MapWork1x1(benchmark::State& state) { DrawFrames(state, true); }
BENCHMARK(BM_MapWork1x1)->Unit(benchmark::kMillisecond);

}  // namespace
