#pragma once
// A player character in the world, the local player and the others alike: the server's record,
// a private copy of the body with its visible equipment hung on it, the tile and step state, the
// action and animation clock, and the per-frame effect counters.
#include <array>
#include <initializer_list>
#include <memory>
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/CBaseObject.h"
#include "gfx/CMatrix4.h"
#include "gfx/CNxdMesh.h"
#include "gfx/Quaternion.h"
#include "gfx/Textures.h"
#include "gfx/Vector3.h"
#include "platform/Text.h"
#include "world/CPathGrid.h"
#include "world/CSceneLink.h"
#include "world/CharacterRecord.h"

class CMonster;
struct CharRecord;
struct MoogongSkillRecord;
struct WeaponRecord;

class CCharacter : public CBaseObject {
public:
    static constexpr int kPartCount = 7;            // parts 0..6; 6 is the weapon
    static constexpr int kPartTextureCount = 6;
    // Attachment channels of the body (bone names as the mesh gives them).
    static constexpr int kPart1Channel = 1, kPart2Channel = 0, kPart5Channel = 3;
    static constexpr int kShoulderWeaponChannel = 10, kHandWeaponChannel = 9;
    static constexpr uint8_t kShoulderWeaponType = 2;   // carried on the shoulder, not in the hand
    static constexpr float kDirectionStep = 0.785397f;    // radians between directions, as the data expects
    static constexpr float kDiagonalFactor = 1.4142f;
    static constexpr uint8_t kHeldPose = 25;              // the gesture mode held until stopped
    static constexpr uint8_t kFirecracker = 24;           // the gesture mode that starts effect 33
    static constexpr int kGateLevel = 30;                 // the lowest level a warp gate takes
    static constexpr uint32_t kBalloonMs = 10000;         // how long a chat balloon stays

    CCharacter();
    ~CCharacter() override;
    CCharacter(const CCharacter&) = delete;
    CCharacter& operator=(const CCharacter&) = delete;

    virtual void ForwardSetTilePosition(Vector3 tile);   // calls SetTilePosition
    virtual void SetTilePosition(float x, float y, float z);
    // kept as part of the character's interface; nothing calls it today
    virtual void ForwardSetWorldPosition(Vector3 world);  // calls SetWorldPosition
    virtual void SetWorldPosition(float x, float y, float z);
    virtual void Update();
    virtual void Draw3D();
    virtual void Draw2D();

    // Copies the record when one is given (null keeps the current one) and builds the whole look:
    // the kind's body, the six part textures, then parts 0..6.
    void LoadAppearance(const CharacterRecord* source);
    // Rebuilds one part 0..6 after an equipment change; the weapon (6) also chooses its glow.
    void ChangePart(int part);

    // The type byte of the skill in the active (k = 0) or stance (k = 1) slot; 0 without one.
    uint8_t GetMoogongType(int k) const;
    // The stance slot's skill type when it is a stance (9..13), else 0.
    uint8_t GetStanceMoogongType() const;
    const MoogongSkillRecord* GetActiveMoogongRecord() const;
    // Whether the weapon may serve the active skill; false without a known weapon.
    bool IsWeaponSuited() const;
    // The kind's motion of a slot for the current weapon style; 0 outside the table.
    uint16_t MotionFor(int slot) const;

    // Actions and animation.
    void SetAction(uint32_t newAction);          // deferred while a step is under way (see there)
    void SetMotion(int slot);                    // the kind's motion of the slot, from its first frame
    void SetMoveMode(uint8_t mode) { moveMode = mode; }
    void SetDirection(uint8_t d);                // 0 counts as 1
    void UpdateWorldMatrix();                    // scale times facing; the translation comes when drawing
    uint8_t DirectionTo(float x, float y, float z) const;
    Vector3* GetFrontCell(Vector3* out) const;
    void UpdateState();
    void ResetAction();                          // the local player after an item moved it
    void ResetStanceFade();                      // plays the type-10 stance effect once more

    // Movement along the walk grid.
    void SetStepDuration(int mode);
    void MoveTo(const Vector3& tile);            // one step to a neighbouring tile
    int WalkTo(const Vector3& tile);             // 1 when a walk was set up or the target reached, 0 refused
    void PlaceAt(const Vector3& tile);
    Vector3* FindFreeNeighbour(Vector3* out) const;
    void ToggleRun() { runFlag = runFlag ? 0 : 1; }
    int IsInRange(const Vector3& tile) const;    // within one tile on both axes

    // The attack cycle: the motion and request of a starting attack, the per-update hits and the
    // end of each motion; the skill checks of the local player.
    void StartAttackMotion();
    void UpdateAttack();
    void StrikeHitFrames(int from, int to, CMonster* target, uint8_t m, const Vector3& front);
    bool SendAreaHits();
    bool IsAnyNeighbourTaken() const;
    void PlayWeaponSound(uint16_t defaultSound, int k) const;
    bool CanUseSkill(uint16_t s) const;          // shows the notice of a refusal
    bool CanContinueSkill(uint16_t s) const;     // no notices
    bool IsHitFrame(int frame) const;            // the motion's hit list holds frame + 1
    // The local player's aim: the character or monster id attacked (-1 none) and the ground tile.
    virtual int32_t AttackTargetId() const { return -1; }
    virtual void SetAttackTargetId(int32_t) {}
    virtual Vector3 GroundTarget() const { return Vector3{}; }

    // Drawing: the shadow and state effects inside the 3D pass; the name colour (0 unless flag is 1).
    void DrawStanceEffects();
    platform::text::Colour GetNameColour(int flag) const;
    Vector3 RenderPosition() const;              // worldPos relative to the region, z mirrored

    // The weapon.tbl record that part 1..6 shows: the kind's default for an empty slot, else the
    // item's model for this kind; null when the kind, the item or the model has no record.
    static const WeaponRecord* PartWeaponRecord(const CharacterRecord& record, const CharRecord* kindRecord, int part);

    uint32_t isLocal = 0;                  // 1 for the local player only
    CharacterRecord record;
    uint32_t attackCycleDone = 1;          // 0 while an attack animation plays
    float nameLabelTimer = 0.0f;           // seconds left to show the name
    uint32_t stance = 0;                   // 0 or the stance skill type 9..13 in force
    uint32_t previousStance = 0;
    std::unique_ptr<Waypoints> waypoints;  // the remaining path, in tiles; null when none
    uint32_t action = 0;                   // CharacterAction
    uint16_t id = 0;                       // object id given by the server
    float stepTimer = 0.0f;                // seconds into the current tile step
    Vector3 worldPos;                      // units; a tile's centre is at tile x 400 + 200
    Vector3 tilePos;
    Vector3 destTile;                      // the tile the current step goes to
    Vector3 scale{1.0f, 1.0f, 1.0f};
    CMatrix4 worldMatrix = kIdentityMatrix;
    Quaternion rotation;                   // facing, about the vertical axis
    float stepDuration = 1.0f;             // seconds per tile step
    uint8_t direction = 1;                 // Direction 1..8
    CNxdMesh body;                         // private copy of the kind's body mesh
    CNxdMesh* partMesh1 = nullptr;         // the cached meshes hung on the body (the cache owns them)
    CNxdMesh* partMesh2 = nullptr;
    CNxdMesh* partMesh5 = nullptr;
    CNxdMesh* weaponMesh = nullptr;
    Surface* part5TextureOverride = nullptr;   // a worn part-5 item's archive texture, used as it is
    Surface* weaponTexture = nullptr;
    std::array<Texture, kPartTextureCount> partTexture;   // private, recoloured
    const CharRecord* kindRecord = nullptr;
    uint16_t motion = 100;                 // 1-based char_ani.tbl motion
    float animFrame = 1.0f;                // animation clock in frames, from 1
    uint8_t shownFrame = 1;
    uint8_t previousShownFrame = 0xFF;
    uint8_t lastHitFrame = 0xFF;
    EffectHandle casterEffect = 0;         // the flying or area effect this attack started, aimed by hand
    uint8_t weaponStyle = 0;               // the weapon's weapon type, 0 unarmed: selects the motion set
    uint8_t moveMode = 1;                  // MoveMode
    uint8_t runFlag = 0;
    uint8_t combatMode = 0;
    uint8_t pkMode = 0;                    // PkMode 0..6
    float tradeCooldown = 0.0f;            // seconds during which a trade request is refused
    float bloodFrame = 0.0f;               // effect clocks: 0 off, else frames from 1
    float restGlowFrame = 0.0f;
    float levelUpFrame = 0.0f;
    float stance11Frame = 0.0f, stance10Frame = 0.0f, stance9Frame = 0.0f, stance13Frame = 0.0f, stance12Frame = 0.0f;
    uint32_t stance11Active = 1, stance12Active = 1, stance9Active = 1, stance13Active = 1;
    std::string balloonText;               // chat balloon, empty when none
    uint32_t balloonTick = 0;              // tick count when the balloon was set
    uint32_t stopRequest = 0;
    uint32_t partyMember = 0;
    uint32_t deferredAction = 0;
    uint8_t mapNumber = 0;                 // the local player's region 1..4; a warp gate changes it

private:
    bool StepUpdate();                     // the step of action 2; true when the update ends there
    bool RetargetAfterStep(bool& ends);   // true when it aimed again; ends: the update ends too
    void WalkTowardCursor();
    void TestWarpGate();
    void AnimateDefault();
    void PlayFrameSound();
    bool AdvanceClock();                   // true when the motion has played
    void EndOfMotion();
    void UpdateDying();
    void UpdateCombatChange();
    void StanceBookkeeping();
    void StanceClocks();
    void TickEffectClocks();
    bool StanceSkillAffordable() const;    // inner energy above the stance skill's cost

protected:
    void SendAction(uint16_t type, std::initializer_list<uint8_t> body) const;   // the u16 type, then the bytes
    void ReleaseGridCell();                // frees the walk-grid cell this character holds, if any

private:
    void SendStep(const Vector3& from, const Vector3& to, uint8_t mode) const;
    void DrawBars(int32_t x, int32_t y);
    void DrawLabels(int32_t x, int32_t y);

    void BuildPart(int part);
    void BuildWornPart(int part, CNxdMesh*& mesh, int channel);
    void BuildWeapon();

    bool m_onGrid = false;                 // this character holds tilePos on the walk grid
};

// The name's background for a fame (compared unsigned); non-zero when it wrote one.
int GetFameNameColour(int32_t fame, platform::text::Colour* out);
