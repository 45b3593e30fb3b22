#pragma once
// The last stance plane, drawn in the character's own frame over what is there.
// Each school has its own texture animation; the school index 0..2 picks it.
#include <cstdint>
#include <vector>

#include "effects/StancePlanes.h"
#include "gfx/Vector3.h"

class CNxdMesh;

class CHSGsEffect {
public:
    static constexpr int kEffectMesh = 2;
    static constexpr int kFrames = 10;
    static constexpr const char* kPattern = "save2/HighSkill/Tex/%s/ef09_%s_gs/ef09_%s_gs%02d.tga";

    CHSGsEffect() = default;
    virtual ~CHSGsEffect();
    CHSGsEffect(const CHSGsEffect&) = delete;
    CHSGsEffect& operator=(const CHSGsEffect&) = delete;

    bool Load();
    void Draw(int frame, uint8_t school);
    int FrameCount(int schoolIndex) const {
        return schoolIndex >= 0 && schoolIndex < stance_planes::kSchools ? animations[size_t(schoolIndex)].FrameCount() : 0;
    }

    std::vector<CNxdMesh*> parts;   // not owned; a missing mesh stays null
    stance_planes::SchoolFrames animations;
    uint16_t partCount = 0;
};
