// The inventory's frame over the sample folder with every slot taken: the mouse pass (the durability
// warnings of all slots) and the drawing (tints with the usability check of each bag item, the icons).
#include <benchmark/benchmark.h>

#include "data/CTableMgr.h"
#include "gfx/CGraphicsDevice.h"
#include "tools/sampledata/SampleWorld.h"
#include "windows/CMenuManager.h"
#include "windows/base/CGameSceneLink.h"
#include "world/CCharacter.h"
#include "world/CSceneLink.h"

namespace {

const SampleWorld& World() {
    static const SampleWorld world;
    return world;
}

class Scene : public CGameSceneLink, public CSceneLink {
public:
    CharacterRecord* PlayerRecord() override { return &player.record; }
    CCharacter* Player() override { return &player; }
    CCharacter player;
};

// range(0): 0 the mouse pass, 1 the drawing.
void BM_InventoryFrame(benchmark::State& state) {
    if (!World().Ok()) return state.SkipWithError("the sample folder did not load");
    Scene scene;
    scene.player.record.level = 10;
    for (size_t i = 0; i < scene.player.record.bag.size(); ++i) {
        ItemSlot& s = scene.player.record.bag[i];
        s.itemId = uint16_t(1 + i % 13);   // equipment, potions, scrolls, a book, a stone
        s.count = 1;
        s.durability = uint16_t(10 * i);
    }
    for (size_t i = 1; i < 10; ++i) scene.player.record.equipment[i] = scene.player.record.bag[i - 1];
    SetSceneLink(&scene);
    auto menus = std::make_unique<CMenuManager>();
    menus->Init(&scene);
    menus->OpenMenu(CInventoryMenu::kId);
    CInventoryMenu& inventory = menus->inventoryMenu;
    const bool drawing = state.range(0) == 1;
    for (auto _ : state) {
        if (drawing) inventory.Draw();
        else inventory.OnMouse(300, 400, 0);
    }
    benchmark::DoNotOptimize(BackBuffer);
    menus.reset();
    SetSceneLink(nullptr);
}
BENCHMARK(BM_InventoryFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
