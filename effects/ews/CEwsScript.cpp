/*
 * Turns a script image into effects held here and resources held by the shared pool. LoadImage
 * wraps the work: it notes the pool's state, lets ReadChunks check the header and walk the chunks,
 * and undoes both sides when that fails. Effects look up their resources by name while they load,
 * so the chunk order in the file matters: a resource has to come before what uses it, unless an
 * earlier script already brought it.
 */
#include "effects/ews/CEwsScript.h"

#include <utility>

#include "effects/ews/CEwsChunk.h"
#include "effects/ews/CEwsEffect.h"
#include "effects/ews/CEwsModelRes.h"
#include "effects/ews/CEwsMotionRes.h"
#include "effects/ews/CEwsResourcePool.h"
#include "effects/ews/CEwsScene.h"
#include "effects/ews/CEwsSubMesh.h"
#include "effects/ews/CEwsTextureRes.h"
#include "effects/fx/CMemFile.h"
#include "platform/System.h"

CEwsScript::CEwsScript() = default;
CEwsScript::~CEwsScript() { Clear(); }

CEwsEffect* CEwsScript::AddEffect(const std::string& name) {
    m_effects.push_back(std::make_unique<CEwsEffect>(name, kEwsEffectKind));
    return m_effects.back().get();
}

CEwsScene* CEwsScript::AddScene(const std::string& name) {
    auto scene = std::make_unique<CEwsScene>(name);
    // The plain pointer is taken before the move, because the list keeps the scene as a CEwsEffect
    // and the caller needs the derived type.
    CEwsScene* raw = scene.get();
    m_effects.push_back(std::move(scene));
    return raw;
}

CEwsEffect* CEwsScript::FindEffect(const std::string& name) const {
    for (const auto& e : m_effects)
        if (e->Name() == name) return e.get();
    return nullptr;
}

void CEwsScript::Clear() { m_effects.clear(); }

void CEwsScript::Load(const std::string& path, CEwsResourcePool& pool) {
    // The old effects go before the file is opened, so a file that cannot be read also leaves the
    // script empty.
    Clear();
    CMemFile image;
    if (!image.LoadFromFile(path)) {
        platform::sys::MessageBox(nullptr, "", "EffectFile Load Error");
        return;
    }
    LoadImage(image, pool);
}

bool CEwsScript::LoadImage(CMemFile& image, CEwsResourcePool& pool) {
    Clear();
    // The former script is put back on success and on failure, so the pool points at this one only
    // while its chunks are read.
    CEwsScript* previous = pool.GetCurrentScript();
    pool.SetCurrentScript(this);
    const CEwsResourcePool::Mark mark = pool.GetMark();
    const bool ok = ReadChunks(image, pool);
    pool.SetCurrentScript(previous);
    if (!ok) {
        // Nothing of a refused file stays: its effects may point at the resources it brought.
        Clear();
        pool.RollBack(mark);
        platform::sys::MessageBox(nullptr, "Invalid File Version.", "EWS Load Error!!!");
    }
    // This runs on both outcomes, so a caller should not count on the image's content afterwards.
    image.Reset();
    return ok;
}

// ---------------------------------------------------------------------------------------------
// The header and the top-level chunks. The option flags are taken only with a file that is taken.
bool CEwsScript::ReadChunks(CMemFile& image, CEwsResourcePool& pool) {
    // Both the option bytes at 28 to 33 and the first chunk at 50 lie behind this check.
    if (image.Size() < kHeaderSize) return false;
    ByteReader& in = image.Reader();
    in.Seek(0);
    const uint16_t format = in.U16();
    const uint8_t b2 = in.U8(), b3 = in.U8();
    if (format != kFormat || b2 != 9 || b3 != 1) return false;
    uint8_t options[CEwsResourcePool::kOptionCount];
    in.Seek(kOptionsOffset);
    in.Bytes(options, sizeof options);
    in.Seek(kHeaderSize);
    while (in.Ok() && in.Position() < image.Size()) {
        CEwsChunk chunk(image);
        if (!in.Ok()) return false;
        switch (chunk.Id()) {
        case kTextureChunk: {
            auto texture = std::make_unique<CEwsTextureRes>();
            if (!texture->Read(chunk)) return false;
            // A name already in the pool keeps its first resource. The new one is destroyed at the
            // end of the case, and the file is still accepted.
            if (pool.FindTexture(texture->name.c_str()) < 0) pool.AddTexture(std::move(texture));
            break;
        }
        case kModelChunk: {
            auto model = std::make_unique<CEwsModelRes>();
            if (!model->Read(chunk)) return false;
            if (pool.FindModel(model->name.c_str()) >= 0) break;
            // Textures are bound once, here. A name that is not in the pool yet leaves the
            // sub-mesh with a null texture, and this loop does not return to it when the texture
            // arrives in a later chunk.
            for (auto& sub : model->subMeshes) sub->texture = pool.TextureByName(sub->textureName);
            pool.AddModel(std::move(model));
            break;
        }
        case kMotionChunk: {
            auto motion = std::make_unique<CEwsMotionRes>();
            if (!motion->Read(chunk)) return false;
            if (pool.FindMotion(motion->name.c_str()) < 0) pool.AddMotion(std::move(motion));
            break;
        }
        case kEffectChunk:
            // The effect joins the list before it is loaded, so a failed load leaves a half-read
            // one behind for LoadImage to clear.
            if (!AddEffect("new")->Load(chunk, pool)) return false;
            break;
        case kSceneChunk:
            if (!AddScene("new")->Load(chunk, pool)) return false;
            break;
        default:
            // An unknown id is stepped over by its stated size and does not refuse the file; a
            // size that cannot be skipped does.
            if (!in.Skip(chunk.Size())) return false;
            break;
        }
        if (!in.Ok()) return false;
    }
    if (!in.Ok()) return false;
    pool.SetOptions(options);
    return true;
}
