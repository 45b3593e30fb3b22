// The mesh's evaluation: its model drawn in the keyed colour and alpha, depth writes off.
#include "effects/ews/CEwsMeshElement.h"
#include "effects/ews/CEwsModelRes.h"
#include "effects/fx/CFxBatch.h"
#include "platform/raster/Raster.h"

void CEwsMeshElement::Evaluate(CFxBatch* batch, uint16_t frame, const CMatrix4*) {
    FindKeys(frame);
    // Between two key frames only alpha and colour are blended; without usable keys both records
    // are null and m_current stays as it was.
    if (!TakeExactKey()) {
        const CEwsMeshKey* a = PreviousKeyRecord();
        const CEwsMeshKey* b = NextKeyRecord();
        if (a && b) {
            m_current.alpha = EwsLerp(a->alpha, b->alpha, T());
            for (int i = 0; i < 3; ++i) m_current.colour[i] = EwsLerp(a->colour[i], b->colour[i], T());
        }
    }
    if (!m_current.visible || !model) return;
    // The model belongs to the pool, not to this element, so its tint is set again before each
    // Draw.
    model->alpha = m_current.alpha;
    for (int i = 0; i < 3; ++i) model->colour[i] = m_current.colour[i];
    Raster* device = batch ? batch->Device() : nullptr;
    // Draw flushes every sub-mesh before it returns, so this state covers the mesh's triangles.
    // Afterwards depth writes are switched on, whatever they were before.
    if (device) device->SetRenderState(platform::raster::kRsZWriteEnable, 0);
    model->Draw(batch);
    if (device) device->SetRenderState(platform::raster::kRsZWriteEnable, 1);
}
