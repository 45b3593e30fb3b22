#pragma once
// The marker ring under the monster or character the mouse points at: a square on the ground with
// a seven-frame animation in one of four styles (three schools, then monsters).
#include <array>
#include <cstdint>

#include "gfx/CBaseObject.h"
#include "gfx/CMatrix4.h"
#include "gfx/LitVertex.h"
#include "gfx/Textures.h"
#include "gfx/Vector3.h"

class CPickEffect : public CBaseObject {
public:
    static constexpr int kStyles = 4, kFrames = 7;
    static constexpr int kMonsterStyle = 3;
    static constexpr int kHidden = -1;
    static constexpr float kFramesPerSecond = 20.0f;

    ~CPickEffect() override { ReleaseTextures(); }

    void Load(int width, int height);
    void Animate();   // by the frame time, while shown
    void Draw();      // nothing while hidden
    void ReleaseTextures();
    // Shows the marker for a character of school 1..3; any other school leaves it hidden.
    void ShowForSchool(int school);

    std::array<LitVertex, 4> quad{};
    std::array<Texture, kStyles * kFrames> textures;
    float frame = 0;
    CMatrix4 worldMatrix = kIdentityMatrix;
    Vector3 position;    // world position of the marked object
    int32_t style = kHidden;
};
