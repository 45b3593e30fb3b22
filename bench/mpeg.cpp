// Decode speed of a 128 kbit/s stereo layer III stream and a 192 kbit/s stereo layer II stream
// (three minutes each, made by sox, lame and twolame at start-up) beside Debian's mpg123 on the same
// file. Each iteration times ours and then mpg123, so both see the same load on the core; the ratio
// is mpg123's time over ours (above 1: ours is faster). mpg123's time includes its process start.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "mpeg/AudioDecoder.h"
#include "tools/formats/MemoryInputModule.h"

namespace {

constexpr double kSeconds = 180.0;

std::string TempPath(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

// The source signal, made once and removed after the streams are encoded.
struct SourceFile {
    std::string wav = TempPath("orven-bench-mpeg.wav");
    SourceFile() {
        std::string make = "sox -n -r 44100 -c 2 -b 16 " + wav + " synth 180 sine 100-8000 pinknoise gain -6 >/dev/null 2>&1";
        if (std::system(make.c_str()) != 0) std::fprintf(stderr, "bench: sox is needed (scripts/install-deps.sh)\n");
    }
    ~SourceFile() { std::remove(wav.c_str()); }
};
const SourceFile& Source() {
    static const SourceFile file;
    return file;
}

// One encoded stream in the temporary folder for the run, removed at exit.
struct StreamFile {
    std::string path;
    std::vector<uint8_t> bytes;
    StreamFile(const char* name, const std::string& encoder) : path(TempPath(name)) {
        std::string make = encoder + " " + Source().wav + " " + path + " >/dev/null 2>&1";
        if (std::system(make.c_str()) != 0) std::fprintf(stderr, "bench: %s failed\n", make.c_str());
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ~StreamFile() { std::remove(path.c_str()); }
};
const StreamFile& Layer3() {
    static const StreamFile file("orven-bench-mpeg.mp3", "lame -S -t -b 128");
    return file;
}
const StreamFile& Layer2() {
    static const StreamFile file("orven-bench-mpeg.mp2", "twolame --quiet -m s -b 192");
    return file;
}

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Decodes the whole stream once; answers the samples per channel.
uint64_t DecodeOnce(AudioDecoder* d, std::vector<uint8_t>& buffer) {
    uint64_t samples = 0;
    DecoderInputNew(d, "bench", -1);
    DecoderInputOpen(d);
    while (DecoderDecodeFrame(d, buffer.data()) == kDecoderOk) samples += d->frame.samplesPerChannel;
    benchmark::DoNotOptimize(buffer.data());
    DecoderInputClose(d);
    return samples;
}

void BesideMpg123(benchmark::State& state, const StreamFile& (*file)()) {
    const StreamFile& stream = file();
    SetMemoryInput("bench", stream.bytes);
    AudioDecoder* d = NewMemoryDecoder();
    std::vector<uint8_t> buffer(4608);
    const std::string reference = "mpg123 -q -s " + stream.path + " >/dev/null 2>&1";
    double ours = 0.0, theirs = 0.0;
    uint64_t samples = 0;
    for (auto _ : state) {
        double start = Now();
        samples = DecodeOnce(d, buffer);
        double middle = Now();
        if (std::system(reference.c_str()) != 0) state.SkipWithError("mpg123 is needed (scripts/install-deps.sh)");
        double end = Now();
        state.SetIterationTime(middle - start);
        ours += middle - start;
        theirs += end - middle;
    }
    DecoderDelete(d);
    if (samples == 0) state.SkipWithError("nothing decoded");
    const double runs = double(state.iterations());
    state.counters["ours_x_realtime"] = kSeconds * runs / ours;
    state.counters["mpg123_x_realtime"] = kSeconds * runs / theirs;
    state.counters["ratio"] = theirs / ours;
}
BENCHMARK_CAPTURE(BesideMpg123, layer3_128k_stereo, Layer3)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
BENCHMARK_CAPTURE(BesideMpg123, layer2_192k_stereo, Layer2)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

} // namespace
