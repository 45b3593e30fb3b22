#pragma once
// The shells of a stance: nine shell meshes hung on channels of the character's model for one
// draw, each showing its school's glow animation.
#include <array>
#include <cstdint>
#include <vector>

#include "effects/StancePlanes.h"
#include "gfx/Vector3.h"

class CNxdMesh;

class CHSBanEffect {
public:
    static constexpr int kParts = 9;
    static constexpr int kFirstEffectMesh = 3;   // effect meshes 3..11
    static constexpr int kFrames = 20;
    static constexpr const char* kPattern = "save2/HighSkill/Tex/%s/ef06_%s_ban/ef06_%s_ban%02d.tga";
    // The model's channel of each shell, in part order.
    static constexpr std::array<int, kParts> kChannels = {8, 6, 7, 5, 13, 11, 12, 10, 2};

    CHSBanEffect() = default;
    virtual ~CHSBanEffect();
    CHSBanEffect(const CHSBanEffect&) = delete;
    CHSBanEffect& operator=(const CHSBanEffect&) = delete;

    bool Load();
    void AttachParts(CNxdMesh& body);
    void DetachParts(CNxdMesh& body);
    void Draw(int frame, uint8_t school);   // changes no render state itself
    // On keeps lighting, blending and both blend factors and sets the effect blend; off puts back
    // what on changed.
    static void SetBlendState(bool on);
    int FrameCount(int schoolIndex) const {
        return schoolIndex >= 0 && schoolIndex < stance_planes::kSchools ? animations[size_t(schoolIndex)].FrameCount() : 0;
    }

    std::vector<CNxdMesh*> parts;   // not owned
    stance_planes::SchoolFrames animations;
    uint16_t partCount = 0;
    Vector3 position;
};
