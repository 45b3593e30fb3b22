// CMonster: creation from 0x578, actions, the step walk and the frame triggers.
#include "world/CMonster.h"

#include <algorithm>
#include <cmath>

#include "data/CTableMgr.h"
#include "gfx/ModelMath.h"
#include "platform/ByteReader.h"
#include "platform/FrameTime.h"
#include "sound/SoundEffects.h"
#include "world/CCharacter.h"
#include "world/CObjectManager.h"
#include "world/CSceneLink.h"
#include "world/TilePlacement.h"

namespace {

constexpr float kFramesPerSecond = 20.0f;
constexpr float kDirectionStep = 0.785397f;   // just below pi/4, as the data expects
constexpr int32_t kFreshStepAge = 4;          // a step begun sooner after queuing walks at half speed
// Walk and run are separate slots; from attack on, each constant is the first of a pair and the
// slot after it is the second, so attack uses 6 and 7.
constexpr int kIdleSlot = 2, kWalkSlot = 4, kRunSlot = 5, kAttackSlot = 6, kHitSlot = 8, kDeathSlot = 10;

CCharacter* FindTarget(uint16_t id) {
    CObjectManager* objects = SceneLink().Objects();
    return objects ? objects->FindAnyCharacter(id) : nullptr;
}

}  // namespace

// Reads 10 bytes into a plain struct, so a failure touches no monster. Kinds count from 1 and the
// table from 0: kind 1 is record 0, and kind 0 is refused.
bool CMonster::ReadAppear(ByteReader& in, Appear& out) {
    out.kind = in.U8();
    out.x = in.U16();
    out.z = in.U16();
    out.hp = in.I32();
    out.direction = in.U8();
    return in.Ok() && out.kind != 0 && TableMgr.GetMob(int(out.kind) - 1) != nullptr;
}

std::unique_ptr<CMonster> CMonster::CreateFromPacket(ByteReader& in) {
    Appear a;
    if (!ReadAppear(in, a)) return nullptr;
    auto monster = std::make_unique<CMonster>();
    monster->Apply(a);
    return monster;
}

bool CMonster::Refresh(ByteReader& in) {
    Appear a;
    if (!ReadAppear(in, a)) return false;
    Apply(a);
    return true;
}

// The order matters: SetAction picks the motion from m_record, and the tile is taken first so that
// the dead case can release it again.
void CMonster::Apply(const Appear& a) {
    kind = a.kind;
    m_record = TableMgr.GetMob(int(kind) - 1);
    SetTilePosition(float(a.x), 0.0f, float(a.z));
    hp = a.hp;
    SetDirection(a.direction);
    if (hp < 1) {
        SetAction(kMonsterDead);
        animFrame = float(LastFrame());   // lies dead at once
        // SetAction has just set hp to 0, which means a death motion still playing. The -1 marks
        // it as finished, so UpdateState leaves the body on its last frame.
        hp = -1;
    } else {
        SetAction(kMonsterIdle);
    }
}

// The step is stamped with the current update count. When it begins, the difference decides
// whether it is walked at half speed.
void CMonster::QueueStep(const Vector3& destination, const Vector3&, uint8_t stepKind) {
    steps.Push(destination.x, destination.y, destination.z, updateCounter, stepKind);
}

uint16_t CMonster::LastFrame() const {
    const AniRecord* ani = motion ? TableMgr.GetMobAni(int(motion) - 1) : nullptr;
    return ani ? ani->lastFrame : 0;
}

// Restarts the animation. Motion 0, also the result without a record, means no animation, and
// LastFrame then returns 0.
void CMonster::SetMotion(int slot) {
    motion = m_record ? m_record->Motion(slot) : 0;
    animFrame = 1.0f;
    wholeFrame = 0;
}

// Seconds for one tile at 20 frames a second. A speed of 10 covers 200 units a second, so a tile
// takes kTileUnits / 200.
float CMonster::SpeedSeconds(uint8_t variant) const {
    const uint8_t speed = m_record ? (variant == 1 ? m_record->walkSpeed : m_record->runSpeed) : 0;
    // A speed of 0 walks at the slowest speed the byte can say.
    return kTileUnits / (float(std::max<uint8_t>(speed, 1)) * kFramesPerSecond);
}

void CMonster::SetAction(int32_t a) {
    if (a == action) return;
    // A walk is not broken off between two tiles: until tilePos has reached stepTarget, only death
    // gets through. Callers can't assume that the action they asked for was taken.
    if (action == kMonsterMoving && a != kMonsterDead && !SameTile(tilePos, stepTarget)) return;
    if (a == kMonsterHit && action == kMonsterDead) return;   // the dead do not flinch
    stepElapsed = 0.0f;
    MoveStep last;
    // Steps still queued are skipped by jumping to the last destination. With (5,5), (6,5) and
    // (7,5) pending, a monster that dies lies on (7,5). The front step stays queued while it is
    // walked, so it counts too.
    if (a != kMonsterMoving && steps.TakeLast(&last)) SetTilePosition(last.x, last.y, last.z);
    const bool first = motionVariant == 1;
    switch (a) {
    case kMonsterIdle:
    case kMonsterIdle2: SetMotion(kIdleSlot); break;
    case kMonsterMoving:
        SetMotion(first ? kWalkSlot : kRunSlot);
        // Uses motionVariant, so the caller has to store the step's kind there before asking for
        // kMonsterMoving.
        secondsPerTile = SpeedSeconds(motionVariant);
        break;
    case kMonsterAttacking: SetMotion(first ? kAttackSlot : kAttackSlot + 1); break;
    case kMonsterHit: SetMotion(first ? kHitSlot : kHitSlot + 1); break;
    case kMonsterDead:
        SetMotion(first ? kDeathSlot : kDeathSlot + 1);
        bloodFrame = 0.0f;
        hp = 0;
        // Has to come after the jump above, because SetTilePosition takes a tile on the walk grid
        // again.
        m_hold.Release();   // the dead lie where others may walk
        labelTimer = kLabelSeconds;
        break;
    default: break;
    }
    action = a;
}

// The turn is made even if SetAction refused the attack because a step is still under way.
void CMonster::AttackCharacter(uint16_t characterId) {
    CCharacter* target = FindTarget(characterId);
    if (!target) return;
    SetAction(kMonsterAttacking);
    SetDirection(DirectionTo(target->tilePos));
}

// Stores the hit without changing the action. hitDisplayStart makes the next Draw3D fix the height
// of the damage number, and damageRise starts its climb from 0.
void CMonster::ApplyHit(int32_t value, int32_t remainingHp, uint8_t kindByte) {
    damage = value;
    hp = remainingHp;
    hitKind = kindByte;
    hitDisplayStart = 1;
    damageRise = 0.0f;
    labelTimer = kLabelSeconds;
}

// Keeps the three views of the place together: the tile, the hold on the walk grid and the world
// position. Writing tilePos directly would leave the old tile occupied.
void CMonster::SetTilePosition(float x, float y, float z) {
    tilePos = Vector3{x, y, z};
    m_hold.MoveTo(tilePos);
    worldPos = TileCentre(x, y, z);
}

void CMonster::SetDirection(uint8_t d) {
    if (d == 0) d = 1;
    direction = d;
    // Direction 1 is no turn and each further one adds an eighth: direction 3 gives 2 * 0.785397 =
    // 1.570794.
    rotation = QuaternionRotationY(float(d - 1) * kDirectionStep);
    // The matrix is rebuilt without the monster's position, which Draw3D writes in before it is
    // used.
    worldMatrix = ScaleMatrix(scale.x, scale.y, scale.z) * RotationMatrixOf(rotation);
}

uint8_t CMonster::DirectionTo(const Vector3& t) const { return DirectionToward(tilePos, t); }

void CMonster::FaceTile(const Vector3& tile) {
    stepTarget = tile;
    SetDirection(DirectionTo(tile));
}

void CMonster::Update() {
    UpdateState();
    // Saved after UpdateState, so FrameChanged compares against the frame of the update before and
    // the triggers fire once per whole frame, not once per update.
    previousWholeFrame = wholeFrame;
}

bool CMonster::FrameChanged() {
    wholeFrame = uint8_t(int(animFrame));
    return wholeFrame != previousWholeFrame;
}

// The step under way; false when the monster stopped and the animation step is all that is left.
bool CMonster::StepUpdate(float dt) {
    MoveStep step;
    if (!steps.PeekFront(&step)) {
        SetAction(kMonsterIdle);
        return true;
    }
    SetDirection(DirectionTo(stepTarget));
    // A step queued at count 100 and begun at 101 has age 1 and takes twice as long. One that
    // waited behind others until count 130 walks at full speed.
    stepElapsed += stepAge < kFreshStepAge ? dt * 0.5f : dt;
    if (stepElapsed <= secondsPerTile) {
        PlaceBetween(worldPos, tilePos, stepTarget, stepElapsed / secondsPerTile);
        return true;
    }
    // Has to precede the switch to idle below, since SetAction refuses to leave the walk until
    // tilePos equals stepTarget. Time beyond secondsPerTile is dropped, not carried into the next
    // step.
    SetTilePosition(stepTarget.x, stepTarget.y, stepTarget.z);
    stepElapsed = 0.0f;
    steps.PopFront();
    if (!steps.PeekFront(&step)) {
        SetAction(kMonsterIdle);
        return true;
    }
    motionVariant = step.kind;
    motion = m_record ? m_record->Motion(motionVariant == 1 ? kWalkSlot : kRunSlot) : 0;   // the frame runs on
    secondsPerTile = SpeedSeconds(motionVariant);
    FaceTile({step.x, step.y, step.z});
    stepAge = int32_t(updateCounter - step.queuedAt);
    return true;
}

void CMonster::UpdateState() {
    const float dt = FrameSeconds;
    ++updateCounter;
    switch (action) {
    case kMonsterMoving: StepUpdate(dt); break;
    case kMonsterAttacking:
        if (FrameChanged()) {
            HitTriggers();
            SoundTriggers();
        }
        // Turns on every update, so the monster keeps facing a target that walks around it.
        if (CCharacter* target = FindTarget(attackTarget)) SetDirection(DirectionTo(target->tilePos));
        break;
    case kMonsterDead:
        // While dead, hp is a phase: 0 while the motion plays, anything else once it is over. This
        // case returns early, so blood and labelTimer stand still for a dead monster.
        if (hp != 0) {
            wholeFrame = uint8_t(int(animFrame));   // the death motion has finished
            return;
        }
        if (FrameChanged()) SoundTriggers();
        animFrame += dt * kFramesPerSecond;
        if (int(animFrame) > int(LastFrame())) {
            hp = -1;
            bloodFrame = 0.0f;
            animFrame = float(LastFrame());
        }
        return;
    case kMonsterIdle:
    case kMonsterIdle2: {
        if (FrameChanged()) SoundTriggers();
        MoveStep step;
        // The step is only looked at; StepUpdate removes it on arrival. Target, age and variant
        // are set first because SetAction chooses motion and speed from the variant.
        if (steps.PeekFront(&step)) {
            FaceTile({step.x, step.y, step.z});
            stepAge = int32_t(updateCounter - step.queuedAt);
            motionVariant = step.kind;
            SetAction(kMonsterMoving);
        }
        break;
    }
    default: break;
    }

    // Taken again because SetAction may have restarted the animation above, and because walking
    // does not go through FrameChanged.
    wholeFrame = uint8_t(int(animFrame));
    animFrame += dt * kFramesPerSecond;
    // With a last frame of 30, 30.9 still shows frame 30 and 31.0 wraps to 1. Attack and hit play
    // once and fall back to idle; the others loop.
    if (int(animFrame) > int(LastFrame())) {
        animFrame = 1.0f;
        if (action == kMonsterAttacking || action == kMonsterHit) SetAction(kMonsterIdle2);
    }
    // 0 means no blood and 1.0 is the first frame. With 8 effect frames it runs until 9.0, and
    // Draw3D shows indices 0 to 7.
    if (bloodFrame >= 1.0f) {
        bloodFrame += dt * kFramesPerSecond;
        if (int(bloodFrame) > SceneLink().EffectFrameCount(SceneEffect::kBlood, 0)) bloodFrame = 0.0f;
    }
    if (labelTimer > 0.0f) labelTimer -= dt;
}

void CMonster::HitTriggers() {
    const AniRecord* ani = motion ? TableMgr.GetMobAni(int(motion) - 1) : nullptr;
    if (!ani) return;
    for (uint16_t f : ani->hitFrames) {
        if (f == 0) break;
        // The table's frames are one ahead of wholeFrame: an entry of 8 fires when wholeFrame
        // becomes 7. A 0 ends the list.
        if (f != wholeFrame + 1) continue;
        if (CCharacter* target = FindTarget(attackTarget)) {
            target->SetAction(5);
            target->bloodFrame = 1.0f;
        }
        return;
    }
}

void CMonster::SoundTriggers() {
    const AniRecord* ani = motion ? TableMgr.GetMobAni(int(motion) - 1) : nullptr;
    if (!ani) return;
    // soundFrames and soundNumbers run in parallel, so one index serves both. A matching frame
    // with number 0 plays nothing and still ends the search.
    for (size_t i = 0; i < ani->soundFrames.size() && ani->soundFrames[i] != 0; ++i) {
        if (ani->soundFrames[i] != wholeFrame + 1) continue;
        if (ani->soundNumbers[i] > 0) {
            const Vector3 at = SoundPositionOf(worldPos);
            PlaySoundEffectAt(ani->soundNumbers[i], at.x, at.y, at.z);
        }
        return;
    }
}
