#pragma once
// A small target with its z-buffer and a raster device on it, plus vertex records in the device's
// layouts, for pixel-exact drawing tests.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/raster/Raster.h"

struct TLVertex {   // 0x1C4
    float x, y, z, rhw;
    uint32_t diffuse, specular;
    float u, v;
};
struct LVertex {    // 0x1E2
    float x, y, z;
    uint32_t reserved, diffuse, specular;
    float u, v;
};
struct NVertex {    // 0x112
    float x, y, z, nx, ny, nz, u, v;
};

class RasterFixture : public ::testing::Test {
protected:
    explicit RasterFixture(int w = 16, int h = 16, PixelFormat f = PixelFormat::RGB565)
        : target(Surface::Create(w, h, f)), zbuf(Surface::Create(w, h, PixelFormat::Z16)),
          dev(std::make_unique<Raster>(target.get(), zbuf.get())) {
        dev->Clear(0, nullptr, platform::raster::kClearTarget | platform::raster::kClearZBuffer, 0, 1.0f);
    }

    uint16_t Px(int x, int y) const { return Read(*target, x, y); }
    uint16_t Depth(int x, int y) const { return Read(*zbuf, x, y); }
    static uint16_t Read(Surface& s, int x, int y) {
        int pitch = 0;
        const uint8_t* p = s.Lock(&pitch);
        uint16_t v = 0;
        if (p) std::memcpy(&v, p + y * pitch + x * 2, 2);
        s.Unlock();
        return v;
    }

    // A screen rectangle as a two-triangle strip, clockwise on screen.
    bool Rect(float x0, float y0, float x1, float y1, uint32_t color, float z = 0.5f, float u0 = 0, float v0 = 0,
              float u1 = 1, float v1 = 1) {
        const TLVertex v[4] = {{x0, y1, z, 1, color, 0, u0, v1}, {x0, y0, z, 1, color, 0, u0, v0},
                               {x1, y1, z, 1, color, 0, u1, v1}, {x1, y0, z, 1, color, 0, u1, v0}};
        return InScene([&] { return dev->DrawPrimitive(platform::raster::kTriangleStrip, platform::raster::kFvfTLVertex, v, 4, 0); });
    }

    template <class F>
    bool InScene(F draw) {
        dev->BeginScene();
        const bool ok = draw();
        dev->EndScene();
        return ok;
    }

    void Set(uint32_t state, uint32_t value) { ASSERT_TRUE(dev->SetRenderState(state, value)) << state; }
    void Stage(uint32_t type, uint32_t value) { ASSERT_TRUE(dev->SetTextureStageState(0, type, value)) << type; }

    // A texture of the given format filled from a list of raw pixels, row by row.
    static std::unique_ptr<Surface> Texture(int w, int h, PixelFormat f, const std::vector<uint16_t>& pixels, int levels = 1) {
        auto t = Surface::Create(w, h, f, levels);
        int pitch = 0;
        uint8_t* p = t->Lock(&pitch);
        for (int y = 0; y < h; ++y) std::memcpy(p + y * pitch, pixels.data() + y * w, w * 2);
        t->Unlock();
        return t;
    }

    std::unique_ptr<Surface> target, zbuf;
    std::unique_ptr<Raster> dev;
};
