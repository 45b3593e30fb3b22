// The trail's evaluation: the ribbon it was given, configured from the key, advanced once per new
// frame and drawn; and the matrix history nothing plays from.
#include "effects/ews/CEwsTextureRes.h"
#include "effects/ews/CEwsTrailElement.h"
#include "effects/fx/CFxBatch.h"
#include "effects/fx/CFxRibbon.h"
#include "gfx/ModelMath.h"

void CEwsTrailElement::Evaluate(CFxBatch* batch, uint16_t frame, const CMatrix4* parent) {
    FindKeys(frame);
    // Without an exact key, the values are blended from the keys on both sides; if either is
    // missing, this block leaves m_current as it is.
    if (!TakeExactKey()) {
        const CEwsTrailKey* a = PreviousKeyRecord();
        const CEwsTrailKey* b = NextKeyRecord();
        if (a && b) {
            for (int i = 0; i < 3; ++i) m_current.axis[i] = EwsLerp(a->axis[i], b->axis[i], T());
            m_current.width = int32_t(EwsLerpInt(a->width, b->width, T()));
            // Colours are not blended: the previous key's hold until the next key.
            m_current.startColour = a->startColour;
            m_current.endColour = a->endColour;
        }
    }
    // A hidden trail returns before Advance, so its points neither age nor shift.
    if (!m_current.visible) return;
    const CMatrix4 world = localMatrix * (parent ? *parent : kIdentityMatrix);
    if (!ribbon) return;
    ribbon->texture = texture;
    // Must come before Advance, which copies the axis, width and colours into the new point.
    ConfigureRibbon();
    // Drawing the same frame again must not add a point or fade the others.
    if (frame != lastPointFrame) {
        ribbon->Advance(&world);
        lastPointFrame = frame;
    }
    ribbon->Draw(batch);
}

void CEwsTrailElement::ConfigureRibbon() {
    if (!ribbon) return;
    ribbon->SetSegments(segments);
    for (int i = 0; i < 3; ++i) ribbon->axis[i] = m_current.axis[i];
    ribbon->startWidth = m_current.width;
    ribbon->startColour = m_current.startColour;
    ribbon->endColour = m_current.endColour;
}

void CEwsTrailElement::SetHistoryLength(uint32_t n) {
    segments = uint8_t(n);
    history.assign(n, kIdentityMatrix);
    historyReset = 1;
}

void CEwsTrailElement::PushHistory(const CMatrix4& matrix) {
    if (history.size() < 2) return;
    // The first push after a reset fills every entry, so no identity matrix remains in the
    // history.
    if (historyReset) {
        for (CMatrix4& m : history) m = matrix;
        historyReset = 0;
    }
    history.erase(history.begin());
    history.push_back(matrix);
}
