// The dispatcher's row lookup in the packet catalogue, and a frame of 50 packets through the game
// scene's dispatcher: a burst must cost the same whether its types come first in the catalogue,
// last, or not at all.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "net/CNetClient.h"
#include "scenes/CGameScene.h"
#include "scenes/PacketCatalogue.h"
#include "world/CMyCharacter.h"

namespace {

// 0x3E9 is the first row, 0x6A5 the last of the dispatcher's own, 0x1234 has none.
void BM_FindRow(benchmark::State& state) {
    const uint16_t type = uint16_t(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(FindPacketRow(type, PacketWay::kReceived));
}

std::vector<uint8_t> Frame(uint16_t type, size_t bodyBytes) {
    std::vector<uint8_t> f{0xEF, 0x03, uint8_t(bodyBytes + 8), 0x00, uint8_t(type), uint8_t(type >> 8)};
    f.insert(f.end(), bodyBytes, 0);
    f.insert(f.end(), {0xED, 0x03});
    return f;
}

// One frame's 50 packets: the player's energy (a row of its own), or a type the catalogue lacks.
void BM_DispatchFrame(benchmark::State& state) {
    const uint16_t type = uint16_t(state.range(0));
    LocalPlayer = std::make_unique<CMyCharacter>();
    NetClient.SetOutgoingSink([](const uint8_t*, size_t) {});
    auto scene = std::make_unique<CGameScene>();
    std::vector<uint8_t> burst;
    for (int i = 0; i < CGameScene::kMaxPacketsPerFrame; ++i) {
        const std::vector<uint8_t> f = Frame(type, 4);
        burst.insert(burst.end(), f.begin(), f.end());
    }
    for (auto _ : state) {
        state.PauseTiming();
        NetClient.ReceiveBytesForTests(burst.data(), burst.size());
        state.ResumeTiming();
        scene->ProcessPackets();
    }
    state.SetItemsProcessed(state.iterations() * CGameScene::kMaxPacketsPerFrame);
    scene.reset();
    NetClient.Close();
    NetClient.SetOutgoingSink({});
    LocalPlayer.reset();
}

}  // namespace

BENCHMARK(BM_FindRow)->Arg(0x3E9)->Arg(0x6A5)->Arg(0x1234);
BENCHMARK(BM_DispatchFrame)->Arg(0x7D0)->Arg(0x1234);
