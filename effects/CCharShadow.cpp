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
    Quad quad = small == 1 ? smallQuad : largeQuad;
    for (QuadVertex& v : quad) {
        v.x += position.x;
        v.z += position.z;
    }
    KeptStates kept;
    kept.Set(d, raster::kRsLighting, 0);
    kept.Set(d, raster::kRsAlphaBlendEnable, 1);
    kept.Set(d, raster::kRsSrcBlend, raster::kBlendSrcAlpha);
    kept.Set(d, raster::kRsDestBlend, raster::kBlendInvSrcAlpha);
    d.SetRenderState(raster::kRsZWriteEnable, 0);
    d.SetTexture(0, texture.get());
    d.SetTexture(1, nullptr);
    d.SetRenderState(raster::kRsSrcBlend, raster::kBlendSrcAlpha);
    d.SetRenderState(raster::kRsDestBlend, raster::kBlendInvSrcAlpha);
    d.SetTextureStageState(0, raster::kTssMipMapLodBias, std::bit_cast<uint32_t>(0.01f));
    d.SetTextureStageState(0, raster::kTssAddressU, raster::kAddressMirror);
    d.SetTextureStageState(0, raster::kTssAddressV, raster::kAddressMirror);
    d.DrawPrimitive(raster::kTriangleStrip, raster::kFvfXyzTex1, quad.data(), 4, 0);
    kept.Restore(d);
    d.SetRenderState(raster::kRsZWriteEnable, 1);
}
