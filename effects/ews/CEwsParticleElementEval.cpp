// The particle emitter's evaluation: its keys into the particle system it was given, then the
// system's update and draw.
#include "effects/ews/CEwsParticleElement.h"
#include "effects/ews/CEwsTextureRes.h"
#include "effects/fx/CFxBatch.h"
#include "effects/fx/CParticleSystem.h"
#include "gfx/ModelMath.h"
#include "platform/raster/Raster.h"

namespace {

// The array references carry their length, so arrays of different sizes do not compile together.
template <size_t N>
void Lerp(float (&out)[N], const float (&a)[N], const float (&b)[N], float t) {
    for (size_t i = 0; i < N; ++i) out[i] = EwsLerp(a[i], b[i], t);
}

template <size_t N>
void Copy(float (&out)[N], const float (&in)[N]) {
    for (size_t i = 0; i < N; ++i) out[i] = in[i];
}

}  // namespace

// Settles the frame's parameters in m_current, from an exact key or from a blend of the two
// neighbours, and then hands them to the particle system.
void CEwsParticleElement::Evaluate(CFxBatch* batch, uint16_t frame, const CMatrix4* parent) {
    FindKeys(frame);
    if (!TakeExactKey()) {
        const CEwsParticleKey* a = PreviousKeyRecord();
        const CEwsParticleKey* b = NextKeyRecord();
        // A blend needs both neighbours; with one missing, this branch leaves m_current as it was.
        if (a && b) {
            CEwsParticleKey& c = m_current;
            const float t = T();
            Lerp(c.startColour, a->startColour, b->startColour, t);
            Lerp(c.endColour, a->endColour, b->endColour, t);
            Lerp(c.colourRange, a->colourRange, b->colourRange, t);
            c.startAlpha = EwsLerp(a->startAlpha, b->startAlpha, t);
            c.endAlpha = EwsLerp(a->endAlpha, b->endAlpha, t);
            c.alphaRange = EwsLerp(a->alphaRange, b->alphaRange, t);
            c.startSize = EwsLerp(a->startSize, b->startSize, t);
            c.endSize = EwsLerp(a->endSize, b->endSize, t);
            c.sizeRange = EwsLerp(a->sizeRange, b->sizeRange, t);
            c.speed = EwsLerp(a->speed, b->speed, t);
            c.passedThrough = EwsLerp(a->passedThrough, b->passedThrough, t);
            c.spread = EwsLerp(a->spread, b->spread, t);
            c.life = EwsLerp(a->life, b->life, t);
            c.lifeRange = EwsLerp(a->lifeRange, b->lifeRange, t);
            Lerp(c.startGravity, a->startGravity, b->startGravity, t);
            Lerp(c.endGravity, a->endGravity, b->endGravity, t);
            c.spare = EwsLerp(a->spare, b->spare, t);
            c.gravityRange = EwsLerp(a->gravityRange, b->gravityRange, t);
            // The rate is a whole number, so it goes through the integer blend instead of EwsLerp.
            c.rate = uint32_t(EwsLerpInt(a->rate, b->rate, t));
        }
    }
    // Visibility is not among the blended fields. A hidden frame returns before Update, so the
    // system is neither advanced nor drawn by it.
    if (!m_current.visible) return;
    const CMatrix4 world = localMatrix * (parent ? *parent : kIdentityMatrix);
    if (!particleSystem) return;
    // The system is not owned and is given from outside, so its texture is set again on each
    // evaluation, even when it is null.
    particleSystem->texture = texture;
    CopyKeyToSystem();
    // The time is derived from the frame number and is not a step since the last call: frame 20
    // passes 1000.
    particleSystem->Update(float(frame) * 50.0f, &world);
    Raster* device = batch ? batch->Device() : nullptr;
    // Particles drawn with depth writes on could hide others drawn later behind them. The state is
    // set to 1 afterwards, not to its earlier value, so a caller that had it off must turn it off
    // again.
    if (device) device->SetRenderState(platform::raster::kRsZWriteEnable, 0);
    particleSystem->Render(batch, &world);
    if (device) device->SetRenderState(platform::raster::kRsZWriteEnable, 1);
}

// Reads m_current, so the wanted key has to be in place before the call. The key's spare value is
// left out, and the texture is set by Evaluate, not here.
void CEwsParticleElement::CopyKeyToSystem() {
    if (!particleSystem) return;
    CParticleSystem& s = *particleSystem;
    const CEwsParticleKey& k = m_current;
    Copy(s.startColour, k.startColour);
    Copy(s.endColour, k.endColour);
    Copy(s.colourVariation, k.colourRange);
    s.startAlpha = k.startAlpha;
    s.endAlpha = k.endAlpha;
    s.alphaVariation = k.alphaRange;
    s.startSize = k.startSize;
    s.endSize = k.endSize;
    s.sizeVariation = k.sizeRange;
    s.speed = k.speed;
    s.unusedParameter = k.passedThrough;
    s.spread = k.spread;
    s.lifetime = k.life;
    s.lifetimeVariation = k.lifeRange;
    Copy(s.startGravity, k.startGravity);
    Copy(s.endGravity, k.endGravity);
    s.gravityVariation = k.gravityRange;
    s.rate = int32_t(k.rate);
}
