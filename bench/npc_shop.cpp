// The NPC shop's per-frame refresh: every frame of a shop mode rebuilds the source list from the
// player's slots and checks each row against the destination list. A full bag of distinct items is
// the worst case of the sell and store-in modes.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

#include "data/CTableMgr.h"
#include "tools/sampledata/SampleTables.h"
#include "windows/items/CNpcMenu.h"
#include "world/CCharacter.h"
#include "world/CSceneLink.h"

namespace {

struct Shop : CSceneLink {
    CCharacter* Player() override { return &player; }
    CCharacter player;
    CNpcMenu menu;
    Shop() {
        const SampleTables tables = MakeSampleTables();
        TableMgr.LoadAll(SampleTableSource(tables));
        for (size_t i = 0; i < player.record.bag.size(); ++i) {
            ItemSlot& s = player.record.bag[i];
            s.itemId = tables.items[i % tables.items.size()].id;
            s.count = 1;
            s.durability = 1;
        }
        SetSceneLink(this);
        for (size_t k = 0; k < 16; ++k) menu.npcList[k] = uint16_t(k);   // every kind is bought
    }
    ~Shop() {
        SetSceneLink(nullptr);
        TableMgr.FreeAll();
    }
};

void Refresh(benchmark::State& state, uint16_t action) {
    Shop shop;
    for (auto _ : state) {
        shop.menu.dialogId = action;
        shop.menu.RunDialog();
        benchmark::DoNotOptimize(shop.menu.list2.data());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_ShopRefreshSell(benchmark::State& state) { Refresh(state, 0xFFFD); }
void BM_ShopRefreshStoreIn(benchmark::State& state) { Refresh(state, 0xFFFA); }
void BM_ShopRefreshRepair(benchmark::State& state) { Refresh(state, 0xFFFC); }

BENCHMARK(BM_ShopRefreshSell);
BENCHMARK(BM_ShopRefreshStoreIn);
BENCHMARK(BM_ShopRefreshRepair);

}  // namespace
