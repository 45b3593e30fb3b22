#pragma once
// One playing copy of an effect script: the nodes of its scene "Scene1" with their own keys, placed
// on a world tile or following its owner, turned toward a target tile and stepped one frame at a
// time until its last key frame has passed or its flying node has covered the distance to the target.
#include <cstdint>

#include "effects/ews/CEwsEffect.h"

class CEwsScript;

class CHSEffectInstance : public CEwsEffect {
public:
    static constexpr int32_t kTileSize = 400;
    static constexpr uint32_t kFrames = 300;   // every node is built with this many frames
    static constexpr float kGroundY = -520.0f;

    CHSEffectInstance(int32_t scriptIndex, uint16_t owner, int32_t tileX, int32_t tileZ);
    ~CHSEffectInstance() override;

    // Copies the nodes of the script's "Scene1" and makes their particle systems and ribbons; a null
    // script or one without that scene leaves the instance empty. The second argument is not read.
    void InitFromTemplate(CEwsScript* script, int32_t reserved);
    // Places and animates the instance; nothing while finished. No argument is read.
    void Update(CFxBatch* batch, int32_t unused, const CMatrix4* parent);
    // The instance's slot of the container's update: the same as Update.
    void UpdateRoots(CFxBatch* batch, uint16_t frame, const CMatrix4* parent) override;
    void NextFrame();   // past the last frame: frame 0 and finished
    bool IsFinished() const { return finished != 0; }
    void SetTarget(int32_t tileX, int32_t tileZ);
    void SetTargetMonster(uint32_t id) { targetMonsterId = int32_t(id); }
    void SetTargetCharacter(uint32_t id) { targetCharacterId = int32_t(id); }
    int32_t FindFlightElement() const;   // -1 when no node flies

    // Nothing in the client calls these.
    void AdvanceByTime(uint32_t tick);   // one frame when more than 20 ms passed since the last tick given
    int32_t GetFrame() const { return frame; }
    void SetHeading(float radians) { heading = radians; }
    void SetFrame(int32_t value);

    int32_t tileSize = kTileSize;
    int32_t startTileX, startTileZ;
    int32_t targetTileX, targetTileZ;
    float ownerX = 0, ownerZ = 0;    // written by the engine for owner-following instances
    uint16_t ownerId;
    int32_t frame = -1;
    int32_t lastFrame = -1;          // highest frame holding a key in any node
    CMatrix4 rootMatrix = kIdentityMatrix;
    float heading = 0;               // radians about y, from +z toward +x
    uint8_t finished = 0;
    float offsetX = 0, offsetZ = 0;
    int32_t scriptIndex;
    int32_t flightElement = -1;
    int32_t targetMonsterId = -1;
    int32_t targetCharacterId = -1;
    float flightDistance = 0;
    uint8_t tileAnchored = 1;        // 0: follows the owner position
    uint32_t serial = 0;             // the engine's number for this start; never 0 once made

private:
    void UpdateHeading();
    void CheckTargetReached();

    uint32_t m_lastTick = 0;
};
