// The guild windows' frames while they are open over the world, with their lists full: the
// management window's mouse pass that enables the row buttons by rank and its ten rows of four
// centred texts, the member list's view and the applicants' ten rows, over the sample art; and on a
// large guild a column click of the management window and the member list's snapshot and sort.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "data/CResourceCache.h"
#include "data/CTableMgr.h"
#include "data/CTextScript.h"
#include "data/ResourcePaths.h"
#include "gfx/CGraphicsDevice.h"
#include "platform/Files.h"
#include "tools/sampledata/SampleData.h"
#include "windows/CMenuManager.h"
#include "windows/base/CGameSceneLink.h"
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
        platform::files::SetRoot(path);
        if (!TableMgr.LoadAll() || device.Init(1, nullptr, 640, 480) != 1) return;
        ResourceCache.SetPaths(DefaultResourcePaths());
        TextScript = std::make_unique<CTextScript>();
        for (int i = 0; i < 600; ++i) TextScript->AddLine(("line " + std::to_string(i)).c_str());
        menus.Init(&scene);
        scene.record.SetName("m000");
        scene.record.guildRank = 13;
        for (int i = 0; i < members; ++i) {
            auto m = std::make_unique<GuildMember>();
            std::snprintf(m->name, sizeof m->name, "m%03d", i);
            m->rank = uint8_t(i == 0 ? 13 : 1 + i % 12);
            m->school = uint8_t(1 + i % 3);
            m->level = uint8_t(1 + (i * 37) % 99);
            menus.guildData->AddMember(std::move(m));
        }
        menus.OpenMenu(CGuildManageMenu::kId);
        ok = true;
    }
    ~Guild() {
        menus.Release();
        TextScript.reset();
        ResourceCache.FreeMenuImages();
        device.Release();
        TableMgr.FreeAll();
        platform::files::SetRoot(".");
        std::filesystem::remove_all(path);
    }
};

void BM_GuildManageFrame(benchmark::State& state) {
    Guild guild(40);
    if (!guild.ok) return state.SkipWithError("no sample folder");
    CGuildManageMenu& menu = guild.menus.guildManageMenu;
    for (auto _ : state) {
        menu.OnMouse(360, 140, 0);
        menu.Draw();
    }
}
BENCHMARK(BM_GuildManageFrame)->Unit(benchmark::kMicrosecond);

void BM_GuildManageSortByName(benchmark::State& state) {
    Guild guild(int(state.range(0)));
    if (!guild.ok) return state.SkipWithError("no sample folder");
    CGuildManageMenu& menu = guild.menus.guildManageMenu;
    for (auto _ : state) {
        menu.controls[CGuildManageMenu::kNameHeader].state = kControlClicked;
        menu.OnControlClick(CGuildManageMenu::kNameHeader);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GuildManageSortByName)->Arg(50)->Arg(250)->Unit(benchmark::kMicrosecond);

// Every member online and listed again as an applicant, for the member list and the applicants.
void FillLists(Guild& guild) {
    for (const auto& m : guild.menus.guildData->members) {
        m->online = 1;
        guild.menus.guildData->AddApplicant(std::make_unique<GuildMember>(*m));
    }
}

void BM_GuildMemberListDraw(benchmark::State& state) {
    Guild guild(40);
    if (!guild.ok) return state.SkipWithError("no sample folder");
    FillLists(guild);
    guild.menus.OpenMenu(CGuildMembersMenu::kId);
    guild.menus.guildMembersMenu.SetViewerRank(13);
    for (auto _ : state) guild.menus.guildMembersMenu.Draw();
}
BENCHMARK(BM_GuildMemberListDraw)->Unit(benchmark::kMicrosecond);

void BM_GuildApplicantsDraw(benchmark::State& state) {
    Guild guild(40);
    if (!guild.ok) return state.SkipWithError("no sample folder");
    FillLists(guild);
    guild.menus.OpenMenu(CGuildApplicantsMenu::kId);
    for (auto _ : state) guild.menus.guildApplicantsMenu.Draw();
}
BENCHMARK(BM_GuildApplicantsDraw)->Unit(benchmark::kMicrosecond);

// The party tab's press on a guild of 250 online members, then a sort by name.
void BM_GuildMemberSnapshotAndSort(benchmark::State& state) {
    Guild guild(250);
    if (!guild.ok) return state.SkipWithError("no sample folder");
    FillLists(guild);
    CGuildMembersMenu& list = guild.menus.guildMembersMenu;
    for (auto _ : state) {
        list.SetViewerRank(13);
        list.SortRows(0);
        benchmark::DoNotOptimize(list.rows.data());
    }
}
BENCHMARK(BM_GuildMemberSnapshotAndSort)->Unit(benchmark::kMicrosecond);

}  // namespace
