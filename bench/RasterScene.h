#pragma once
// The raster benchmarks' 640 x 480 target with its z-buffer and texture, and the reference frame:
// about 5000 textured triangles covering the screen twice, a third of them blended. Programs that
// measure a frame of their own run the reference beside it, so their figures compare across machines.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/raster/Raster.h"

namespace rasterbench {

using namespace platform::raster;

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

// The texture every textured benchmark draws with: 256 x 256 RGB565.
constexpr int kTextureSize = 256;
inline uint16_t TexturePixel(int x, int y) {
    return static_cast<uint16_t>(((x ^ y) & 31) << 11 | ((x * 3) & 63) << 5 | (y & 31));
}

// Field of view 0.87 rad, aspect 4/3, depth 1 to 1000, z mapped to 0..1 (row vectors).
inline Matrix Projection() {
    Matrix proj{};
    const float fov = 0.8726646f, aspect = 4.0f / 3.0f, zn = 1.0f, zf = 1000.0f;
    const float ys = 1.0f / std::tan(fov / 2), xs = ys / aspect;
    proj.m[0][0] = xs;
    proj.m[1][1] = ys;
    proj.m[2][2] = zf / (zf - zn);
    proj.m[2][3] = 1;
    proj.m[3][2] = -zn * zf / (zf - zn);
    return proj;
}

struct Scene {
    std::unique_ptr<Surface> target = Surface::Create(kW, kH, PixelFormat::RGB565);
    std::unique_ptr<Surface> zbuf = Surface::Create(kW, kH, PixelFormat::Z16);
    std::unique_ptr<Surface> texture = Surface::Create(kTextureSize, kTextureSize, PixelFormat::RGB565);
    Raster dev{target.get(), zbuf.get()};

    Scene() {
        int pitch = 0;
        uint8_t* p = texture->Lock(&pitch);
        for (int y = 0; y < kTextureSize; ++y)
            for (int x = 0; x < kTextureSize; ++x) reinterpret_cast<uint16_t*>(p + y * pitch)[x] = TexturePixel(x, y);
        texture->Unlock();
        texture->Texels();   // expanded once on first use: not part of any timed draw
        // The states the graphics device sets for the whole run.
        dev.SetRenderState(kRsZEnable, 1);
        dev.SetTextureStageState(0, kTssAddress, kAddressClamp);
        dev.SetTextureStageState(0, kTssMinFilter, kFilterLinear);
        dev.SetTextureStageState(0, kTssMagFilter, kFilterLinear);
        dev.Clear(0, nullptr, kClearTarget | kClearZBuffer, 0, 1);
    }

    void Perspective() { dev.SetTransform(kTransformProjection, Projection()); }
};

// A grid of n x n quads over the whole screen at depth z, as indexed pre-lit triangles, the texture
// once across from `offset` on in both directions.
inline void Grid(int n, float z, uint32_t color, float offset, std::vector<LVertex>& v, std::vector<uint16_t>& idx) {
    // At depth z the view (fov 0.87, aspect 4/3) spans 2 z tan(fov/2) high.
    const float h = 2 * z * std::tan(0.8726646f / 2), w = h * 4 / 3;
    v.clear();
    idx.clear();
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            v.push_back({-w / 2 + w * i / n, h / 2 - h * j / n, z, 0, color, 0, offset + float(i) / n, offset + float(j) / n});
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const uint16_t a = static_cast<uint16_t>(j * (n + 1) + i), b = a + 1, c = a + n + 1, d = c + 1;
            idx.insert(idx.end(), {a, b, c, b, d, c});
        }
}

// The reference frame's triangles, drawn textured with identity world and view transforms and
// Projection(), lighting off: the opaque grid first with depth written, then the blended one in
// front of it (source alpha over inverse source alpha) with depth tested but not written. The
// texture runs once across each grid from `offset` on.
struct ReferenceGeometry {
    std::vector<LVertex> opaque, blended;
    std::vector<uint16_t> opaqueIdx, blendedIdx;
    explicit ReferenceGeometry(float offset = 0) {
        Grid(41, 200, 0xFFFFFFFF, offset, opaque, opaqueIdx);    // 3362 triangles
        Grid(29, 150, 0x80FFFFFF, offset, blended, blendedIdx);  // 1682 triangles
    }
    size_t Triangles() const { return (opaqueIdx.size() + blendedIdx.size()) / 3; }
};

// The frame in the device's usual clamped addressing, or with the texture addressed in `address`
// from `offset` on (1 with mirror: the reflected half of the period).
inline void ReferenceFrame(benchmark::State& state, uint32_t address = kAddressClamp, float offset = 0) {
    Scene s;
    s.Perspective();
    s.dev.SetRenderState(kRsLighting, 0);
    s.dev.SetTexture(0, s.texture.get());
    s.dev.SetTextureStageState(0, kTssAddress, address);
    const ReferenceGeometry g(offset);
    for (auto _ : state) {
        s.dev.Clear(0, nullptr, kClearTarget | kClearZBuffer, 0, 1);
        s.dev.BeginScene();
        s.dev.SetRenderState(kRsAlphaBlendEnable, 0);
        s.dev.SetRenderState(kRsZWriteEnable, 1);
        s.dev.DrawIndexedPrimitive(kTriangleList, kFvfLVertex, g.opaque.data(), static_cast<uint32_t>(g.opaque.size()),
                                   g.opaqueIdx.data(), static_cast<uint32_t>(g.opaqueIdx.size()), 0);
        s.dev.SetRenderState(kRsAlphaBlendEnable, 1);
        s.dev.SetRenderState(kRsSrcBlend, kBlendSrcAlpha);
        s.dev.SetRenderState(kRsDestBlend, kBlendInvSrcAlpha);
        s.dev.SetRenderState(kRsZWriteEnable, 0);
        s.dev.DrawIndexedPrimitive(kTriangleList, kFvfLVertex, g.blended.data(), static_cast<uint32_t>(g.blended.size()),
                                   g.blendedIdx.data(), static_cast<uint32_t>(g.blendedIdx.size()), 0);
        s.dev.EndScene();
    }
    state.counters["triangles"] = static_cast<double>(g.Triangles());
}


}  // namespace rasterbench
