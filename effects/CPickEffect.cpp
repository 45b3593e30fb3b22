/*
 * Shows a flat, glowing, animated marker on the ground. Load builds the quad and a texture for
 * each style and frame; ShowForSchool picks the style, Animate moves the frame on by elapsed time,
 * and Draw renders the pair at position, relative to the map's origin.
 */
#include "effects/CPickEffect.h"

#include <cstdio>

#include "gfx/CGraphicsDevice.h"
#include "platform/FrameTime.h"
#include "platform/raster/Raster.h"
#include "world/CSceneLink.h"
#include "world/CWorldMap.h"

void CPickEffect::Load(int width, int height) {
    const float hw = float(width / 2), hh = float(height / 2);
    const float corners[4][4] = {{-hw, -hh, 0, 1}, {-hw, hh, 0, 0}, {hw, -hh, 1, 1}, {hw, hh, 1, 0}};
    // The quad lies flat at height 30, its corners in triangle strip order; a size of 600 by 600
    // reaches 300 to each side.
    for (size_t i = 0; i < quad.size(); ++i)
        quad[i] = LitVertex{corners[i][0], 30, corners[i][1], 0, 0xFFFFFFFF, 0, corners[i][2], corners[i][3]};
    for (int s = 0; s < kStyles; ++s)
        for (int f = 0; f < kFrames; ++f) {
            char path[96];
            std::snprintf(path, sizeof path, "save3\\SEffect\\PickEffect\\bmp\\ef04_sl%02d_%02d.bmp", s + 1, f + 1);
            textures[size_t(s * kFrames + f)] = LoadBitmapTexture(path);
        }
}

void CPickEffect::Animate() {
    if (style == kHidden) return;
    frame += FrameSeconds * kFramesPerSecond;
    // The last frame gets its full time before the loop restarts at 0; any fraction beyond it is
    // dropped.
    if (int(frame) > kFrames - 1) frame = 0;
}

void CPickEffect::ShowForSchool(int school) { style = school >= 1 && school <= 3 ? school - 1 : kHidden; }

void CPickEffect::Draw() {
    if (style < 0 || style >= kStyles || !D3DDevice) return;
    Raster& d = *D3DDevice;
    const CWorldMap* map = SceneLink().Map();
    const float ox = map ? float(map->OriginX()) : 0.0f, oz = map ? float(map->OriginZ()) : 0.0f;
    worldMatrix._41 = position.x - ox;
    worldMatrix._42 = position.y;
    // Z is mirrored for the renderer: position 5000 with origin 2000 gives -3000.
    worldMatrix._43 = -(position.z - oz);
    d.SetTransform(platform::raster::kTransformWorld, ToRasterMatrix(worldMatrix));
    const platform::raster::Material saved = d.GetMaterial();
    platform::raster::Material glow;
    glow.emissive = {1, 1, 1, 0};
    d.SetMaterial(glow);
    // Adds the texture to what is already on screen, so its black parts leave no trace.
    d.SetRenderState(platform::raster::kRsDestBlend, platform::raster::kBlendOne);
    d.SetRenderState(platform::raster::kRsAlphaBlendEnable, 1);
    uint32_t zwrite = 0;
    d.GetRenderState(platform::raster::kRsZWriteEnable, &zwrite);
    // Without this the whole quad, black parts included, would enter the depth buffer and could
    // hide things drawn later behind it.
    if (zwrite) d.SetRenderState(platform::raster::kRsZWriteEnable, 0);
    const int f = int(frame);
    d.SetTexture(0, f >= 0 && f < kFrames ? textures[size_t(style * kFrames + f)].get() : nullptr);
    d.DrawPrimitive(platform::raster::kTriangleStrip, platform::raster::kFvfLVertex, quad.data(), 4, 0);
    // Blending goes back to fixed values, not to those found on entry; only the material and depth
    // writing are restored from saved state.
    d.SetRenderState(platform::raster::kRsDestBlend, platform::raster::kBlendZero);
    d.SetRenderState(platform::raster::kRsAlphaBlendEnable, 0);
    if (zwrite) d.SetRenderState(platform::raster::kRsZWriteEnable, zwrite);
    d.SetMaterial(saved);
}

void CPickEffect::ReleaseTextures() {
    for (Texture& t : textures) t.reset();
}
