#pragma once
// One monster the server shows: it stands on a tile, walks the steps the server queues one at a
// time, attacks a character, reacts to hits, dies and lies until the server removes it. The client
// decides nothing; it turns the packets into movement, animation and the label over the head.
#include <cstdint>
#include <memory>

#include "gfx/CBaseObject.h"
#include "gfx/CMatrix4.h"
#include "gfx/Quaternion.h"
#include "gfx/Vector3.h"
#include "world/CGridHold.h"
#include "world/CMoveQueue.h"

class ByteReader;
struct MobRecord;

// MonsterAction values.
enum MonsterActionValue : int32_t {
    kMonsterNone = 0, kMonsterIdle = 1, kMonsterIdle2 = 2, kMonsterMoving = 4, kMonsterAttacking = 5,
    kMonsterHit = 6, kMonsterDead = 7,
};

class CMonster : public CBaseObject {
public:
    static constexpr size_t kAppearSize = 14;   // 0x578 with its type
    static constexpr float kLabelSeconds = 5.0f;

    CMonster() = default;
    ~CMonster() override = default;
    CMonster(const CMonster&) = delete;
    CMonster& operator=(const CMonster&) = delete;

    // From a 0x578 body read from its kind on (the reader stands after the id). Null, nothing taken
    // on the walk grid, when the body is short or the kind has no mob.tbl record.
    static std::unique_ptr<CMonster> CreateFromPacket(ByteReader& in);
    // The same fields for a listed monster; false, the monster unchanged, for a short body or a kind
    // without a record.
    bool Refresh(ByteReader& in);

    void QueueStep(const Vector3& destination, const Vector3& second, uint8_t kind);
    void SetAction(int32_t newAction);
    void AttackCharacter(uint16_t characterId);   // nothing when no such character is shown
    void ApplyHit(int32_t damage, int32_t remainingHp, uint8_t kind);
    void SetTilePosition(float x, float y, float z);
    void SetDirection(uint8_t d);                // 0 counts as 1
    uint8_t DirectionTo(const Vector3& tile) const;
    void FaceTile(const Vector3& tile);
    void SetMotion(int slot);                    // the record's motion of slot 2..11, from frame 1
    void Update();                               // UpdateState, then the frame becomes the previous one
    void Draw3D();
    void DrawLabel();

    Vector3 RenderPosition() const;              // worldPos relative to the region, z mirrored
    int HpBarWidth() const;                      // the fill's pixels, 0..39

    CMoveQueue steps;
    uint32_t updateCounter = 0;
    int32_t stepAge = 0;
    uint16_t attackTarget = 0;
    int32_t hp = 0;
    int32_t damage = 0;
    uint16_t id = 0;
    uint8_t kind = 0;
    uint16_t motion = 0;
    float animFrame = 1.0f;
    uint8_t wholeFrame = 0;
    uint8_t previousWholeFrame = 0;
    int32_t action = kMonsterNone;
    uint8_t motionVariant = 1;                   // 1 the first motion of each pair
    uint8_t direction = 1;
    float stepElapsed = 0.0f;
    float secondsPerTile = 1.0f;
    Vector3 tilePos;
    Vector3 worldPos;
    Vector3 stepTarget;
    Vector3 scale{1.0f, 1.0f, 1.0f};
    Quaternion rotation;
    CMatrix4 worldMatrix = kIdentityMatrix;
    float bloodFrame = 0.0f;
    float labelTimer = 0.0f;
    float damageRise = 0.0f;
    uint8_t hitKind = 0;
    uint8_t hitDisplayStart = 0;
    int32_t damageHeight = 0;
    int32_t labelX = 0, labelY = 0;

private:
    struct Appear {
        uint8_t kind;
        uint16_t x, z;
        int32_t hp;
        uint8_t direction;
    };
    static bool ReadAppear(ByteReader& in, Appear& out);   // false: short, or a kind without a record
    void Apply(const Appear& a);
    void UpdateState();
    bool StepUpdate(float dt);
    bool FrameChanged();                         // takes the whole frame; true when it moved on
    void HitTriggers();
    void SoundTriggers();
    float SpeedSeconds(uint8_t variant) const;
    uint16_t LastFrame() const;

    const MobRecord* m_record = nullptr;
    CGridHold m_hold;                            // its tile on the walk grid while alive
};
