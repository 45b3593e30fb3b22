// The billboard's evaluation: the quad of its frame, drawn at once through the batch.
#include "effects/ews/CEwsBillboardElement.h"
#include "effects/ews/CEwsTextureRes.h"
#include "effects/fx/CFxBatch.h"
#include "gfx/ModelMath.h"
#include "platform/raster/Raster.h"

namespace {

struct Corner {
    float u, r;   // multiples of the up and right half extents
};
// Vertices 0..3 of each anchor mode, as multiples of U and R from the position.
constexpr Corner kAnchors[5][4] = {
    {{1, -1}, {-1, -1}, {1, 1}, {-1, 1}},   // centre
    {{1, 0}, {-1, 0}, {1, 2}, {-1, 2}},     // left edge
    {{0, -1}, {-2, -1}, {0, 1}, {-2, 1}},   // top edge
    {{1, -2}, {-1, -2}, {1, 0}, {-1, 0}},   // right edge
    {{2, -1}, {0, -1}, {2, 1}, {0, 1}},     // bottom edge
};
constexpr float kTexCoords[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};

}  // namespace

void CEwsBillboardElement::Evaluate(CFxBatch* batch, uint16_t frame, const CMatrix4* parent) {
    FindKeys(frame);
    if (!TakeExactKey()) {
        const CEwsBillboardKey* a = PreviousKeyRecord();
        const CEwsBillboardKey* b = NextKeyRecord();
        if (a && b) {
            m_current.texture = a->texture;
            for (int i = 0; i < 3; ++i) m_current.offset[i] = a->offset[i];
            m_current.spare1 = 0;
            m_current.halfHeight = int32_t(EwsLerpInt(a->halfHeight, b->halfHeight, T()));
            m_current.halfWidth = int32_t(EwsLerpInt(a->halfWidth, b->halfWidth, T()));
        }
    }
    if (!m_current.visible) return;

    localMatrix = kIdentityMatrix;
    SetTranslation(localMatrix, m_current.offset[0], m_current.offset[1], m_current.offset[2]);
    const CMatrix4& p = parent ? *parent : kIdentityMatrix;
    const Vector3 at = AffinePoint(p, {m_current.offset[0], m_current.offset[1], m_current.offset[2]});
    if (!batch) return;

    Raster* device = batch->Device();
    CMatrix4 view = kIdentityMatrix;
    if (device) {
        device->SetRenderState(platform::raster::kRsAlphaBlendEnable, 1);
        if (m_current.blendMode == 0) {
            device->SetRenderState(platform::raster::kRsSrcBlend, platform::raster::kBlendSrcColor);
            device->SetRenderState(platform::raster::kRsDestBlend, platform::raster::kBlendOne);
        } else {
            device->SetRenderState(platform::raster::kRsSrcBlend, platform::raster::kBlendSrcAlpha);
            device->SetRenderState(platform::raster::kRsDestBlend, platform::raster::kBlendInvSrcAlpha);
        }
        platform::raster::Matrix m;
        if (device->GetTransform(platform::raster::kTransformView, &m)) view = FromRasterMatrix(m);
    }
    batch->Begin(4, 4, m_current.texture, platform::raster::kTriangleStrip, 0);

    // The camera's up and right in the world are the view's first two columns; x is negated for the
    // mirrored effect space.
    const float hh = float(m_current.halfHeight), hw = float(m_current.halfWidth);
    const float up[3] = {-view._12 * hh, view._22 * hh, view._32 * hh};
    const float right[3] = {-view._11 * hw, view._21 * hw, view._31 * hw};
    const bool known = anchorMode < 5;
    if (known) {
        for (int c = 0; c < 4; ++c) {
            const Corner k = kAnchors[anchorMode][c];
            const float v[3] = {at.x + k.u * up[0] + k.r * right[0], at.y + k.u * up[1] + k.r * right[1],
                                at.z + k.u * up[2] + k.r * right[2]};
            batch->AddVertexV(v, 0xFFFFFFFF, kTexCoords[c][0], kTexCoords[c][1]);
        }
        batch->AddIndex2(1, 0);
        batch->AddIndex2(3, 2);
    }

    if (device) device->SetRenderState(platform::raster::kRsZWriteEnable, 0);
    // A mode outside the table has no quad: no draw call is issued for it.
    if (known) batch->Flush();
    if (device) {
        device->SetRenderState(platform::raster::kRsZWriteEnable, 1);
        device->SetRenderState(platform::raster::kRsSrcBlend, platform::raster::kBlendSrcAlpha);
        device->SetRenderState(platform::raster::kRsDestBlend, platform::raster::kBlendInvSrcAlpha);
    }
}
