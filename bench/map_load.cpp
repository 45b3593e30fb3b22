// Loading the sample region 1: the first load of a game scene (the object sets with their archives
// and textures, then the four region files) and a map change (the region files alone).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>

#include "platform/Files.h"
#include "tools/sampledata/SampleMaps.h"
#include "world/CWorldMap.h"

namespace {

// A game folder with the sample regions and scenery, written once for the run and removed at its end.
struct SampleMapsOnDisk {
    std::string path = (std::filesystem::temp_directory_path() / ("orven-bench-maps-" + std::to_string(getpid()))).string();
    SampleMapsOnDisk() { WriteSampleMaps(path); }
    ~SampleMapsOnDisk() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

const std::string& SampleFolder() {
    static const SampleMapsOnDisk folder;
    return folder.path;
}

double RegionFileBytes() {
    double total = 0;
    for (int kind : {1, 2, 3, 5}) {
        std::string p = CWorldMap::RegionFilePath(1, kind);
        for (char& c : p)
            if (c == '\\') c = '/';
        total += double(std::filesystem::file_size(SampleFolder() + "/" + p));
    }
    return total;
}

void BM_LoadMapFirstLoad(benchmark::State& state) {
    platform::files::SetRoot(SampleFolder());
    for (auto _ : state) {
        CWorldMap map;
        if (!map.LoadMap(1, nullptr)) state.SkipWithError("LoadMap failed");
        benchmark::DoNotOptimize(map.WalkGrid());
    }
    state.counters["region_bytes"] = RegionFileBytes();
}
BENCHMARK(BM_LoadMapFirstLoad)->Unit(benchmark::kMillisecond);

void BM_LoadMapRegionOnly(benchmark::State& state) {
    platform::files::SetRoot(SampleFolder());
    CWorldMap map;
    if (!map.LoadMap(1, nullptr)) state.SkipWithError("LoadMap failed");
    for (auto _ : state) {
        if (!map.LoadMap(1, nullptr)) state.SkipWithError("LoadMap failed");
        benchmark::DoNotOptimize(map.WalkGrid());
    }
    state.SetBytesProcessed(int64_t(state.iterations() * RegionFileBytes()));
}
BENCHMARK(BM_LoadMapRegionOnly)->Unit(benchmark::kMillisecond);

}  // namespace
