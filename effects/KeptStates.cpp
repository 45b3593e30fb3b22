/*
 * Reads each state's value before changing it and empties the list after writing back, so one
 * object can serve one draw after another.
 */
#include "effects/KeptStates.h"

#include "platform/raster/Raster.h"

void KeptStates::Set(Raster& device, uint32_t state, uint32_t wanted) {
    uint32_t value = 0;
    device.GetRenderState(state, &value);
    m_kept.push_back({state, value, wanted});
    if (value != wanted) device.SetRenderState(state, wanted);
}

void KeptStates::Restore(Raster& device) {
    for (const Kept& k : m_kept)
        if (k.value != k.wanted) device.SetRenderState(k.state, k.value);
    m_kept.clear();
}
