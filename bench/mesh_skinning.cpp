// A character of realistic size (20 bones, 2160 corners, one 64 x 64 texture): posing one frame,
// skinning it on the processor, and drawing it into a 640 x 480 target, per character.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "gfx/CNxaAnim.h"
#include "gfx/CNxdMesh.h"
#include "gfx/MatrixUtil.h"
#include "gfx/ModelMath.h"
#include "platform/raster/Raster.h"
#include "tools/sampledata/SampleModels.h"

namespace {

constexpr int kBones = 20, kBoxesPerBone = 3, kFrames = 40;

struct Character {
    CNxdMesh mesh;
    CNxaAnim anim;
    Character() {
        mesh.Parse(WriteNxd(MakeFigureNxd(kBones, kBoxesPerBone, 10.0f, 20.0f)));
        mesh.BuildDrawBuffers();
        anim.Parse(WriteNxa(MakeSwingNxa(FigureBoneNames(kBones), kFrames, 0.4f, 20.0f)));
    }
};

// The game's camera and projection, the character standing about 2500 units away (some 150 pixels
// tall), and a z-buffer, as in the world.
struct Stage {
    std::unique_ptr<Surface> target = Surface::Create(640, 480, PixelFormat::RGB565);
    std::unique_ptr<Surface> zbuf = Surface::Create(640, 480, PixelFormat::Z16);
    std::unique_ptr<Surface> texture = Surface::Create(64, 64, PixelFormat::RGB565);
    Raster device{target.get(), zbuf.get()};
    Stage() {
        int pitch = 0;
        uint8_t* p = texture->Lock(&pitch);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const uint16_t v = uint16_t(((x ^ y) & 8) ? 0xFFE0 : 0x801F);
                std::memcpy(p + y * pitch + x * 2, &v, 2);
            }
        texture->Unlock();
        CMatrix4 view, projection;
        const Vector3 eye{0, 200, -2500}, at{0, 200, 0}, up{0, 1, 0};
        BuildViewMatrix(&view, &eye, &at, &up);
        BuildProjectionMatrix(&projection, 3.14159265f / 6, 0.75f, 100.0f, 200000.0f);
        device.SetTransform(platform::raster::kTransformView, ToDeviceMatrix(view));
        device.SetTransform(platform::raster::kTransformProjection, ToDeviceMatrix(projection));
    }
};

void BM_PoseAndSkin(benchmark::State& state) {
    Character c;
    int frame = 0;
    for (auto _ : state) {
        c.mesh.ApplyFrame(c.anim, frame);
        c.mesh.Skin();
        benchmark::DoNotOptimize(c.mesh.DrawVertices().data());
        frame = (frame + 1) % kFrames;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["corners"] = double(c.mesh.Corners().size());
}
BENCHMARK(BM_PoseAndSkin)->Unit(benchmark::kMicrosecond);

void BM_PoseSkinAndDraw(benchmark::State& state) {
    Character c;
    Stage s;
    c.mesh.Materials()[0].texture = s.texture.get();
    int frame = 0;
    // One z-buffer clear serves a whole frame of characters, so it stays out of the loop; LESSEQUAL
    // lets every pass over the same pose draw again.
    s.device.Clear(0, nullptr, platform::raster::kClearZBuffer, 0, 1.0f);
    for (auto _ : state) {
        s.device.BeginScene();
        c.mesh.ApplyFrame(c.anim, frame);
        c.mesh.Draw(&s.device);
        s.device.EndScene();
        frame = (frame + 1) % kFrames;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PoseSkinAndDraw)->Unit(benchmark::kMicrosecond);

}  // namespace
