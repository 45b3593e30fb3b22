// Ten sample characters in the sample region 1 around its spawn tile: their per-frame state
// (actions, steps along found paths, animation and effect clocks), their drawing (posed bodies,
// stance effects, overlay lines), and the whole world frame with the region (compare it with
// BM_ReferenceFrame of orven-bench-raster); the same frame in a 1 x 1 viewport measures the map's
// and the characters' own work (walk, state changes, water vertices, skinning) without the pixels.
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
#include "platform/raster/Raster.h"
#include "scenes/CGameScene.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SampleMaps.h"
#include "tools/sampledata/SampleView.h"
#include "windows/items/GameOptions.h"
#include "world/CCharacter.h"
#include "world/CPathGrid.h"
#include "world/CWorldMap.h"

namespace {

constexpr int kCharacters = 10;

struct World {
    std::string path = (std::filesystem::temp_directory_path() / ("orven-bench-chars-" + std::to_string(getpid()))).string();
    CGraphicsDevice device;
    CGameScene scene;   // not entered: the characters' link over its region, effects and labels
    CWorldMap& map = scene.map;
    CPathGrid& grid = scene.grid;
    Vector3 player;
    std::vector<std::unique_ptr<CCharacter>> characters;
    bool ok = false;

    World() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        if (!WriteSampleData(path)) return;
        platform::files::SetRoot(path);
        if (!TableMgr.LoadAll() || device.Init(1, nullptr, 640, 480) != 1) return;
        BuildColorTables("etc\\pal.kxb");
        LoadCharacterTextureArchives();
        ResourceCache.SetPaths(DefaultResourcePaths());
        if (!map.LoadMap(1, nullptr)) return;
        grid.Build(map.WalkGrid(), map.CellsWide(), map.CellsHigh());
        SetActiveGrid(&grid);
        scene.barImage = ResourceCache.GetGameMenuImage(CGameScene::kBarImage);
        scene.markImage = ResourceCache.GetGameMenuImage(CGameScene::kMarkImage);
        scene.hudFont = platform::text::CreateFont(12, 6, 100, "돋움");
        GameOptions[3] = GameOptions[6] = 1;
        SetUpWorldDevice();
        player = LookAtSampleSpawn(map, 1);
        const SampleCell spawn = SampleSpawnTile(1);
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
            c->PlaceAt({float(spawn.x - 4 + 2 * (i % 5)), 0, float(spawn.z - 2 + 3 * (i / 5))});
            c->moveMode = uint8_t(1 + i % 2);
            c->bloodFrame = 1.0f;
            characters.push_back(std::move(c));
        }
        ok = true;
    }
    ~World() {
        characters.clear();
        scene.Release();
        ResourceCache.SetPaths(DefaultResourcePaths());
        FreeCharacterTextureArchives();
        FreeColorTables();
        TableMgr.FreeAll();
        device.Release();
        platform::files::SetRoot(".");
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

World& TheWorld() {
    static World world;
    return world;
}

// A frame of the characters' state: each walks to and fro between two cells six apart, a path
// search at each turn, with a hit clock running.
void UpdateCharacters(World& w) {
    const int spawnX = SampleSpawnTile(1).x;
    for (auto& c : w.characters) {
        if (c->action == 1) {
            const float x = c->tilePos.x < float(spawnX) ? c->tilePos.x + 6 : c->tilePos.x - 6;
            c->WalkTo({x, 0, c->tilePos.z});
        }
        c->Update();
        if (c->bloodFrame == 0.0f) c->bloodFrame = 1.0f;
    }
}

// The whole frame of the world: state, then the region and the characters in the 3D pass, then the
// overlay.
void WorldFrame(World& w, bool characters, bool overlay) {
    w.map.Update(Vector3{w.player.x + float(w.map.OriginX()), 0.0f, float(w.map.OriginZ()) - w.player.z});
    if (characters) UpdateCharacters(w);
    D3DDevice->Clear(0, nullptr, platform::raster::kClearTarget | platform::raster::kClearZBuffer, 0, 1.0f);
    D3DDevice->BeginScene();
    w.map.Draw();
    if (characters) {
        for (auto& c : w.characters) c->Draw3D();
        for (auto& c : w.characters) c->DrawStanceEffects();
    }
    D3DDevice->EndScene();
    if (characters && overlay)
        for (auto& c : w.characters) c->Draw2D();
}

void BM_TenCharactersUpdate(benchmark::State& state) {
    World& w = TheWorld();
    if (!w.ok) return state.SkipWithError("the sample world did not load");
    FrameSeconds = 1.0f / 60.0f;
    for (auto _ : state) UpdateCharacters(w);
    state.SetItemsProcessed(int64_t(state.iterations()) * kCharacters);
    int walking = 0;
    for (auto& c : w.characters) walking += c->action == 2;
    state.counters["walking"] = walking;   // how many are between two cells at the end
}
BENCHMARK(BM_TenCharactersUpdate)->Unit(benchmark::kMicrosecond);

// The characters' part of a frame: bodies and effects in the 3D pass, then the overlay.
void BM_TenCharactersDraw(benchmark::State& state) {
    World& w = TheWorld();
    if (!w.ok) return state.SkipWithError("the sample world did not load");
    for (auto _ : state) {
        D3DDevice->Clear(0, nullptr, platform::raster::kClearTarget | platform::raster::kClearZBuffer, 0, 1.0f);
        D3DDevice->BeginScene();
        for (auto& c : w.characters) c->Draw3D();
        for (auto& c : w.characters) c->DrawStanceEffects();
        D3DDevice->EndScene();
        for (auto& c : w.characters) c->Draw2D();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kCharacters);
}
BENCHMARK(BM_TenCharactersDraw)->Unit(benchmark::kMillisecond);

void BM_WorldFrameWithTenCharacters(benchmark::State& state) {
    World& w = TheWorld();
    if (!w.ok) return state.SkipWithError("the sample world did not load");
    FrameSeconds = 1.0f / 60.0f;
    for (auto _ : state) WorldFrame(w, true, true);
}
BENCHMARK(BM_WorldFrameWithTenCharacters)->Unit(benchmark::kMillisecond);

// The same 3D pass into a 1 x 1 viewport: what the region (range 0) or the region with the ten
// characters (range 1) does besides filling pixels; the overlay, which the viewport does not cut,
// stays out.
void BM_WorldOwnWork(benchmark::State& state) {
    World& w = TheWorld();
    if (!w.ok) return state.SkipWithError("the sample world did not load");
    FrameSeconds = 1.0f / 60.0f;
    const platform::raster::Viewport full = D3DDevice->GetViewport();
    platform::raster::Viewport tiny = full;
    tiny.width = tiny.height = 1;
    D3DDevice->SetViewport(tiny);
    for (auto _ : state) WorldFrame(w, state.range(0) == 1, false);
    D3DDevice->SetViewport(full);
}
BENCHMARK(BM_WorldOwnWork)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
