/*
 * Draws one plane mesh on the ground at the effect's x and z, textured by frame and school. The
 * mesh comes from the resource cache; the destructor releases the animation frames.
 */
#include "effects/CHSBoEffect.h"

#include "data/CResourceCache.h"

CHSBoEffect::~CHSBoEffect() {
    for (auto& a : animations) a.ReleaseAll();
}

bool CHSBoEffect::Load() {
    partCount = 1;
    parts.assign(partCount, ResourceCache.GetEffectMesh(kEffectMesh));
    stance_planes::LoadSchoolFrames(animations, kPattern, kFrames);
    return true;
}

void CHSBoEffect::Draw(int frame, uint8_t school) {
    stance_planes::DrawPlane(parts.empty() ? nullptr : parts[0], stance_planes::Frame(animations, school, frame),
                             stance_planes::Placement::kOnGround, position.x, position.z);
}
