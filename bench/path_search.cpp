// The path search across the largest box it may cover (39 x 39 tiles), with walls to go around.
#include <benchmark/benchmark.h>

#include <vector>

#include "world/CPathGrid.h"

namespace {

constexpr uint32_t kSide = 80;

// Walls across the box with gaps at alternating ends, and a few tiles held by standing objects.
std::vector<uint8_t> WalledField() {
    std::vector<uint8_t> walk(kSide * kSide, 1);
    for (int x = 24; x <= 54; x += 6) {
        const bool gapLow = (x / 6) % 2 == 0;
        for (int z = 13; z <= 51; ++z) {
            const bool gap = gapLow ? z <= 15 : z >= 49;
            if (!gap) walk[size_t(z) * kSide + size_t(x)] = 0;
        }
    }
    return walk;
}

void BM_FindPathAcrossTheBox(benchmark::State& state) {
    const std::vector<uint8_t> walk = WalledField();
    CPathGrid grid;
    grid.Build(walk.data(), kSide, kSide);
    for (int z = 20; z < 45; z += 4) grid.Occupy(Vector3{27.0f, 0.0f, float(z)});
    size_t steps = 0;
    for (auto _ : state) {
        auto path = grid.FindPath(40, 40, 25, 25);   // 15 tiles on both axes: the box is 39 x 39
        steps = path ? path->size() : 0;
        benchmark::DoNotOptimize(path);
    }
    if (steps == 0) state.SkipWithError("no path found");
    state.counters["steps"] = double(steps);
}

// A walled-in end: the search fills the whole box before it gives up.
void BM_FindPathNoWay(benchmark::State& state) {
    std::vector<uint8_t> walk(kSide * kSide, 1);
    for (int z = 13; z <= 51; ++z) walk[size_t(z) * kSide + 38] = 0;
    CPathGrid grid;
    grid.Build(walk.data(), kSide, kSide);
    for (auto _ : state) {
        auto path = grid.FindPath(40, 40, 25, 25);
        if (path) state.SkipWithError("a way through the wall");
        benchmark::DoNotOptimize(path);
    }
}

}  // namespace

BENCHMARK(BM_FindPathAcrossTheBox)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindPathNoWay)->Unit(benchmark::kMicrosecond);
