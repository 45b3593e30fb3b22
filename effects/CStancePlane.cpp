/*
 * Joins one cached mesh with a set of frames per school and passes both to the shared plane
 * drawing. Until Load has run, DrawAt has no mesh to pass and nothing is drawn.
 */
#include "effects/CStancePlane.h"

#include "data/CResourceCache.h"

CStancePlane::~CStancePlane() {
    for (auto& a : animations) a.ReleaseAll();
}

bool CStancePlane::Load() {
    partCount = 1;
    parts.assign(partCount, ResourceCache.GetEffectMesh(m_effectMesh));
    stance_planes::LoadSchoolFrames(animations, m_pattern, m_frames);
    return true;
}

void CStancePlane::DrawAt(int frame, uint8_t school, float x, float z) {
    stance_planes::DrawPlane(parts.empty() ? nullptr : parts[0], stance_planes::Frame(animations, school, frame),
                             m_placement, x, z);
}
