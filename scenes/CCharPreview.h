#pragma once
// The 3D character standing on the select stage: built from a character record alone, it loops one
// motion of its kind and is placed, turned and drawn by the scene.
#include <cstdint>

#include "gfx/CBaseObject.h"
#include "gfx/CMatrix4.h"
#include "gfx/Quaternion.h"
#include "world/CharacterRecord.h"

struct CharRecord;

class CCharPreview : public CBaseObject {
public:
    CCharPreview() = default;
    ~CCharPreview() override = default;

    // Builds the model of `record`; createTextures 0 reuses the part textures of an earlier build.
    void Build(const CharacterRecord& source, uint8_t createTextures);
    // Motion slot `slot` of the held weapon's style: 1 idle, 32 the pose of the slot in front.
    void SetMotion(uint8_t slot);
    void Animate();
    void UpdateWorldMatrix();
    void Draw();   // inside the caller's BeginScene and EndScene

    const CharRecord* charRecord = nullptr;   // null for a kind outside 1..6
    uint16_t motion = 100;
    float frame = 1.0f;
    uint8_t drawFrame = 1;
    uint8_t weaponStyle = 0;
    CharacterRecord record;
    float position[3] = {0, 0, 0};
    float scale[3] = {1, 1, 1};
    CMatrix4 world = kIdentityMatrix;
    Quaternion orientation;
};
