// Decode speed of a 128 kbit/s stereo layer III stream (three minutes, made by sox and lame at
// start-up), as times real time on one core, beside Debian's mpg123 on the same file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "mpeg/AudioDecoder.h"
#include "tools/lib/MemoryInputModule.h"

namespace {

constexpr double kSeconds = 180.0;

// The stream lives in the temporary folder for the run and is removed at exit.
struct StreamFile {
    std::string wav = (std::filesystem::temp_directory_path() / "orven-bench-mpeg.wav").string();
    std::string mp3 = (std::filesystem::temp_directory_path() / "orven-bench-mpeg.mp3").string();
    std::vector<uint8_t> bytes;
    StreamFile() {
        std::string make = "sox -n -r 44100 -c 2 -b 16 " + wav + " synth 180 sine 100-8000 pinknoise gain -6 " +
                           ">/dev/null 2>&1 && lame -S -t -b 128 " + wav + " " + mp3 + " >/dev/null 2>&1";
        if (std::system(make.c_str()) != 0) std::fprintf(stderr, "bench: sox and lame are needed (scripts/install-deps.sh)\n");
        std::remove(wav.c_str());
        std::ifstream in(mp3, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ~StreamFile() { std::remove(mp3.c_str()); }
};
const StreamFile& Stream() {
    static const StreamFile file;
    return file;
}

void DecodeLayer3(benchmark::State& state) {
    SetMemoryInput("bench", Stream().bytes);
    AudioDecoder* d = NewMemoryDecoder();
    std::vector<uint8_t> buffer(4608);
    uint64_t samples = 0;
    for (auto _ : state) {
        DecoderInputNew(d, "bench", -1);
        DecoderInputOpen(d);
        while (DecoderDecodeFrame(d, buffer.data()) == kDecoderOk) samples += d->frame.samplesPerChannel;
        benchmark::DoNotOptimize(buffer.data());
        DecoderInputClose(d);
    }
    DecoderDelete(d);
    if (samples == 0) state.SkipWithError("nothing decoded");
    state.counters["x_realtime"] = benchmark::Counter(double(samples) / 44100.0, benchmark::Counter::kIsRate);
}
BENCHMARK(DecodeLayer3)->Unit(benchmark::kMillisecond)->UseRealTime();

void ReferenceMpg123(benchmark::State& state) {
    const std::string command = "mpg123 -q -s " + Stream().mp3 + " >/dev/null 2>&1";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("mpg123 is needed (scripts/install-deps.sh)");
    state.counters["x_realtime"] = benchmark::Counter(kSeconds, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(ReferenceMpg123)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
