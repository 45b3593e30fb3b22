// The game scene's whole frame as a player standing still sees it: the sample region around the
// loopback server's spawn, its monsters, the npc and the other player, the ground items, the shadows
// and effects, the head-up windows with the inventory and the chat log open, the text. The world is
// entered through the in-process loopback server, then held still; an iteration is one Draw.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "scenes/CGameScene.h"
#include "support/GameHarness.h"
#include "tools/loopback/GameWorld.h"
#include "windows/CMenuManager.h"
#include "world/CMyCharacter.h"

namespace {

struct World {
    std::unique_ptr<GameHarness> h;
    bool ok = false;
    std::string why = "the world was not entered";

    World() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        std::filesystem::current_path(std::filesystem::temp_directory_path());   // the scratch folder goes there
        h = std::make_unique<GameHarness>();
        if (auto a = h->EnterWorld(0); !a) { why = a.message(); return; }
        CGameScene& scene = *GameScene;
        const testing::AssertionResult settled = h->Await("the spawn's neighbours", [&] {
            return scene.objects.Monsters().size() == size_t(GameWorld::kMonsterCount) &&
                   scene.objects.FindCharacter(GameWorld::kOtherPlayerId) && !scene.objects.Npcs().empty() &&
                   scene.groundItems.Count() > 0;
        });
        if (!settled) { why = settled.message(); return; }
        // The chat log with a few lines, one of them answered by the other player.
        h->TypeChatLine("hello there");
        h->TypeChatLine(std::string("/w ") + GameWorld::kOtherPlayerName + " are you near");
        if (auto a = h->Await("the whisper's answer", [&] { return scene.menus.chatWindow.log.size() >= 3; }); !a)
            { why = a.message(); return; }
        h->PressKey(SDL_SCANCODE_1);   // the inventory, as a player keeps it open
        h->PointAt(420, 300);          // the pointer over the ground
        h->StillGameSide();
        h->HoldFrameClock();
        for (int i = 0; i < 30; ++i) h->HeldFrame();
        ok = scene.ready == 1 && scene.menus.currentMenu != 0;
        if (!ok) why = "the inventory did not open";
    }
};

World& TheWorld() {
    static World world;   // entering takes a while: once for every run of the benchmark
    return world;
}

// Out of line, so that a profiler can count this alone: --toggle-collect='*DrawWorldFrame*'.
[[gnu::noinline]] void DrawWorldFrame() { GameScene->Draw(); }

void BM_WorldFrame(benchmark::State& state) {
    World& world = TheWorld();
    if (!world.ok) return state.SkipWithError(world.why.c_str());
    for (auto _ : state) DrawWorldFrame();
}
BENCHMARK(BM_WorldFrame)->Unit(benchmark::kMillisecond);

// The whole pass the client runs a frame, on the held clock: --toggle-collect='*::WorldLoopPass*'.
[[gnu::noinline]] void WorldLoopPass(GameHarness& h) { h.Frame(); }

void BM_WorldLoopPass(benchmark::State& state) {
    World& world = TheWorld();
    if (!world.ok) return state.SkipWithError(world.why.c_str());
    for (auto _ : state) WorldLoopPass(*world.h);
}
BENCHMARK(BM_WorldLoopPass)->Unit(benchmark::kMillisecond);

}  // namespace
