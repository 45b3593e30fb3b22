/*
 * Draws one shared effect mesh with a texture frame chosen by school and frame number. Load must
 * come first to fill both; the destructor releases the animations.
 */
#include "effects/CHSGsEffect.h"

#include "data/CResourceCache.h"

CHSGsEffect::~CHSGsEffect() {
    for (auto& a : animations) a.ReleaseAll();
}

bool CHSGsEffect::Load() {
    partCount = 1;
    parts.assign(partCount, ResourceCache.GetEffectMesh(kEffectMesh));
    stance_planes::LoadSchoolFrames(animations, kPattern, kFrames);
    return true;
}

void CHSGsEffect::Draw(int frame, uint8_t school) {
    stance_planes::DrawPlane(parts.empty() ? nullptr : parts[0], stance_planes::Frame(animations, school, frame),
                             stance_planes::Placement::kInPlaceKeepZ, 0, 0);
}
