// The ".ews" reader: any bytes either load into a script whose elements, keys and resources can be
// evaluated, drawn into a batch and saved again, and whose "Scene1" plays as an instance into a
// 1 x 1 target, or are refused leaving the pool as it was. One pool serves every input (its batch's
// arrays are large to make), put back each time as a new one is.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "effects/CHSEffectInstance.h"
#include "effects/ews/CEwsChunk.h"
#include "effects/ews/CEwsEffect.h"
#include "effects/ews/CEwsElement.h"
#include "effects/ews/CEwsKeyClipboard.h"
#include "effects/ews/CEwsModelRes.h"
#include "effects/ews/CEwsMotionRes.h"
#include "effects/ews/CEwsResourcePool.h"
#include "effects/ews/CEwsScript.h"
#include "effects/ews/CEwsTextureRes.h"
#include "effects/fx/CFxCamera.h"
#include "effects/fx/CMemFile.h"
#include "gfx/CGraphicsDevice.h"
#include "gfx/CMatrix4.h"
#include "platform/System.h"
#include "platform/raster/Raster.h"

namespace {

// A 1 x 1 target with a depth buffer; textures are made in its device's formats.
struct Target {
    Target()
        : colour(Surface::Create(1, 1, PixelFormat::RGB565)), depth(Surface::Create(1, 1, PixelFormat::Z16)),
          device(std::make_unique<Raster>(colour.get(), depth.get())) {
        D3DDevice = device.get();
        device->SetRenderState(platform::raster::kRsLighting, 0);
        platform::sys::SetTickCountHook([this] { return tick; });
    }
    std::unique_ptr<Surface> colour, depth;
    std::unique_ptr<Raster> device;
    uint32_t tick = 0;
};

// A few frames of the script's instance, from its start and around its last key frame.
void PlayInstance(Target& target, CEwsScript& script, CEwsResourcePool& pool) {
    CHSEffectInstance inst(0, 1, 2, 2);
    inst.InitFromTemplate(&script, 0);
    inst.SetTarget(3, 5);
    for (int f = 0; f < 10 && !inst.IsFinished(); ++f) {
        if (f == 6) inst.SetFrame(inst.lastFrame);
        target.tick += 50;
        target.device->BeginScene();
        inst.Update(&pool.Batch(), 0, &kIdentityMatrix);
        for (const auto& e : inst.Elements()) e->Evaluate(&pool.Batch(), 0, &kIdentityMatrix);
        target.device->EndScene();
        inst.NextFrame();
    }
}

// The pool as made: no resource, no device, no script, the first options and camera, an empty batch.
CEwsResourcePool& FreshPool() {
    static CEwsResourcePool pool;
    static const std::vector<uint8_t> options(pool.Options(), pool.Options() + CEwsResourcePool::kOptionCount);
    pool.ClearResources();
    pool.SetDevice(nullptr);
    pool.SetCurrentScript(nullptr);
    pool.SetOptions(options.data());
    *pool.GetCamera() = CFxCamera();
    pool.Batch().Begin(0, 0, nullptr, 0, 0);
    return pool;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet =
        (platform::sys::SetMessageBoxHook([](WindowHandle, const std::string&, const std::string&) {}), true);
    (void)quiet;
    static Target target;
    target.tick = 0;
    CEwsResourcePool& pool = FreshPool();
    CEwsScript script;
    CMemFile image;
    if (!image.LoadFromMemory("fuzz.ews", std::vector<uint8_t>(data, data + size))) return 0;
    if (!script.LoadImage(image, pool)) {
        if (!script.Effects().empty() || !pool.Textures().empty() || !pool.Models().empty()) __builtin_trap();
        return 0;
    }
    for (auto& t : pool.Textures()) {
        t->ResolveFrames(pool);
        t->Update(nullptr);
        t->GetTexture(0);
    }
    for (auto& m : pool.Models()) m->Draw(&pool.Batch());
    for (auto& m : pool.Motions())
        for (const auto& j : m->joints) m->TrackVector(j->rotationTrack, 1000);
    CEwsKeyClipboard clip;
    for (auto& effect : script.Effects()) {
        for (auto& e : effect->Elements()) {
            for (uint16_t frame : {0, 1, 7, 300, 65535}) e->Evaluate(nullptr, frame, &kIdentityMatrix);
            clip.Copy(e.get(), 0, 3);
            clip.Paste(e.get(), 2);
        }
        ByteWriter out;
        CEwsChunk chunk(out, CEwsScript::kEffectChunk);
        effect->Save(chunk, pool);
        chunk.Close();
    }
    pool.SetDevice(target.device.get());
    PlayInstance(target, script, pool);
    return 0;
}
