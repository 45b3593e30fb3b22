// The frame cutter on bursts of frames arriving at once: its cost must grow linearly with the burst,
// for good frames and for a flood of broken ones alike.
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

// Start marks whose length (3) cannot hold a type, back to back: each one is skipped.
std::vector<uint8_t> BrokenFlood(size_t bytes) {
    std::vector<uint8_t> flood;
    while (flood.size() < bytes) flood.insert(flood.end(), {0xEF, 0x03, 0x00, 0x00});
    return flood;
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

// One socket read of broken frames; the read size is the argument.
void BM_CutBrokenFlood(benchmark::State& state) {
    const std::vector<uint8_t> bytes = BrokenFlood(size_t(state.range(0)));
    CNetClient client;
    for (auto _ : state) client.ReceiveBytesForTests(bytes.data(), bytes.size());
    state.SetBytesProcessed(state.iterations() * int64_t(bytes.size()));
}

}  // namespace

BENCHMARK(BM_CutBurst)->Arg(1)->Arg(100)->Arg(10000);
BENCHMARK(BM_CutBrokenFlood)->Arg(4096)->Arg(65536)->Arg(1 << 20);
