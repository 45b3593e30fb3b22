#pragma once
// A stance plane drawn in the character's own frame, depth writes off.
// Each school has its own texture animation; the school index 0..2 picks it.
#include <cstdint>

#include "effects/CStancePlane.h"

class CHSDrawEffect : public CStancePlane {
public:
    static constexpr int kEffectMesh = 1;
    static constexpr int kFrames = 11;
    static constexpr const char* kPattern = "save2/HighSkill/Tex/%s/ef05_%s_draw/ef05_%s_draw%02d.tga";

    CHSDrawEffect() : CStancePlane(kEffectMesh, kFrames, kPattern, stance_planes::Placement::kInPlace) {}
    void Draw(int frame, uint8_t school) { DrawAt(frame, school, 0, 0); }
};
