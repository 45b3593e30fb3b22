// The 2D hot path: keyed BltFast of sprites from a sheet onto the back buffer, clipped first as the
// windows do, and the opaque full-screen copy of a background.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "gfx/BackBufferDraw.h"
#include "gfx/CGraphicsDevice.h"
#include "gfx/Textures.h"

namespace {

struct Device {
    Device() { device.Init(1, nullptr, 640, 480); }
    ~Device() { device.Release(); }
    CGraphicsDevice device;
};

// A 256 x 256 sheet of 32 x 32 sprites: a filled disc on the key colour, about 80 % opaque.
std::unique_ptr<Surface> Sheet() {
    auto sheet = CreateOffscreenSurface(256, 256, 0);
    int pitch = 0;
    uint8_t* bytes = sheet->Lock(&pitch);
    for (int y = 0; y < 256; ++y) {
        auto* row = reinterpret_cast<uint16_t*>(bytes + size_t(y) * pitch);
        for (int x = 0; x < 256; ++x) {
            int dx = x % 32 - 16, dy = y % 32 - 16;
            row[x] = dx * dx + dy * dy < 18 * 18 ? uint16_t(0x1000 + x + y) : 0;
        }
    }
    sheet->Unlock();
    SetSurfaceColorKey(sheet.get(), 0);
    return sheet;
}

void BM_KeyedSprite(benchmark::State& state) {
    Device d;
    auto sheet = Sheet();
    const int side = int(state.range(0));
    int i = 0;
    for (auto _ : state) {
        int x = (i * 37) % 700 - 30, y = (i * 53) % 540 - 30;   // some overhang the screen's edges
        Rect source{(i % 8) * 32, (i / 8 % 8) * 32, (i % 8) * 32 + side, (i / 8 % 8) * 32 + side};
        ClipRectToScreen(&x, &y, &source);
        BltFastToBackBuffer(x, y, sheet.get(), &source, kBltFastKeyedWait);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * int64_t(side) * side * 2);
}
BENCHMARK(BM_KeyedSprite)->Arg(16)->Arg(32);

// A frame of a crowded screen: 500 keyed 32 x 32 sprites.
void BM_KeyedSpriteFrame(benchmark::State& state) {
    Device d;
    auto sheet = Sheet();
    for (auto _ : state) {
        for (int i = 0; i < 500; ++i) {
            int x = (i * 37) % 640 - 16, y = (i * 53) % 480 - 16;
            Rect source{(i % 8) * 32, (i / 8 % 8) * 32, (i % 8) * 32 + 32, (i / 8 % 8) * 32 + 32};
            ClipRectToScreen(&x, &y, &source);
            BltFastToBackBuffer(x, y, sheet.get(), &source, kBltFastKeyedWait);
        }
    }
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_KeyedSpriteFrame);

void BM_OpaqueFullScreen(benchmark::State& state) {
    Device d;
    auto background = CreateOffscreenSurface(640, 480, 0);
    Rect all{0, 0, 640, 480};
    for (auto _ : state) BltFastToBackBuffer(0, 0, background.get(), &all, kBltFastOpaqueWait);
    state.SetBytesProcessed(state.iterations() * 640 * 480 * 2);
}
BENCHMARK(BM_OpaqueFullScreen);

void BM_Present(benchmark::State& state) {
    Device d;
    for (auto _ : state) PresentBackBuffer();
}
BENCHMARK(BM_Present);

}  // namespace
