// Ten sample characters in the world: their per-frame state (actions, steps along found paths,
// animation and effect clocks) and their drawing (posed bodies, stance effects, overlay lines)
// into the 640 x 480 back buffer from the game's projection.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "data/CResourceCache.h"
#include "data/CTableMgr.h"
#include "data/ResourcePaths.h"
#include "gfx/CGraphicsDevice.h"
#include "gfx/CTexArchive.h"
#include "gfx/ColorTables.h"
#include "gfx/MatrixUtil.h"
#include "gfx/ModelMath.h"
#include "platform/Files.h"
#include "platform/FrameTime.h"
#include "platform/Raster.h"
#include "scenes/CStandInSceneLink.h"
#include "tools/lib/SampleData.h"
#include "windows/items/GameOptions.h"
#include "world/CCharacter.h"
#include "world/CPathGrid.h"

namespace {

constexpr int kCharacters = 10;
constexpr uint32_t kGridSize = 64;

struct World {
    std::string path = (std::filesystem::temp_directory_path() / ("orven-bench-chars-" + std::to_string(getpid()))).string();
    CGraphicsDevice device;
    std::vector<uint8_t> walk = std::vector<uint8_t>(kGridSize * kGridSize, 1);
    CPathGrid grid;
    CStandInSceneLink scene;
    std::vector<std::unique_ptr<CCharacter>> characters;
    bool ok = false;

    World() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        if (!WriteSampleData(path)) return;
        files::SetRoot(path);
        if (!TableMgr.LoadAll() || device.Init(1, nullptr, 640, 480) != 1) return;
        BuildColorTables("etc\\pal.kxb");
        LoadCharacterTextureArchives();
        ResourceCache.SetPaths(DefaultResourcePaths());
        grid.Build(walk.data(), kGridSize, kGridSize);
        SetActiveGrid(&grid);
        SetSceneLink(&scene);
        GameOptions[3] = GameOptions[6] = 1;
        CMatrix4 view, projection;
        const Vector3 eye{12000, 3000, -9000}, at{12000, 0, -13000}, up{0, 1, 0};
        BuildViewMatrix(&view, &eye, &at, &up);
        BuildProjectionMatrix(&projection, 3.14159265f / 6, 0.75f, 100.0f, 200000.0f);
        D3DDevice->SetTransform(raster::kTransformView, ToRasterMatrix(view));
        D3DDevice->SetTransform(raster::kTransformProjection, ToRasterMatrix(projection));
        for (int i = 0; i < kCharacters; ++i) {
            auto c = std::make_unique<CCharacter>();
            CharacterRecord r;
            r.kind = uint8_t(1 + i % 6);
            r.school = SchoolOfKind(r.kind);
            r.bodyType = r.kind <= 3 ? 1 : 2;
            r.SetName("Walker" + std::to_string(i));
            r.SetGuildName("Blue");
            r.guildRank = uint8_t(1 + i % 13);
            c->LoadAppearance(&r);
            c->id = uint16_t(100 + i);
            c->PlaceAt({float(26 + 2 * (i % 5)), 0, float(30 + 3 * (i / 5))});
            c->moveMode = uint8_t(1 + i % 2);
            c->bloodFrame = 1.0f;
            characters.push_back(std::move(c));
        }
        ok = true;
    }
    ~World() {
        characters.clear();
        SetSceneLink(nullptr);
        SetActiveGrid(nullptr);
        ResourceCache.SetPaths(DefaultResourcePaths());
        FreeCharacterTextureArchives();
        FreeColorTables();
        TableMgr.FreeAll();
        device.Release();
        files::SetRoot(".");
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

World& TheWorld() {
    static World world;
    return world;
}

// Every character walks to and fro between two tiles eight apart, a path search at each turn.
void BM_TenCharactersUpdate(benchmark::State& state) {
    World& w = TheWorld();
    if (!w.ok) return state.SkipWithError("the sample world did not load");
    FrameSeconds = 1.0f / 60.0f;
    for (auto _ : state) {
        for (auto& c : w.characters) {
            if (c->action == 1) {
                const float x = c->tilePos.x < 30 ? c->tilePos.x + 8 : c->tilePos.x - 8;
                c->WalkTo({x, 0, c->tilePos.z});
            }
            c->Update();
            if (c->bloodFrame == 0.0f) c->bloodFrame = 1.0f;
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kCharacters);
}
BENCHMARK(BM_TenCharactersUpdate)->Unit(benchmark::kMicrosecond);

// The characters' part of a frame: bodies and effects in the 3D pass, then the overlay.
void BM_TenCharactersDraw(benchmark::State& state) {
    World& w = TheWorld();
    if (!w.ok) return state.SkipWithError("the sample world did not load");
    for (auto _ : state) {
        D3DDevice->Clear(0, nullptr, raster::kClearTarget | raster::kClearZBuffer, 0, 1.0f);
        D3DDevice->BeginScene();
        for (auto& c : w.characters) c->Draw3D();
        for (auto& c : w.characters) c->DrawStanceEffects();
        D3DDevice->EndScene();
        for (auto& c : w.characters) c->Draw2D();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kCharacters);
}
BENCHMARK(BM_TenCharactersDraw)->Unit(benchmark::kMillisecond);

}  // namespace
