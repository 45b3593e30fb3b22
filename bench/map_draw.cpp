// Drawing sample region 1 around its spawn tile as the game scene does (225 ground and wall tiles,
// the water, the placements of 1089 object-grid cells) on one core: the whole frame, and the map's
// own work (its walk of the window, state changes, water vertices, transforms) with a 1 x 1 viewport
// where next to nothing is filled. The reference frame of the raster benchmarks runs beside them.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench/RasterScene.h"
#include "data/CTableMgr.h"
#include "gfx/CGraphicsDevice.h"
#include "platform/Files.h"
#include "tools/lib/SampleMaps.h"
#include "tools/lib/SampleTables.h"
#include "tools/lib/SampleView.h"
#include "world/CWorldMap.h"

namespace {

// The sample folder, the graphics device, the tables and region 1, made once for the run.
struct World {
    std::string folder = (std::filesystem::temp_directory_path() / ("orven-bench-draw-" + std::to_string(getpid()))).string();
    CGraphicsDevice device;
    CWorldMap map;
    bool ok = false;

    World() {
        ok = WriteSampleMaps(folder) && WriteSampleTables(folder, MakeSampleTables());
        files::SetRoot(folder);
        CGraphicsDevice::SetDesktopBitsForTests(16);
        ok = ok && device.Init(1, nullptr, 640, 480) == 1 && TableMgr.LoadAll() && map.LoadMap(1, nullptr);
        SetUpWorldDevice();
        LookAtSampleSpawn(map, 1);
    }
    ~World() {
        map.Release();
        TableMgr.FreeAll();
        device.Release();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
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
    const raster::Viewport full = D3DDevice->GetViewport();
    raster::Viewport viewport = full;
    if (tinyViewport) viewport.width = viewport.height = 1;
    D3DDevice->SetViewport(viewport);
    for (auto _ : state) {
        D3DDevice->Clear(0, nullptr, raster::kClearTarget | raster::kClearZBuffer, 0, 1.0f);
        D3DDevice->BeginScene();
        w.map.Draw();
        D3DDevice->EndScene();
    }
    D3DDevice->SetViewport(full);
}

void BM_ReferenceFrame(benchmark::State& state) { rasterbench::ReferenceFrame(state); }
BENCHMARK(BM_ReferenceFrame)->Unit(benchmark::kMillisecond);

void BM_MapFrame(benchmark::State& state) { DrawFrames(state, false); }
BENCHMARK(BM_MapFrame)->Unit(benchmark::kMillisecond);

void BM_MapWork1x1(benchmark::State& state) { DrawFrames(state, true); }
BENCHMARK(BM_MapWork1x1)->Unit(benchmark::kMillisecond);

}  // namespace
