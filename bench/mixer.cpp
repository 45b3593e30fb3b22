// The mixer: 63 voices, as many as the sound manager plays at once, for one second of audio in
// pieces the size of the device's callback. realtime_fraction is the mixing time per second of
// audio; voices_in_realtime how many such voices one core could mix as fast as they play.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/Audio.h"

namespace {

constexpr int kVoices = 63;
constexpr size_t kCallbackFrames = 1024;

void MixOneSecond(benchmark::State& state, platform::audio::PcmFormat format, bool spatial) {
    size_t frames = format.sampleRate / 2;                       // half a second, looped
    std::vector<uint8_t> bytes(frames * format.channels * format.bitsPerSample / 8);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 37);
    platform::audio::SampleBufferPtr buffer = platform::audio::MakeSampleBuffer(format, bytes, true);
    std::vector<platform::audio::VoiceState> voices(kVoices);
    std::vector<platform::audio::VoiceState*> pointers;
    for (int i = 0; i < kVoices; ++i) {
        platform::audio::VoiceState& v = voices[size_t(i)];
        v.buffer = buffer;
        v.playing = true;
        v.looping = true;
        v.volume = -100 * (i % 10);
        v.spatial = spatial && buffer->allows3D;
        v.position = {float(i % 7) - 3.0f, 0.0f, float(i % 5) + 0.5f};
        v.cursor = uint64_t(i * 997 % frames) << 32;
        pointers.push_back(&v);
    }
    std::vector<int16_t> out(kCallbackFrames * 2);
    for (auto _ : state) {
        for (size_t done = 0; done < platform::audio::kDeviceRate; done += kCallbackFrames) {
            platform::audio::MixVoices(pointers, platform::audio::Listener{}, out.data(), kCallbackFrames);
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.counters["realtime_fraction"] =
        benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["voices_in_realtime"] = benchmark::Counter(kVoices, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Mix63Mono16At44100Positioned(benchmark::State& state) { MixOneSecond(state, {1, 44100, 16}, true); }
void BM_Mix63Mono8At22050Positioned(benchmark::State& state) { MixOneSecond(state, {1, 22050, 8}, true); }
void BM_Mix63Stereo16At44100(benchmark::State& state) { MixOneSecond(state, {2, 44100, 16}, false); }

BENCHMARK(BM_Mix63Mono16At44100Positioned)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mix63Mono8At22050Positioned)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mix63Stereo16At44100)->Unit(benchmark::kMillisecond);

}  // namespace
