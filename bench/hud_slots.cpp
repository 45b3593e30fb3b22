// The slot part of the HUD from the sample folder: the quick-slot bar with eight icons and their
// counts, the active martial-skill panel with both skills and its gauges, and the information box
// over its blended backdrop, drawn onto the back buffer as the menu manager draws them.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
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
#include "world/CMyCharacter.h"

namespace {

// Builds a player with partly filled gauges, four bag items and four skills, points eight quick
// slots at them, and times drawing three HUD pieces in a row. The record is filled before the
// menus are initialised, and the slots and information box afterwards. Nothing in the timed loop
// changes this state, so the iterations draw from the same data. A failed setup step leaves ok
// false and the benchmark skips.
struct Hud {
    // The process id keeps runs going on at the same time from sharing a folder, which the
    // destructor deletes.
    std::string path = (std::filesystem::temp_directory_path() / ("orven-bench-slots-" + std::to_string(getpid()))).string();
    CGraphicsDevice device;
    CGameSceneLink scene;
    CMenuManager menus;
    bool ok = false;

    Hud() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        if (!WriteSampleData(path)) return;
        platform::files::SetRoot(path);
        if (!TableMgr.LoadAll() || device.Init(1, nullptr, 640, 480) != 1) return;
        ResourceCache.SetPaths(DefaultResourcePaths());
        LocalPlayer = std::make_unique<CMyCharacter>();
        CharacterRecord& r = LocalPlayer->record;
        r.level = 12;
        r.experience = 18000;
        r.hp = 70;
        r.hpMax = 112;
        r.energy = r.energyMax = 56;
        r.stamina = 30;
        r.staminaMax = 54;
        // Skills go into slots 1 to 4 but bag items into cells 0 to 3. For k = 2, skill 3 lands in
        // slot 3, and cell 2 gets item 3 with a count of 5, or item 0 if the lookup of 2 finds
        // nothing.
        for (int k = 0; k < 4; ++k) {
            r.moogong[size_t(k + 1)] = uint16_t(1 + k);
            r.bag[size_t(k)].itemId = TableMgr.FindItem(k) ? uint16_t(k + 1) : 0;
            r.bag[size_t(k)].count = uint32_t(3 + k);
        }
        // Both slots must be among the four filled above; here they hold skills 1 and 2.
        r.activeMoogongSlot = 1;
        r.stanceMoogongSlot = 2;
        menus.Init(&scene);
        CQuickSlotBar& bar = menus.quickSlotBar;
        // Indices run 1 to 4 twice, first for the bag and then for skills: n = 5 is a skill entry
        // with index 2.
        for (uint8_t n = 0; n < 8; ++n) {
            bar.entries[n].used = 1;
            bar.entries[n].kind = n < 4 ? kQuickSlotBag : kQuickSlotMoogong;
            bar.entries[n].index = uint8_t(n % 4 + 1);
        }
        menus.infoBoxMenu.ShowMoogong(465, 0, 3, 1);
        ok = true;
    }
    ~Hud() {
        menus.Release();
        LocalPlayer.reset();
        TableMgr.FreeAll();
        device.Release();
        platform::files::SetRoot(".");
        std::filesystem::remove_all(path);
    }
};

void BM_SlotHudFrame(benchmark::State& state) {
    Hud hud;
    if (!hud.ok) {
        state.SkipWithError("the sample folder did not load");
        return;
    }
    for (auto _ : state) {
        hud.menus.quickSlotBar.Draw();
        hud.menus.activeMoogongPanel.Draw();
        hud.menus.infoBoxMenu.Draw();
    }
    // One item is a whole pass over the three pieces.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SlotHudFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
