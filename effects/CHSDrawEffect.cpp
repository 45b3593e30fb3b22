/*
 * Draws one cached plane mesh in place, textured by frame and school, so no position is passed.
 * Before Load the part list is empty and a null mesh is handed on.
 */
#include "effects/CHSDrawEffect.h"

#include "data/CResourceCache.h"

CHSDrawEffect::~CHSDrawEffect() {
    for (auto& a : animations) a.ReleaseAll();
}

bool CHSDrawEffect::Load() {
    partCount = 1;
    parts.assign(partCount, ResourceCache.GetEffectMesh(kEffectMesh));
    stance_planes::LoadSchoolFrames(animations, kPattern, kFrames);
    return true;
}

void CHSDrawEffect::Draw(int frame, uint8_t school) {
    stance_planes::DrawPlane(parts.empty() ? nullptr : parts[0], stance_planes::Frame(animations, school, frame),
                             stance_planes::Placement::kInPlace, 0, 0);
}
