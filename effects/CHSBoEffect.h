#pragma once
// The ground plane of a stance under the character, placed at the position the caller writes.
// Each school has its own texture animation; the school index 0..2 picks it.
#include <cstdint>

#include "effects/CStancePlane.h"
#include "gfx/Vector3.h"

class CHSBoEffect : public CStancePlane {
public:
    static constexpr int kEffectMesh = 0;
    static constexpr int kFrames = 9;
    static constexpr const char* kPattern = "save2/HighSkill/Tex/%s/ef08_%s_bo/ef08_%s_bo%02d.tga";

    CHSBoEffect() : CStancePlane(kEffectMesh, kFrames, kPattern, stance_planes::Placement::kOnGround) {}
    void Draw(int frame, uint8_t school) { DrawAt(frame, school, position.x, position.z); }

    Vector3 position;   // x and z place the plane; y is not used
};
