// The guild windows' per-frame drawing over the sample folder's art, each with its list full, and the
// member list's snapshot and sort of a large guild.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "data/CResourceCache.h"
#include "data/CTableMgr.h"
#include "data/ResourcePaths.h"
#include "gfx/CGraphicsDevice.h"
#include "platform/Files.h"
#include "tools/lib/SampleData.h"
#include "windows/CGameSceneLink.h"
#include "windows/CMenuManager.h"
#include "world/CharacterRecord.h"

namespace {

class BenchScene : public CGameSceneLink {
public:
    CharacterRecord* PlayerRecord() override { return &record; }
    CharacterRecord record;
};

struct Guild {
    std::string path = (std::filesystem::temp_directory_path() / ("orven-bench-guild-" + std::to_string(getpid()))).string();
    CGraphicsDevice device;
    BenchScene scene;
    CMenuManager menus;
    bool ok = false;

    explicit Guild(int members) {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        if (!WriteSampleData(path)) return;
        files::SetRoot(path);
        if (!TableMgr.LoadAll() || device.Init(1, nullptr, 640, 480) != 1) return;
        ResourceCache.SetPaths(DefaultResourcePaths());
        menus.Init(&scene);
        scene.record.SetGuildName("Orchid");
        scene.record.guildRank = 13;
        for (int i = 0; i < members; ++i) {
            auto m = std::make_unique<GuildMember>();
            std::snprintf(m->name, sizeof m->name, "member%03u", unsigned((i * 37) % members) % 1000u);
            m->rank = uint8_t(i == 0 ? 13 : i == 1 ? 12 : 1 + i % 11);
            m->school = uint8_t(1 + i % 3);
            m->level = uint8_t(i % 99);
            m->online = 1;
            menus.guildData->AddApplicant(std::make_unique<GuildMember>(*m));
            menus.guildData->AddMember(std::move(m));
        }
        ok = true;
    }
    ~Guild() {
        menus.Release();
        ResourceCache.FreeMenuImages();
        device.Release();
        TableMgr.FreeAll();
        files::SetRoot(".");
        std::filesystem::remove_all(path);
    }
};

void BM_GuildMemberListDraw(benchmark::State& state) {
    Guild guild(40);
    if (!guild.ok) return state.SkipWithError("no sample folder");
    guild.menus.OpenMenu(CGuildMembersMenu::kId);
    guild.menus.guildMembersMenu.SetViewerRank(13);
    for (auto _ : state) guild.menus.guildMembersMenu.Draw();
}
BENCHMARK(BM_GuildMemberListDraw)->Unit(benchmark::kMicrosecond);

void BM_GuildApplicantsDraw(benchmark::State& state) {
    Guild guild(40);
    if (!guild.ok) return state.SkipWithError("no sample folder");
    guild.menus.OpenMenu(CGuildApplicantsMenu::kId);
    for (auto _ : state) guild.menus.guildApplicantsMenu.Draw();
}
BENCHMARK(BM_GuildApplicantsDraw)->Unit(benchmark::kMicrosecond);

// The party tab's press on a guild of 250 online members, then a sort by name.
void BM_GuildMemberSnapshotAndSort(benchmark::State& state) {
    Guild guild(250);
    if (!guild.ok) return state.SkipWithError("no sample folder");
    CGuildMembersMenu& list = guild.menus.guildMembersMenu;
    for (auto _ : state) {
        list.SetViewerRank(13);
        list.SortRows(0);
        benchmark::DoNotOptimize(list.rows.data());
    }
}
BENCHMARK(BM_GuildMemberSnapshotAndSort)->Unit(benchmark::kMicrosecond);

}  // namespace
