#pragma once
// The ground plane of a stance under the character: one plane mesh placed on the ground at the position the caller writes.
// Each school has its own texture animation; the school index 0..2 picks it.
#include <cstdint>
#include <vector>

#include "effects/StancePlanes.h"
#include "gfx/Vector3.h"

class CNxdMesh;

class CHSBoEffect {
public:
    static constexpr int kEffectMesh = 0;
    static constexpr int kFrames = 9;
    static constexpr const char* kPattern = "save2/HighSkill/Tex/%s/ef08_%s_bo/ef08_%s_bo%02d.tga";

    CHSBoEffect() = default;
    virtual ~CHSBoEffect();
    CHSBoEffect(const CHSBoEffect&) = delete;
    CHSBoEffect& operator=(const CHSBoEffect&) = delete;

    bool Load();
    void Draw(int frame, uint8_t school);
    int FrameCount(int schoolIndex) const {
        return schoolIndex >= 0 && schoolIndex < stance_planes::kSchools ? animations[size_t(schoolIndex)].FrameCount() : 0;
    }

    std::vector<CNxdMesh*> parts;   // not owned; a missing mesh stays null
    stance_planes::SchoolFrames animations;
    uint16_t partCount = 0;
    Vector3 position;   // x and z place the plane; y is not used
};
