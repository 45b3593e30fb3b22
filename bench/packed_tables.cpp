// Unpacking the packed tables: one large item table, and LoadAll over a sample folder scaled to
// realistic sizes (some 5000 items). Rates are of unpacked table bytes.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>

#include "data/CPackedFile.h"
#include "data/CTableMgr.h"
#include "platform/Files.h"
#include "tools/sampledata/SampleTables.h"

namespace {

constexpr int kScale = 400;

// A game folder with the scaled tables, written once for the run and removed at its end.
struct ScaledFolderOnDisk {
    std::string path = (std::filesystem::temp_directory_path() / ("orven-bench-" + std::to_string(getpid()))).string();
    ScaledFolderOnDisk() { WriteSampleTables(path, MakeSampleTables(kScale)); }
    ~ScaledFolderOnDisk() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

const std::string& ScaledFolder() {
    static const ScaledFolderOnDisk folder;
    return folder.path;
}

size_t UnpackedBytes() {
    size_t total = 0;
    for (const auto& [path, content] : SampleTableContents(MakeSampleTables(kScale))) total += content.size();
    return total;
}

void BM_PackedFileReadItems(benchmark::State& state) {
    platform::files::SetRoot(ScaledFolder());
    CPackedFile reader;
    uint32_t size = 0;
    for (auto _ : state) {
        auto table = reader.Read("save\\table_client\\item.tbl", &size);
        benchmark::DoNotOptimize(table);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * size);
    state.counters["table_bytes"] = size;
    state.counters["file_bytes"] = double(std::filesystem::file_size(ScaledFolder() + "/save/table_client/item.tbl"));
}
BENCHMARK(BM_PackedFileReadItems)->Unit(benchmark::kMillisecond);

void BM_LoadAllScaled(benchmark::State& state) {
    platform::files::SetRoot(ScaledFolder());
    size_t bytes = UnpackedBytes();
    for (auto _ : state) {
        CTableMgr mgr;
        if (!mgr.LoadAll()) state.SkipWithError("LoadAll failed");
        benchmark::DoNotOptimize(mgr.GetItemTable());
    }
    state.SetBytesProcessed(int64_t(state.iterations() * bytes));
}
BENCHMARK(BM_LoadAllScaled)->Unit(benchmark::kMillisecond);

}  // namespace
