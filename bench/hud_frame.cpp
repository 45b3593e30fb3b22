// The head-up part of a world frame that this client draws every frame whatever is open: the
// compass turned and drawn, the menu bar with its per-frame work, and the status window when open.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "data/CResourceCache.h"
#include "data/CTableMgr.h"
#include "data/ResourcePaths.h"
#include "gfx/CGraphicsDevice.h"
#include "platform/Files.h"
#include "tools/sampledata/SampleData.h"
#include "windows/CMenuManager.h"
#include "windows/base/CGameSceneLink.h"
#include "windows/items/CCompass.h"
#include "world/CMyCharacter.h"

namespace {

// Times three parts of the head-up display over a freshly written sample folder, with a Hud
// fixture built and torn down outside each timed loop. The constructor loads the tables and the
// device, then creates the player before the menus, and sets ok last from the compass load. An
// early return leaves ok false, and each benchmark checks it and skips with an error before
// drawing.
struct Hud {
    std::string path = (std::filesystem::temp_directory_path() / ("orven-bench-hud-" + std::to_string(getpid()))).string();
    CGraphicsDevice device;
    CGameSceneLink scene;
    CMenuManager menus;
    CCompass compass;
    bool ok = false;

    Hud() {
        // The final 0 keeps a video driver already set in the environment; the dummy one is only
        // the default.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        if (!WriteSampleData(path)) return;
        platform::files::SetRoot(path);
        if (!TableMgr.LoadAll() || device.Init(1, nullptr, 640, 480) != 1) return;
        ResourceCache.SetPaths(DefaultResourcePaths());
        LocalPlayer = std::make_unique<CMyCharacter>();
        LocalPlayer->record.fame = 50000;
        LocalPlayer->record.freeStatPoints = 3;
        menus.Init(&scene);
        ok = compass.Load();
    }
    // Runs after an early return in the constructor too, so these calls also meet members that
    // were never initialised. The menus go first, while the player, images and device still exist.
    ~Hud() {
        menus.Release();
        LocalPlayer.reset();
        ResourceCache.FreeMenuImages();
        device.Release();
        TableMgr.FreeAll();
        platform::files::SetRoot(".");
        std::filesystem::remove_all(path);
    }
};

void BM_CompassTurnAndDraw(benchmark::State& state) {
    Hud hud;
    if (!hud.ok) return state.SkipWithError("no sample folder");
    float yaw = 0;
    for (auto _ : state) {
        hud.compass.TurnNeedle(yaw);
        hud.compass.Draw();
        // Yaw steps by 1 from 0 to 359 and then wraps, so 358 gives 359 and 359 gives 0.
        yaw = yaw >= 359 ? 0 : yaw + 1;
    }
}
BENCHMARK(BM_CompassTurnAndDraw)->Unit(benchmark::kMicrosecond);

void BM_MenuBarFrame(benchmark::State& state) {
    Hud hud;
    if (!hud.ok) return state.SkipWithError("no sample folder");
    for (auto _ : state) {
        hud.menus.menuBar.OnMouse(620, 70, 0);
        hud.menus.menuBar.Draw();
    }
}
BENCHMARK(BM_MenuBarFrame)->Unit(benchmark::kMicrosecond);

void BM_StatusWindowDraw(benchmark::State& state) {
    Hud hud;
    if (!hud.ok) return state.SkipWithError("no sample folder");
    // Opened once before the loop, so only drawing is timed.
    hud.menus.OpenMenu(CStatusMenu::kId);
    for (auto _ : state) hud.menus.statusMenu.Draw();
}
BENCHMARK(BM_StatusWindowDraw)->Unit(benchmark::kMicrosecond);

}  // namespace
