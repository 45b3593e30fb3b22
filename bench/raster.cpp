// Fill rate and triangle rate of the software raster device on one core at 640 x 480, and a
// reference frame: about 5000 textured triangles covering the screen twice, a third of them blended.
// The fills are also given as a share of a 6-byte-a-pixel pass over the same target (depth read and
// written, colour written), the most that memory allows.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

#include "bench/RasterScene.h"
#include "platform/raster/Raster.h"

using namespace platform::raster;
using namespace rasterbench;

namespace {

// Depth read and written and colour written for every pixel of the target, 8 pixels a step.
void MemoryPass(Surface& target, Surface& zbuf) {
    typedef uint16_t Eight __attribute__((vector_size(16)));
    int pitch = 0, zPitch = 0;
    uint8_t* colour = target.Lock(&pitch);
    uint8_t* depth = zbuf.Lock(&zPitch);
    for (int y = 0; y < kH; ++y) {
        uint8_t* c = colour + y * pitch;
        uint8_t* z = depth + y * zPitch;
        for (int x = 0; x < kW * 2; x += sizeof(Eight)) {
            Eight old;
            std::memcpy(&old, z + x, sizeof old);
            const Eight next = old ^ 1;
            std::memcpy(z + x, &next, sizeof next);
            std::memcpy(c + x, &old, sizeof old);
        }
    }
    benchmark::ClobberMemory();
    zbuf.Unlock();
    target.Unlock();
}

// The memory pass's rate, measured once, for the fills to be given as a share of it.
double MemoryPassMpixels() {
    static const double rate = [] {
        Scene s;
        MemoryPass(*s.target, *s.zbuf);
        const int passes = 200;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < passes; ++i) MemoryPass(*s.target, *s.zbuf);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        return passes * double(kW) * kH / 1e6 / took.count();
    }();
    return rate;
}

void BM_MemoryPass(benchmark::State& state) {
    Scene s;
    for (auto _ : state) MemoryPass(*s.target, *s.zbuf);
    state.counters["Mpixel/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kW * kH / 1e6, benchmark::Counter::kIsRate);
}

// Full-screen rectangles: 2 triangles, 307200 pixels each.
void FullScreen(benchmark::State& state, bool textured, bool blended, bool zTest) {
    const double limit = MemoryPassMpixels();
    Scene s;
    s.dev.SetTexture(0, textured ? s.texture.get() : nullptr);
    s.dev.SetRenderState(kRsZEnable, zTest);
    if (blended) {
        s.dev.SetRenderState(kRsAlphaBlendEnable, 1);
        s.dev.SetRenderState(kRsSrcBlend, kBlendSrcAlpha);
        s.dev.SetRenderState(kRsDestBlend, kBlendInvSrcAlpha);
        s.dev.SetRenderState(kRsZWriteEnable, 0);
    }
    const uint32_t c = blended ? 0x80FFFFFF : 0xFFC0A080;
    // The texture is stretched 2.5 x 1.875 times: magnified, so bilinear throughout.
    const TLVertex v[4] = {{0, kH, 0.5f, 1, c, 0, 0, 1}, {0, 0, 0.5f, 1, c, 0, 0, 0}, {kW, kH, 0.5f, 1, c, 0, 1, 1},
                           {kW, 0, 0.5f, 1, c, 0, 1, 0}};
    s.dev.BeginScene();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) s.dev.DrawPrimitive(kTriangleStrip, kFvfTLVertex, v, 4, 0);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    s.dev.EndScene();
    const double mpixels = static_cast<double>(state.iterations()) * kW * kH / 1e6;
    state.counters["Mpixel/s"] = benchmark::Counter(mpixels, benchmark::Counter::kIsRate);
    // The share of the memory pass's rate: 1 would be as fast as memory allows.
    state.counters["of memory"] = mpixels / took.count() / limit;
}

void BM_FillFlat(benchmark::State& state) { FullScreen(state, false, false, false); }
void BM_FillBilinearZOpaque(benchmark::State& state) { FullScreen(state, true, false, true); }
void BM_FillBilinearBlended(benchmark::State& state) { FullScreen(state, true, true, true); }

// Small lit triangles: unlit-format vertices lit by one directional light, about 32 pixels each.
void BM_SmallLitTriangles(benchmark::State& state) {
    Scene s;
    s.Perspective();
    s.dev.SetTexture(0, s.texture.get());
    Light light;
    light.direction = {0.3f, -1, 0.5f};
    s.dev.SetLight(0, light);
    s.dev.LightEnable(0, true);
    Material m;
    m.diffuse = {1, 1, 1, 1};
    m.ambient = {0.3f, 0.3f, 0.3f, 1};
    s.dev.SetMaterial(m);
    s.dev.SetRenderState(kRsAmbient, 0xFF404040);
    s.dev.SetRenderState(kRsCullMode, kCullNone);
    std::vector<NVertex> v;
    const int cols = 60, rows = 40;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            // Screen cell about 10 x 11 pixels at depth 100; each triangle covers part of it.
            const float x = (i - cols / 2) * 1.56f, y = (j - rows / 2) * 1.56f, z = 100;
            const float nz = -1;
            v.push_back({x, y, z, 0, 0, nz, 0, 0});
            v.push_back({x + 1.1f, y, z, 0, 0, nz, 1, 0});
            v.push_back({x, y + 1.1f, z, 0, 0, nz, 0, 1});
        }
    s.dev.BeginScene();
    for (auto _ : state) s.dev.DrawPrimitive(kTriangleList, kFvfVertex, v.data(), static_cast<uint32_t>(v.size()), 0);
    s.dev.EndScene();
    state.counters["triangles/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * cols * rows,
                                                       benchmark::Counter::kIsRate);
}

// The frame in each address mode: after the first character shadow every draw mirrors.
void BM_ReferenceFrame(benchmark::State& state, uint32_t address, float offset) { ReferenceFrame(state, address, offset); }

}  // namespace

BENCHMARK(BM_MemoryPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillFlat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillBilinearZOpaque)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillBilinearBlended)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmallLitTriangles)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReferenceFrame, clamp, kAddressClamp, 0.0f)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReferenceFrame, wrap, kAddressWrap, 0.0f)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReferenceFrame, mirror, kAddressMirror, 0.0f)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReferenceFrame, wrap_next_period, kAddressWrap, 1.0f)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReferenceFrame, mirror_reflected, kAddressMirror, 1.0f)->Unit(benchmark::kMillisecond);
