#pragma once
// The 3D character standing on the select stage: built from a character record alone, it loops one
// motion of its kind and is placed, turned and drawn by the scene. Its look (the kind's body with the
// visible equipment hung on it and the six recoloured part textures) is built as a world
// character's is.
#include <cstdint>

#include "gfx/CBaseObject.h"
#include "gfx/CMatrix4.h"
#include "gfx/Quaternion.h"
#include "world/CCharacter.h"
#include "world/CharacterRecord.h"

struct CharRecord;

class CCharPreview : public CBaseObject {
public:
    CCharPreview() = default;
    ~CCharPreview() override = default;

    // Builds the model of `source`. A rebuild reuses the part textures of the first build, so
    // createTextures only says what the caller expects: 1 for a new preview, 0 for a rebuild.
    void Build(const CharacterRecord& source, uint8_t createTextures);
    // Motion slot `slot` of the held weapon's style: 1 idle, 32 the pose of the slot in front.
    void SetMotion(uint8_t slot);
    void Animate();
    void UpdateWorldMatrix();
    void Draw();   // inside the caller's BeginScene and EndScene

    CCharacter look;                          // body, hung parts and part textures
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
