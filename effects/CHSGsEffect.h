#pragma once
// The last stance plane, drawn in the character's own frame over what is there.
// Each school has its own texture animation; the school index 0..2 picks it.
#include <cstdint>

#include "effects/CStancePlane.h"

class CHSGsEffect : public CStancePlane {
public:
    static constexpr int kEffectMesh = 2;
    static constexpr int kFrames = 10;
    static constexpr const char* kPattern = "save2/HighSkill/Tex/%s/ef09_%s_gs/ef09_%s_gs%02d.tga";

    CHSGsEffect() : CStancePlane(kEffectMesh, kFrames, kPattern, stance_planes::Placement::kInPlaceKeepZ) {}
    void Draw(int frame, uint8_t school) { DrawAt(frame, school, 0, 0); }
};
