// Building a character's look from its record over the sample folder: the appear packet of every
// other player runs it, and each equipment change runs one part of it.
#include <benchmark/benchmark.h>

#include "data/CTableMgr.h"
#include "tools/sampledata/SampleWorld.h"
#include "world/CCharacter.h"

namespace {

const SampleWorld& World() {
    static const SampleWorld world;
    return world;
}

CharacterRecord Dressed() {
    CharacterRecord r;
    r.kind = 4;
    r.school = 1;
    r.bodyType = 2;
    r.tint = {2, 3, 4, 0, 0, 5};
    for (size_t slot = 1; slot <= 6; ++slot) r.equipment[slot].itemId = uint16_t(slot);
    return r;
}

void BM_LoadAppearance(benchmark::State& state) {
    if (!World().Ok()) return state.SkipWithError("the sample folder did not load");
    const CharacterRecord record = Dressed();
    for (auto _ : state) {
        CCharacter c;
        c.LoadAppearance(&record);
        benchmark::DoNotOptimize(c.weaponMesh);
    }
}
BENCHMARK(BM_LoadAppearance)->Unit(benchmark::kMicrosecond);

void BM_ChangePart(benchmark::State& state) {
    if (!World().Ok()) return state.SkipWithError("the sample folder did not load");
    const CharacterRecord record = Dressed();
    CCharacter c;
    c.LoadAppearance(&record);
    const int part = int(state.range(0));
    for (auto _ : state) {
        c.ChangePart(part);
        benchmark::DoNotOptimize(c.partTexture[0]);
    }
}
BENCHMARK(BM_ChangePart)->Arg(1)->Arg(6)->Unit(benchmark::kMicrosecond);

}  // namespace
