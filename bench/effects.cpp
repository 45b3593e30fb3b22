// The effect pass over the sample scripts: 200 running instances spread over the view around the
// player, one front-end Update and Draw a frame, into the back buffer and into a 1 x 1 viewport
// (the effect code, the batch and the vertex work without the pixels); and the snow field of 1000
// flakes, updated and drawn.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "effects/CEffectWorld.h"
#include "effects/CHSEffectEngine.h"
#include "effects/CHSEffectInstance.h"
#include "effects/CSnow.h"
#include "effects/HSEffectMgr.h"
#include "gfx/CCamera.h"
#include "gfx/CGraphicsDevice.h"
#include "platform/Files.h"
#include "platform/FrameTime.h"
#include "platform/raster/Raster.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SampleView.h"

namespace {

constexpr int kInstances = 200;
constexpr int kWarmUpFrames = 300;   // longer than the longest sample instance lives
constexpr int kPlayerTile = 50;
constexpr float kPlayerWorld = kPlayerTile * 400 + 200;

class BenchWorld : public CEffectWorld {
public:
    uint16_t LocalPlayerId() override { return 1; }
    bool LocalPlayerPosition(Vector3& at) override {
        at = {kPlayerWorld, 0, kPlayerWorld};
        return true;
    }
};

struct Rig {
    std::string path = (std::filesystem::temp_directory_path() / ("orven-bench-effects-" + std::to_string(getpid()))).string();
    CGraphicsDevice device;
    BenchWorld world;
    HSEffectMgr effects;
    CSnow snow;
    bool ok = false;
    int next = 0;

    Rig() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        if (!WriteSampleData(path)) return;
        platform::files::SetRoot(path);
        if (device.Init(1, nullptr, 640, 480) != 1) return;
        SetUpWorldDevice();
        Camera.yaw = 90;
        Camera.pitch = 30;
        Camera.distance = 3000;
        Camera.target = {kPlayerWorld, 0, -kPlayerWorld};
        Camera.eye = {kPlayerWorld, 1500, -kPlayerWorld - 2598};
        Camera.ApplyView();
        effects.SetWorld(&world);
        if (!effects.Init()) return;
        snow.Init();
        ok = true;
    }
    ~Rig() {
        snow.Release();
        effects.Release();
        device.Release();
        platform::files::SetRoot(".");
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }

    // Keeps 200 instances running: the casts, flights and hits of the sample scripts on tiles
    // within eight of the player's.
    void TopUp() {
        int live = 0;
        for (int s = 0; s < CHSEffectEngine::kSlotCount; ++s) live += effects.Engine()->GetInstance(s) != nullptr;
        for (; live < kInstances; ++live, ++next) {
            const int number = 1 + next % 33;
            const int x = kPlayerTile - 8 + next % 17, z = kPlayerTile - 8 + (next / 17) % 17;
            if (CHSEffectInstance* i = effects.StartEffect(number, uint16_t(2 + next % 500), 0, x, z))
                i->SetTarget(x + 3, z + 2);
        }
    }
    void Frame() {
        TopUp();
        effects.Update();
        D3DDevice->Clear(0, nullptr, platform::raster::kClearTarget | platform::raster::kClearZBuffer, 0, 1.0f);
        D3DDevice->BeginScene();
        effects.Draw();
        D3DDevice->EndScene();
    }
};

Rig& TheRig() {
    static Rig rig;
    return rig;
}

// Range 0: into the back buffer; range 1: into a 1 x 1 viewport.
void BM_TwoHundredEffects(benchmark::State& state) {
    Rig& r = TheRig();
    if (!r.ok) return state.SkipWithError("the sample folder did not load");
    FrameSeconds = 1.0f / 60.0f;
    const platform::raster::Viewport full = D3DDevice->GetViewport();
    platform::raster::Viewport tiny = full;
    tiny.width = tiny.height = 1;
    if (state.range(0) == 1) D3DDevice->SetViewport(tiny);
    // The instances spread over the 17 x 17 tiles as they are replaced: measure once they have.
    for (int i = 0; i < kWarmUpFrames; ++i) r.Frame();
    for (auto _ : state) r.Frame();
    D3DDevice->SetViewport(full);
    state.counters["elements"] = double(r.effects.Engine()->ElementList().size());
}
BENCHMARK(BM_TwoHundredEffects)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SnowThousandFlakes(benchmark::State& state) {
    Rig& r = TheRig();
    if (!r.ok) return state.SkipWithError("the sample folder did not load");
    FrameSeconds = 1.0f / 60.0f;
    r.snow.snowing = 1;
    r.snow.fillAtOnce = 1;
    r.snow.shown = 1;
    const Vector3 player{kPlayerWorld, 0, kPlayerWorld};
    for (auto _ : state) {
        r.snow.Update(player);
        D3DDevice->BeginScene();
        r.snow.Draw();
        D3DDevice->EndScene();
    }
    state.counters["visible"] = r.snow.VisibleCount();
}
BENCHMARK(BM_SnowThousandFlakes)->Unit(benchmark::kMicrosecond);

}  // namespace
