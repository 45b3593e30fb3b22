// The frame cutter on bursts of frames arriving at once: its cost must grow linearly with the burst.
#include <benchmark/benchmark.h>

#include <vector>

#include "net/CNetClient.h"

namespace {

std::vector<uint8_t> Burst(int frames) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < frames; ++i) {
        const uint8_t frame[] = {0xEF, 0x03, 0x10, 0x00, 0x34, 0x12, uint8_t(i), uint8_t(i >> 8), 1, 2, 3, 4, 5, 6, 0xED, 0x03};
        bytes.insert(bytes.end(), frame, frame + sizeof frame);
    }
    return bytes;
}

void BM_CutBurst(benchmark::State& state) {
    const int frames = int(state.range(0));
    const std::vector<uint8_t> bytes = Burst(frames);
    CNetClient client;
    for (auto _ : state) {
        client.ReceiveBytesForTests(bytes.data(), bytes.size());
        while (client.PacketCount() > 0) client.PopPacket();
    }
    state.SetItemsProcessed(state.iterations() * frames);
    state.SetBytesProcessed(state.iterations() * int64_t(bytes.size()));
}

}  // namespace

BENCHMARK(BM_CutBurst)->Arg(1)->Arg(100)->Arg(10000);
