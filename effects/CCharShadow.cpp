/*
 * Draws a textured ground quad under an actor, blended over the scene, in one of two sizes. Load
 * must have run for the quad to have its image; it reports a failed load by returning false.
 */
#include "effects/CCharShadow.h"

#include <bit>

#include "effects/KeptStates.h"
#include "gfx/CGraphicsDevice.h"
#include "platform/raster/Raster.h"

bool CCharShadow::Load() {
    texture = LoadTargaTexture(kImage);
    return texture != nullptr;
}

void CCharShadow::Draw(uint8_t small) {
    if (!D3DDevice) return;
    Raster& d = *D3DDevice;
    // This is a copy, so moving its corners leaves the stored quad centred for the next actor.
    // Height is not shifted, only x and z.
    Quad quad = small == 1 ? smallQuad : largeQuad;
    for (QuadVertex& v : quad) {
        v.x += position.x;
        v.z += position.z;
    }
    KeptStates kept;
    kept.Set(d, platform::raster::kRsLighting, 0);
    kept.Set(d, platform::raster::kRsAlphaBlendEnable, 1);
    kept.Set(d, platform::raster::kRsSrcBlend, platform::raster::kBlendSrcAlpha);
    kept.Set(d, platform::raster::kRsDestBlend, platform::raster::kBlendInvSrcAlpha);
    d.SetRenderState(platform::raster::kRsZWriteEnable, 0);
    d.SetTexture(0, texture.get());
    d.SetTexture(1, nullptr);
    d.SetRenderState(platform::raster::kRsSrcBlend, platform::raster::kBlendSrcAlpha);
    d.SetRenderState(platform::raster::kRsDestBlend, platform::raster::kBlendInvSrcAlpha);
    d.SetTextureStageState(0, platform::raster::kTssMipMapLodBias, std::bit_cast<uint32_t>(0.01f));
    d.SetTextureStageState(0, platform::raster::kTssAddressU, platform::raster::kAddressMirror);
    d.SetTextureStageState(0, platform::raster::kTssAddressV, platform::raster::kAddressMirror);
    d.DrawPrimitive(platform::raster::kTriangleStrip, platform::raster::kFvfXyzTex1, quad.data(), 4, 0);
    // Z writing was set outside the kept states, so the next line switches it back on by hand.
    kept.Restore(d);
    d.SetRenderState(platform::raster::kRsZWriteEnable, 1);
}
