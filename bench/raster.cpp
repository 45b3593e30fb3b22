// Fill rate and triangle rate of the software raster device on one core at 640 x 480, and a
// reference frame: about 5000 textured triangles covering the screen twice, a third of them blended.
// The fills are also given as a share of a 6-byte-a-pixel pass over the same target (depth read and
// written, colour written), the most that memory allows.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/Raster.h"

using namespace raster;

namespace {

constexpr int kW = 640, kH = 480;

struct TLVertex {
    float x, y, z, rhw;
    uint32_t diffuse, specular;
    float u, v;
};
struct LVertex {
    float x, y, z;
    uint32_t reserved, diffuse, specular;
    float u, v;
};
struct NVertex {
    float x, y, z, nx, ny, nz, u, v;
};

struct Scene {
    std::unique_ptr<Surface> target = Surface::Create(kW, kH, PixelFormat::RGB565);
    std::unique_ptr<Surface> zbuf = Surface::Create(kW, kH, PixelFormat::Z16);
    std::unique_ptr<Surface> texture = Surface::Create(256, 256, PixelFormat::RGB565);
    Raster dev{target.get(), zbuf.get()};

    Scene() {
        int pitch = 0;
        uint8_t* p = texture->Lock(&pitch);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                const uint16_t c = static_cast<uint16_t>(((x ^ y) & 31) << 11 | ((x * 3) & 63) << 5 | (y & 31));
                reinterpret_cast<uint16_t*>(p + y * pitch)[x] = c;
            }
        texture->Unlock();
        texture->Texels();   // expanded once on first use: not part of any timed draw
        // The states the graphics device sets for the whole run.
        dev.SetRenderState(kRsZEnable, 1);
        dev.SetTextureStageState(0, kTssAddress, kAddressClamp);
        dev.SetTextureStageState(0, kTssMinFilter, kFilterLinear);
        dev.SetTextureStageState(0, kTssMagFilter, kFilterLinear);
        dev.Clear(0, nullptr, kClearTarget | kClearZBuffer, 0, 1);
    }

    void Perspective() {
        Matrix proj{};
        const float fov = 0.8726646f, aspect = 4.0f / 3.0f, zn = 1.0f, zf = 1000.0f;
        const float ys = 1.0f / std::tan(fov / 2), xs = ys / aspect;
        proj.m[0][0] = xs;
        proj.m[1][1] = ys;
        proj.m[2][2] = zf / (zf - zn);
        proj.m[2][3] = 1;
        proj.m[3][2] = -zn * zf / (zf - zn);
        dev.SetTransform(kTransformProjection, proj);
    }
};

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

// A grid of n x n quads over the whole screen at depth z, as indexed pre-lit triangles.
void Grid(int n, float z, uint32_t color, std::vector<LVertex>& v, std::vector<uint16_t>& idx) {
    // At depth z the view (fov 0.87, aspect 4/3) spans 2 z tan(fov/2) high.
    const float h = 2 * z * std::tan(0.8726646f / 2), w = h * 4 / 3;
    v.clear();
    idx.clear();
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            v.push_back({-w / 2 + w * i / n, h / 2 - h * j / n, z, 0, color, 0, float(i) / n, float(j) / n});
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const uint16_t a = static_cast<uint16_t>(j * (n + 1) + i), b = a + 1, c = a + n + 1, d = c + 1;
            idx.insert(idx.end(), {a, b, c, b, d, c});
        }
}

void BM_ReferenceFrame(benchmark::State& state) {
    Scene s;
    s.Perspective();
    s.dev.SetRenderState(kRsLighting, 0);
    s.dev.SetTexture(0, s.texture.get());
    std::vector<LVertex> opaque, blended;
    std::vector<uint16_t> opaqueIdx, blendedIdx;
    Grid(41, 200, 0xFFFFFFFF, opaque, opaqueIdx);    // 3362 triangles
    Grid(29, 150, 0x80FFFFFF, blended, blendedIdx);  // 1682 triangles
    for (auto _ : state) {
        s.dev.Clear(0, nullptr, kClearTarget | kClearZBuffer, 0, 1);
        s.dev.BeginScene();
        s.dev.SetRenderState(kRsAlphaBlendEnable, 0);
        s.dev.SetRenderState(kRsZWriteEnable, 1);
        s.dev.DrawIndexedPrimitive(kTriangleList, kFvfLVertex, opaque.data(), static_cast<uint32_t>(opaque.size()),
                                   opaqueIdx.data(), static_cast<uint32_t>(opaqueIdx.size()), 0);
        s.dev.SetRenderState(kRsAlphaBlendEnable, 1);
        s.dev.SetRenderState(kRsSrcBlend, kBlendSrcAlpha);
        s.dev.SetRenderState(kRsDestBlend, kBlendInvSrcAlpha);
        s.dev.SetRenderState(kRsZWriteEnable, 0);
        s.dev.DrawIndexedPrimitive(kTriangleList, kFvfLVertex, blended.data(), static_cast<uint32_t>(blended.size()),
                                   blendedIdx.data(), static_cast<uint32_t>(blendedIdx.size()), 0);
        s.dev.EndScene();
    }
    state.counters["triangles"] = static_cast<double>((opaqueIdx.size() + blendedIdx.size()) / 3);
}

}  // namespace

BENCHMARK(BM_MemoryPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillFlat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillBilinearZOpaque)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillBilinearBlended)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmallLitTriangles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceFrame)->Unit(benchmark::kMillisecond);
