// The select scene's 3D stage: the carousel of three pedestals with the previews and the turning,
// animated ring under the selected one, or the one pedestal of the creation screen. Both draw into
// the right-hand part of the screen and leave the viewport at the whole screen for the 2D pass.
#include <algorithm>
#include <cmath>

#include "data/CTableMgr.h"
#include "gfx/CGraphicsDevice.h"
#include "gfx/MatrixUtil.h"
#include "gfx/ModelMath.h"
#include "platform/raster/Raster.h"
#include "scenes/CSelectScene.h"

int RingAngle = 0;
int RingFrame = 0;

namespace {

constexpr float kStageFov = 0.8726646f, kStageNear = 100, kStageFar = 100000;
constexpr float kSelectAspect = 1.0666667f, kCreateAspect = 1.3714286f;
constexpr float kSlotDegrees[3] = {270, 150, 30};
constexpr float kDimEmissive = 0.4f;
constexpr int kMaxRingFrames = 9;   // the record holds nine texture bytes

void SetStageView(uint32_t x, uint32_t width, float aspect) {
    D3DDevice->SetViewport(platform::raster::Viewport{x, 0, width, 480, 0, 1});
    CMatrix4 projection;
    BuildProjectionMatrix(&projection, kStageFov, aspect, kStageNear, kStageFar);
    D3DDevice->SetTransform(platform::raster::kTransformProjection, ToDeviceMatrix(projection));
    D3DDevice->Clear(0, nullptr, platform::raster::kClearZBuffer, 0, 1.0f);
}

void EndStage() {
    D3DDevice->EndScene();
    D3DDevice->SetViewport(platform::raster::Viewport{0, 0, 640, 480, 0, 1});
}

void SetEmissive(float level) {
    platform::raster::Material m = D3DDevice->GetMaterial();
    m.emissive = platform::raster::ColorValue{level, level, level, 0};
    D3DDevice->SetMaterial(m);
}

void SetWorld(const CMatrix4& world) { D3DDevice->SetTransform(platform::raster::kTransformWorld, ToDeviceMatrix(world)); }

// Turned about its own vertical axis, then moved to the carousel place of slot s.
CMatrix4 SlotWorld(int s, float turn) {
    const float a = kSlotDegrees[s] * CSelectScene::kDegreesToRadians;
    CMatrix4 m = RotationMatrix(1, turn);
    SetTranslation(m, CSelectScene::kCarouselRadius * std::cos(a), 0, CSelectScene::kCarouselRadius * std::sin(a));
    return m;
}

}  // namespace

// Group and texture numbers are 1-based; 0 or one past the archive draws nothing.
void CSelectScene::DrawStageGroup(int group, int texture) {
    if (group < 1 || size_t(group) > stageMeshes.GroupCount() || texture < 1 || texture > stageTextures.Count()) return;
    Surface* surface = stageTextures.TextureAt(size_t(texture - 1));
    if (!surface) return;
    D3DDevice->SetTexture(0, surface);
    for (const ObjMesh& object : stageMeshes.Groups()[size_t(group - 1)].objects) {
        const uint32_t corners = uint32_t(object.vertices.size() / 3 * 3);
        if (corners)
            D3DDevice->DrawPrimitive(platform::raster::kTriangleList, platform::raster::kFvfVertex, object.vertices.data(),
                                     corners, 0);
    }
}

void CSelectScene::DrawSelectStage(uint8_t turning) {
    if (!D3DDevice) return;
    SetStageView(190, 450, kSelectAspect);
    D3DDevice->BeginScene();
    D3DDevice->LightEnable(0, false);
    const ExternMenuRecord* pedestal = TableMgr.GetExternMenu(0);
    const ExternMenuRecord* ring = TableMgr.GetExternMenu(1);

    bool ringMarked = false;
    for (int pass = 0; pass < 2; ++pass) {   // the pedestals, then the characters on them
        for (int s = 0; s < 3; ++s) {
            const bool bright = turning == 0 && s == SelectedSlot;
            int texture = pedestal ? pedestal->textures[0] : 0;
            if (bright && slots[s].slotNumber > 0) {
                texture = pedestal ? pedestal->textures[1] : 0;
                ringMarked = true;
            }
            SetEmissive(bright ? 1.0f : kDimEmissive);
            if (pass == 0) {
                SetWorld(SlotWorld(s, -stageAngle));
                if (pedestal) DrawStageGroup(pedestal->groupNumber, texture);
            } else if (previews[s] && slots[s].slotNumber > 0) {
                // The characters turn the other way, so they keep facing the orbiting camera.
                previews[s]->orientation = QuaternionRotationY(stageAngle);
                previews[s]->UpdateWorldMatrix();
                previews[s]->Draw();
            }
        }
    }

    const CCharPreview* selected = SelectedSlot >= 0 && SelectedSlot <= 2 ? previews[SelectedSlot].get() : nullptr;
    if (ringMarked && selected && ring) {
        // By drawn frame, not by time: 6 degrees and half a frame each.
        const int n = std::clamp<int>(ring->frameCount, 1, kMaxRingFrames);
        RingAngle += 6;
        if (RingAngle >= 360) RingAngle -= 360;
        RingFrame += 1;
        if (RingFrame >= 2 * n) RingFrame = 1;
        const int f = RingFrame / 2 + 1;
        CMatrix4 world = RotationMatrix(1, float(RingAngle) * CSelectScene::kDegreesToRadians);
        SetTranslation(world, selected->position[0], selected->position[1], selected->position[2]);
        SetWorld(world);
        D3DDevice->SetRenderState(platform::raster::kRsAlphaTestEnable, 1);
        D3DDevice->SetRenderState(platform::raster::kRsAlphaFunc, platform::raster::kCmpNotEqual);
        D3DDevice->SetRenderState(platform::raster::kRsAlphaBlendEnable, 1);
        D3DDevice->SetRenderState(platform::raster::kRsSrcBlend, platform::raster::kBlendSrcAlpha);
        D3DDevice->SetRenderState(platform::raster::kRsDestBlend, platform::raster::kBlendInvSrcAlpha);
        SetEmissive(1.0f);
        DrawStageGroup(ring->groupNumber, ring->textures[size_t(f - 1)]);
        D3DDevice->SetRenderState(platform::raster::kRsAlphaTestEnable, 0);
        D3DDevice->SetRenderState(platform::raster::kRsAlphaFunc, platform::raster::kCmpAlways);
        D3DDevice->SetRenderState(platform::raster::kRsAlphaBlendEnable, 0);
        D3DDevice->SetRenderState(platform::raster::kRsSrcBlend, platform::raster::kBlendOne);
        D3DDevice->SetRenderState(platform::raster::kRsDestBlend, platform::raster::kBlendZero);
    }
    EndStage();
}

void CSelectScene::DrawCreateStage() {
    if (!D3DDevice) return;
    SetStageView(290, 350, kCreateAspect);
    D3DDevice->BeginScene();
    CMatrix4 world = kIdentityMatrix;
    SetTranslation(world, -0.5f, 0, 0);
    SetWorld(world);
    if (const ExternMenuRecord* pedestal = TableMgr.GetExternMenu(0))
        DrawStageGroup(pedestal->groupNumber, pedestal->textures[0]);
    SetEmissive(1.0f);
    SetWorld(world);
    if (SelectedSlot >= 0 && SelectedSlot <= 2 && previews[SelectedSlot]) previews[SelectedSlot]->Draw();
    EndStage();
}
