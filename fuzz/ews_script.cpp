// The ".ews" reader: any bytes either load into a script whose elements, keys and resources can be
// evaluated, drawn into a batch and saved again, or are refused leaving the pool as it was.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "effects/CEwsChunk.h"
#include "effects/CEwsEffect.h"
#include "effects/CEwsElement.h"
#include "effects/CEwsKeyClipboard.h"
#include "effects/CEwsModelRes.h"
#include "effects/CEwsMotionRes.h"
#include "effects/CEwsResourcePool.h"
#include "effects/CEwsScript.h"
#include "effects/CEwsTextureRes.h"
#include "effects/CMemFile.h"
#include "gfx/CMatrix4.h"
#include "platform/System.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (sys::SetMessageBoxHook([](WindowHandle, const std::string&, const std::string&) {}), true);
    (void)quiet;
    CEwsResourcePool pool;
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
    return 0;
}
