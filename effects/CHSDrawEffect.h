#pragma once
// A stance plane drawn in the character's own frame, depth writes off.
// Each school has its own texture animation; the school index 0..2 picks it.
#include <cstdint>
#include <vector>

#include "effects/StancePlanes.h"
#include "gfx/Vector3.h"

class CNxdMesh;

class CHSDrawEffect {
public:
    static constexpr int kEffectMesh = 1;
    static constexpr int kFrames = 11;
    static constexpr const char* kPattern = "save2/HighSkill/Tex/%s/ef05_%s_draw/ef05_%s_draw%02d.tga";

    CHSDrawEffect() = default;
    virtual ~CHSDrawEffect();
    CHSDrawEffect(const CHSDrawEffect&) = delete;
    CHSDrawEffect& operator=(const CHSDrawEffect&) = delete;

    bool Load();
    void Draw(int frame, uint8_t school);
    int FrameCount(int schoolIndex) const {
        return schoolIndex >= 0 && schoolIndex < stance_planes::kSchools ? animations[size_t(schoolIndex)].FrameCount() : 0;
    }

    std::vector<CNxdMesh*> parts;   // not owned; a missing mesh stays null
    stance_planes::SchoolFrames animations;
    uint16_t partCount = 0;
};
