/*
 * Hangs shell meshes on a body's channels and draws them with the current animation frame of the
 * chosen school. Load prepares the frames and empty part entries; AttachParts fills those from the
 * body and DetachParts clears them again. SetBlendState(true) and SetBlendState(false) are meant
 * to bracket the drawing.
 */
#include "effects/CHSBanEffect.h"

#include "data/CResourceCache.h"
#include "effects/KeptStates.h"
#include "gfx/CGraphicsDevice.h"
#include "gfx/CNxdMesh.h"
#include "platform/raster/Raster.h"

namespace {
// One object serves every instance, so the on and off calls of two effects must not interleave.
KeptStates BlendKept;   // what SetBlendState (on) found, until (off)
}

CHSBanEffect::~CHSBanEffect() {
    for (auto& a : animations) a.ReleaseAll();
}

bool CHSBanEffect::Load() {
    partCount = kParts;
    parts.assign(partCount, nullptr);
    stance_planes::LoadSchoolFrames(animations, kPattern, kFrames);
    return true;
}

void CHSBanEffect::AttachParts(CNxdMesh& body) {
    parts.assign(kParts, nullptr);
    for (int p = 0; p < kParts; ++p) {
        CNxdMesh* shell = ResourceCache.GetEffectMesh(kFirstEffectMesh + p);
        if (shell) body.AttachPart(shell, kChannels[size_t(p)]);
    }
    // Reads back what each channel really holds, which can be null where no shell was found.
    for (int p = 0; p < kParts; ++p) parts[size_t(p)] = body.Channel(kChannels[size_t(p)]).part;
}

void CHSBanEffect::DetachParts(CNxdMesh& body) {
    for (int channel : kChannels) body.DetachPart(channel);
    // Clearing the entries keeps Draw from using parts that the body no longer carries.
    parts.assign(kParts, nullptr);
}

void CHSBanEffect::Draw(int frame, uint8_t school) {
    Surface* texture = stance_planes::Frame(animations, school, frame);
    for (CNxdMesh* part : parts) stance_planes::DrawPart(part, texture);
}

void CHSBanEffect::SetBlendState(bool on) {
    if (!D3DDevice) return;
    Raster& d = *D3DDevice;
    if (on) {
        BlendKept.Forget();
        BlendKept.Set(d, platform::raster::kRsLighting, 0);
        BlendKept.Set(d, platform::raster::kRsAlphaBlendEnable, 1);
        BlendKept.Set(d, platform::raster::kRsSrcBlend, platform::raster::kBlendSrcAlpha);
        BlendKept.Set(d, platform::raster::kRsDestBlend, platform::raster::kBlendInvSrcAlpha);
        d.SetRenderState(platform::raster::kRsSrcBlend, platform::raster::kBlendSrcAlpha);
        d.SetRenderState(platform::raster::kRsDestBlend, platform::raster::kBlendInvSrcAlpha);
    } else {
        BlendKept.Restore(d);
    }
}
