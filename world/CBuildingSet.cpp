/*
 * Loads the building meshes and textures, holds the current region's placements and draws one
 * placement per call. DrawPlacement goes from the placement's kind to a building record, and from
 * there to a mesh group and a texture for each object. It then draws the object as it is, or moves
 * its fade one step and draws it blended. The fade's phase lives in the placement, but its
 * progress lives in the corner colours of the meshes, so each draw of a fading placement moves the
 * fade that other placements of the same building see.
 */
#include "world/CBuildingSet.h"

#include <algorithm>

#include "data/CTableMgr.h"
#include "gfx/CGraphicsDevice.h"
#include "world/SceneryDraw.h"

namespace {

constexpr uint8_t kTextureFormat = 1;   // every texture archive is decoded for the texture format
// The step is taken per draw, not per unit of time: going from alpha 0 to 255 takes 51 steps.
constexpr uint32_t kFadeStep = 0x05000000;   // alpha 5 in an ARGB colour
constexpr uint32_t kAlphaMask = 0xFF000000;

// A fading object is drawn from its coloured corners, blended by their alpha.
void DrawFading(Raster& device, const ObjMesh& object) {
    device.SetRenderState(platform::raster::kRsAlphaBlendEnable, 1);
    device.SetRenderState(platform::raster::kRsSrcBlend, platform::raster::kBlendSrcAlpha);
    device.SetRenderState(platform::raster::kRsDestBlend, platform::raster::kBlendInvSrcAlpha);
    device.SetRenderState(platform::raster::kRsAmbientMaterialSource, platform::raster::kMcsColor1);
    device.SetRenderState(platform::raster::kRsSpecularMaterialSource, platform::raster::kMcsColor1);
    device.SetRenderState(platform::raster::kRsEmissiveMaterialSource, platform::raster::kMcsColor1);
    device.SetRenderState(platform::raster::kRsAlphaTestEnable, 1);
    device.SetRenderState(platform::raster::kRsAlphaFunc, platform::raster::kCmpNotEqual);
    device.SetTextureStageState(0, platform::raster::kTssAlphaOp, platform::raster::kTopSelectArg2);
    // The corners form a plain list, three to a triangle; a count larger than the array would read
    // past its end, so nothing is drawn then.
    const uint32_t corners = 3 * object.triangleCount;
    if (corners != 0 && corners <= object.litVertices.size())
        device.DrawPrimitive(platform::raster::kTriangleList, platform::raster::kFvfLVertex, object.litVertices.data(),
                             corners, 0);
    // Render states stay on the device after a draw, so each one set above is put back. The values
    // are fixed, not those found on entry; a state added above needs its counterpart here.
    device.SetRenderState(platform::raster::kRsAlphaBlendEnable, 0);
    device.SetRenderState(platform::raster::kRsSrcBlend, platform::raster::kBlendOne);
    device.SetRenderState(platform::raster::kRsDestBlend, platform::raster::kBlendZero);
    device.SetRenderState(platform::raster::kRsAmbientMaterialSource, platform::raster::kMcsColor2);
    device.SetRenderState(platform::raster::kRsSpecularMaterialSource, platform::raster::kMcsColor2);
    device.SetRenderState(platform::raster::kRsEmissiveMaterialSource, platform::raster::kMcsMaterial);
    device.SetRenderState(platform::raster::kRsAlphaTestEnable, 0);
    device.SetRenderState(platform::raster::kRsAlphaFunc, platform::raster::kCmpAlways);
    device.SetTextureStageState(0, platform::raster::kTssAlphaOp, platform::raster::kTopSelectArg1);
}

}  // namespace

CBuildingSet::~CBuildingSet() = default;

bool CBuildingSet::Load() {
    if (!m_archive.Load("save\\building\\building.obj")) return false;
    if (!m_textures.LoadMipmapped("save\\building\\building.tex", kTextureFormat)) return false;
    // The fade flags are shared by every placement of a building; none is fading before the first draw.
    for (ObjGroup& group : m_archive.Groups())
        for (ObjMesh& object : group.objects) object.fadingOut = object.fadingIn = false;
    return true;
}

void CBuildingSet::SetPlacements(std::vector<BuildingPlacement> placements, std::vector<uint16_t> values) {
    m_placements = std::move(placements);
    m_values = std::move(values);
}

void CBuildingSet::FreePlacements() {
    m_placements.clear();
    // clear alone keeps the capacity; this asks for the memory back as well.
    m_placements.shrink_to_fit();
    m_values.clear();
    m_values.shrink_to_fit();
}

void CBuildingSet::DrawPlacement(BuildingPlacement& placement, float x, float y, float z) {
    Raster* device = D3DDevice;
    const BuildingRecord* record = TableMgr.GetBuilding(int(placement.kind) - 1);
    if (!device || !record) return;
    ObjGroup* group = SceneryGroup(m_archive, record->groupNumber);
    if (!group) return;
    // The record names textures and fade flags for 16 objects; a larger group draws those.
    const int count = int(std::min(group->objects.size(), record->objectTextures.size()));
    // finished counts fading objects found back at full opacity, steady those that the record
    // keeps out of the fade.
    int finished = 0, steady = 0;
    for (int k = 0; k < count; ++k) {
        ObjMesh& object = group->objects[size_t(k)];
        // An object without its texture is not drawn; its fade goes on, so the building still settles.
        Surface* texture = SceneryTexture(m_textures, record->objectTextures[size_t(k)]);
        device->SetTexture(0, texture);
        SetSceneryTransform(*device, object, x, y, z);
        // Objects not flagged 1 in the record are drawn normally even while the rest of the
        // building fades.
        if (placement.fadeState == 0 || record->fadeFlags[size_t(k)] != 1) {
            if (placement.fadeState != 0) ++steady;
            if (texture) DrawSceneryObject(*device, object);
            continue;
        }
        if (placement.fadeState == 1) {
            // An object that has reached its corner colours is no longer stepped but is still
            // drawn blended. This method never leaves state 1 by itself.
            if (object.fadingOut) FadeOut(object);
        } else {
            // When FadeIn clears the flag in this draw, the object counts as finished only in the
            // next one.
            if (object.fadingIn) FadeIn(object);
            else ++finished;
            if (finished >= count - steady) placement.fadeState = 0;
        }
        if (texture) DrawFading(*device, object);
    }
}

void CBuildingSet::FadeOut(ObjMesh& object) {
    const size_t n = std::min(object.litVertices.size(), object.colors.size());
    size_t done = 0;
    for (size_t i = 0; i < n; ++i) {
        uint32_t& colour = object.litVertices[i].diffuse;
        const uint32_t target = object.colors[i];
        // The last step lands exactly on the target. With equal colour parts, alpha 255 and target
        // 128, 25 steps give 130; the difference of 2 is then below 5 and the colour becomes the
        // target. The subtraction is unsigned, so the colour must not start below the target.
        if (colour - target < kFadeStep) {
            colour = target;
            ++done;
        } else {
            colour -= kFadeStep;
        }
    }
    if (done == object.litVertices.size()) object.fadingOut = false;
}

void CBuildingSet::FadeIn(ObjMesh& object) {
    size_t done = 0;
    for (LitVertex& v : object.litVertices) {
        // Adding 5 to an alpha above 250 would overflow the top byte, so it is set to 255 instead.
        // Alpha 250 still takes a step to 255, and the call after that counts it as done.
        if ((v.diffuse >> 24) > 0xFA) {
            v.diffuse |= kAlphaMask;
            ++done;
        } else {
            v.diffuse += kFadeStep;
        }
    }
    // An object without corners finishes at once.
    if (done == object.litVertices.size()) object.fadingIn = false;
}
