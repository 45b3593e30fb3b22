// CCharacter: the actions, the motion each one plays, the animation clock with the rules at the end
// of a motion, the facing, and the stance and effect clocks.
#include <cmath>

#include "data/AniRecord.h"
#include "data/CTableMgr.h"
#include "data/MoogongSkillRecord.h"
#include "data/WeaponRecord.h"
#include "gfx/ModelMath.h"
#include "gfx/Quaternion.h"
#include "net/CNetClient.h"
#include "net/PacketTypes.h"
#include "platform/ByteWriter.h"
#include "platform/FrameTime.h"
#include "platform/System.h"
#include "sound/SoundEffects.h"
#include "world/CCharacter.h"
#include "world/CSceneLink.h"
#include "world/TilePlacement.h"

namespace {

// Clocks here count frames from 1.0, so an update of 0.05 seconds moves one on by exactly one
// frame.
constexpr float kFramesPerSecond = 20.0f;
constexpr uint8_t kNpcMenu = 15, kTradeMenu = 20, kDeathDialog = 21;
constexpr int kRestSlot = 31, kHeldPoseEndSlot = 58;
constexpr float kHeldPoseFrame = 30.0f;
constexpr int kRestGlowLastFrame = 21, kStance11LastFrame = 20;

// Front tile offsets of directions 1..8.
constexpr int kFront[8][2] = {{0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}};

// A clock that runs: advances by the frame's share of 20 frames a second.
void Advance(float& clock) {
    // The test keeps a clock that is off at 0, so callers can advance it without asking first
    // whether it runs.
    if (clock >= 1.0f) clock += FrameSeconds * kFramesPerSecond;
}

// Past its last frame a clock loops back to its first, or ends.
void LoopPast(float& clock, int lastFrame) {
    // The whole frame number is compared, so the last frame gets its full share: with lastFrame 20
    // a clock at 20.9 stays and one at 21.0 goes back to 1.
    if (clock >= 1.0f && int(clock) > lastFrame) clock = 1.0f;
}
void EndPast(float& clock, int lastFrame) {
    if (clock >= 1.0f && int(clock) > lastFrame) clock = 0.0f;
}

// Whether the local player's change of action is one it starts itself, which ends an open trade:
// a walk, an attack or skill, dying, the combat toggle, a gesture, a rest. Standing, a hit, the
// rest's own course and an attack that goes on come to the player and end nothing.
bool StartsOwnAction(uint32_t from, uint32_t to) {
    // SetAction stores 16 as 3, so testing `from` against 3 covers an attack begun by either
    // number.
    if (to == 3 || to == 16) return from != 3;
    return to == 2 || to == 4 || to == 9 || to == 10 || to == 13;
}

}  // namespace

void CCharacter::SendAction(uint16_t type, std::initializer_list<uint8_t> body) const {
    ByteWriter out;
    out.U16(type);
    for (uint8_t b : body) out.U8(b);
    NetClient.Send(out);
}

// The motion starts over even when the slot gives the one already playing. A slot outside the
// table gives motion 0, which has no record and so counts as played at the next AdvanceClock.
void CCharacter::SetMotion(int slot) {
    motion = MotionFor(slot);
    animFrame = 1.0f;
    shownFrame = 0;
}

void CCharacter::SetDirection(uint8_t d) {
    if (d == 0) d = 1;
    direction = d;
    // Direction 1 is no turn and direction 3 is 2 x 0.785397 = 1.570794 radians, a quarter turn.
    // The rotation must be set before UpdateWorldMatrix, which reads it.
    rotation = QuaternionRotationY(float(d - 1) * kDirectionStep);
    UpdateWorldMatrix();
}

void CCharacter::UpdateWorldMatrix() {
    worldMatrix = ScaleMatrix(scale.x, scale.y, scale.z);
    if (rotation.w != 0.0f) worldMatrix = worldMatrix * RotationMatrixOf(rotation);
}

// Compares signs alone, so distance does not matter and y is ignored. From tile (10, 10) to (12,
// 9) x is greater and z smaller, which gives 6, the direction whose front offset is {1, -1}. The
// own tile keeps the present facing.
uint8_t CCharacter::DirectionTo(float x, float, float z) const {
    if (x > tilePos.x) return z > tilePos.z ? 8 : z == tilePos.z ? 7 : 6;
    if (x < tilePos.x) return z > tilePos.z ? 2 : z == tilePos.z ? 3 : 4;
    if (z > tilePos.z) return 1;
    if (z < tilePos.z) return 5;
    return direction;
}

Vector3* CCharacter::GetFrontCell(Vector3* out) const {
    *out = tilePos;
    // SetDirection stores numbers above 8 as they come; the check keeps them from reading past
    // kFront and leaves the own tile as the answer.
    if (direction >= 1 && direction <= 8) {
        out->x += float(kFront[direction - 1][0]);
        out->z += float(kFront[direction - 1][1]);
    }
    return out;
}

void CCharacter::SetAction(uint32_t newAction) {
    // Since 16 is stored as 3, asking for 16 during an attack passes this test and starts the
    // attack afresh, while asking for 3 again does nothing.
    if (newAction == action) return;
    // During a step only walking, standing, dying and a hit act at once; the rest waits for its end.
    const bool stepping = action == 2 && (tilePos.x != destTile.x || tilePos.z != destTile.z);
    // A hit gets past this test but still changes nothing during a step, because case 5 accepts it
    // only from action 1.
    if (stepping && newAction != 1 && newAction != 2 && newAction != 4 && newAction != 5) {
        // There is one place for a waiting action: a later request replaces an earlier one.
        deferredAction = newAction;
        return;
    }
    CSceneLink& scene = SceneLink();
    const bool combat = combatMode == 1;
    const uint32_t leaving = action;
    // Asked before the death dialog takes the trade window's place.
    const bool endsTrade = isLocal && StartsOwnAction(leaving, newAction) && scene.CurrentMenu() == kTradeMenu;
    switch (newAction) {
    case 1:
        SetMotion(combat ? 12 : 1);
        break;
    case 2:
        // The local player's run flag and stamina decide moveMode here, overwriting what it held.
        // For other characters moveMode is the input and must be set before the call, as it
        // selects both the step duration and the motion.
        if (isLocal) {
            const bool run = runFlag && record.stamina > 0;
            if (combat) {
                moveMode = run ? 4 : 3;
                SetMotion(run ? 16 : 15);
            } else {
                moveMode = run ? 2 : 1;
                SetMotion(run ? 5 : 4);
            }
            if (record.stamina <= 0) scene.ShowNotice(0);
        } else {
            switch (moveMode) {
            case 1: SetStepDuration(1); SetMotion(4); break;
            case 2: SetStepDuration(2); SetMotion(5); break;
            case 3: SetStepDuration(1); SetMotion(15); break;
            case 4: SetStepDuration(2); SetMotion(16); break;
            default: break;
            }
        }
        break;
    case 4:
        SetMotion(moveMode == 1 ? (combat ? 19 : 8) : (combat ? 20 : 9));
        if (isLocal) SendAction(packet::kCharacterDying, {});
        // UpdateDying plays the fall only while hp is 0; any other value would send the character
        // straight to action 7.
        record.hp = 0;
        break;
    case 5:
        // Returning rather than breaking leaves the action, the trail and an open trade as they
        // were.
        if (action != 1) return;   // a hit shows only on a standing character
        SetMotion(combat ? 17 : 6);
        break;
    case 7:
        if (isLocal) SendAction(packet::kCharacterDead, {});
        break;
    case 8:
    case 14:
        // Counts on from the motion number of slot 31, not from the slot: if that slot gives
        // motion 200, action 8 plays 201 and action 14 plays 202. The table must therefore keep
        // the three motions next to each other.
        motion = uint16_t(MotionFor(kRestSlot) + (newAction == 8 ? 1 : 2));
        animFrame = 1.0f;
        shownFrame = 0;
        if (isLocal) SendAction(newAction == 8 ? packet::kCharacterResting : packet::kCharacterRestEnd, {moveMode});
        break;
    case 9:
        // combatMode is only read here, for the motion and the packet alike, so it must hold the
        // mode to announce before the call.
        SetMotion(combat ? 11 : 22);
        if (isLocal) SendAction(packet::kCharacterCombat, {combatMode});
        break;
    case 10:
        // Gesture mode 24 plays slot 56 and the held pose, mode 25, slot 57; its ending is the
        // next one, kHeldPoseEndSlot. Mode 0 keeps the motion it finds.
        if (moveMode != 0) SetMotion(32 + moveMode);
        if (moveMode == kFirecracker) {
            Vector3 front;
            GetFrontCell(&front);
            scene.AimEffect(scene.StartEffect(33, id, int32_t(tilePos.x), int32_t(tilePos.z)), int32_t(front.x), int32_t(front.z));
        }
        if (isLocal) SendAction(packet::kCharacterGesture, {moveMode, direction});
        break;
    case 13:
        SetMotion(kRestSlot);
        restGlowFrame = 1.0f;
        if (isLocal) SendAction(packet::kCharacterRestStart, {moveMode});
        break;
    case 3:
    case 16:
        StartAttackMotion();
        break;
    default:
        break;   // 0, 6, 11, 12, 15 and unknown numbers keep the motion
    }
    // The trade is ended before the death dialog opens, using the answer taken before the switch.
    if (endsTrade) scene.SendTradeStep(3);
    if (isLocal && newAction == 4) scene.OpenMenu(kDeathDialog);
    action = newAction == 16 ? 3 : newAction;
    body.SetTrailVisible(false);
    // StartAttackMotion has run by now and may have set moveMode to 0 for an unsuited weapon, so
    // such an attack leaves no trail.
    if (action == 3 && record.equipment[6].itemId != 0 && record.activeMoogongSlot != 0 && moveMode != 0) {
        const MoogongSkillRecord* skill = GetActiveMoogongRecord();
        const WeaponRecord* w = PartWeaponRecord(record, kindRecord, 6);
        if (skill && w) {
            body.SetTrailColor(skill->trailColour, skill->trailColour);
            body.SetTrailStyle(float(w->trailLength), weaponStyle, w->trailSide);
            body.SetTrailVisible(true);
        }
    }
    if (newAction == 1 && isLocal) {
        Vector3 npc;
        // Items on the tile come first, and only when a walk has just ended; otherwise a targeted
        // NPC within one tile is addressed. The action is already 1 when either call is made.
        if (leaving == 2 && scene.ItemAt(int(tilePos.x), int(tilePos.z))) scene.PickUpItemsHere();
        else if (scene.NpcTargetTile(npc) && scene.CurrentMenu() != kNpcMenu && IsInRange(npc)) scene.TalkToNpc();
    }
}

void CCharacter::ResetAction() {
    if (!isLocal) return;
    stepTimer = 0.0f;
    stepDuration = 0.0f;
    // Written directly, because SetAction could defer the change during a step. With 0 stored, a
    // following SetAction(1) is a real change and takes effect.
    action = 0;
    deferredAction = 0;
}

void CCharacter::ResetStanceFade() {
    if (stance == 10) stance10Frame = 1.0f;
}

void CCharacter::Update() {
    UpdateState();
    // Saved after UpdateState, which compares the two to play a frame's sound once, however many
    // updates show that frame.
    previousShownFrame = shownFrame;
    if (nameLabelTimer > 0.0f) nameLabelTimer -= FrameSeconds;
}

void CCharacter::UpdateState() {
    // Runs before the action is handled, so that stance 9 can set the step duration ahead of
    // StepUpdate and a dying or dead character loses its stance although those cases return early.
    StanceBookkeeping();
    SceneLink().OnOwnerUpdate(id);
    switch (action) {
    case 2:
        if (StepUpdate()) return;
        break;
    case 3:
        UpdateAttack();   // the attack cycle drives its own motion
        TickEffectClocks();
        return;
    case 4:
        UpdateDying();
        return;
    case 7:
        return;
    case 9:
        UpdateCombatChange();
        return;
    default:
        break;
    }
    AnimateDefault();
    TickEffectClocks();
}

void CCharacter::PlayFrameSound() {
    const AniRecord* ani = motion ? TableMgr.GetCharAni(int(motion) - 1) : nullptr;
    if (!ani) return;
    // The list ends at the first 0 and its frames count from 1, so shownFrame 4 matches an entry
    // of 5. The first match decides, and a sound number of 0 there means silence.
    for (size_t i = 0; i < ani->soundFrames.size() && ani->soundFrames[i] != 0; ++i) {
        if (ani->soundFrames[i] != shownFrame + 1) continue;
        if (ani->soundNumbers[i] == 0) return;
        const Vector3 at = SoundPositionOf(worldPos);
        PlaySoundEffectAt(ani->soundNumbers[i], at.x, at.y, at.z);
        return;
    }
}

// The shown frame and its sound, then the clock; true when the motion has played.
bool CCharacter::AdvanceClock() {
    // The clock counts from 1 and the shown frame from 0: a clock of 3.7 shows frame 2.
    shownFrame = uint8_t(int(animFrame - 1.0f));
    // Other characters make no frame sounds while walking.
    if (shownFrame != previousShownFrame && (isLocal || action != 2)) PlayFrameSound();
    animFrame += FrameSeconds * kFramesPerSecond;
    const AniRecord* ani = motion ? TableMgr.GetCharAni(int(motion) - 1) : nullptr;
    // A motion without a record has no length: it counts as played at once.
    const int last = ani ? int(ani->lastFrame) : 1;
    // With lastFrame 10 the motion has played when the clock reaches 10.0, nine frames or 0.45
    // seconds after its start.
    return int(animFrame) >= last;
}

void CCharacter::AnimateDefault() {
    if (action == 10 && moveMode == kHeldPose) {
        if (stopRequest) {
            moveMode = 0;
            stopRequest = 0;
            // The action stays 10 while the ending plays; with moveMode now 0 the hold no longer
            // applies, and EndOfMotion then leads to standing.
            SetMotion(kHeldPoseEndSlot);
        } else if (animFrame + FrameSeconds * kFramesPerSecond >= kHeldPoseFrame) {
            shownFrame = uint8_t(int(kHeldPoseFrame - 1.0f));
            animFrame = kHeldPoseFrame;   // the pose holds until a walk is asked
            return;
        }
    }
    if (AdvanceClock()) {
        // Reset before the rules are applied, so an action that EndOfMotion leaves alone plays its
        // motion again from the first frame.
        animFrame = 1.0f;
        EndOfMotion();
    }
    if (restGlowFrame >= 1.0f) {
        Advance(restGlowFrame);
        LoopPast(restGlowFrame, kRestGlowLastFrame);
    }
    if (action != 8 && action != 13 && action != 14) restGlowFrame = 0.0f;
}

void CCharacter::EndOfMotion() {
    switch (action) {
    case 1: {
        const int r = platform::sys::Rand() % 100;
        // Values 0 to 80 give the first variant; 81 to 99 are spread by the remainder, so 82 gives
        // 1 and 83 gives 2. In all 88 of 100 values choose the first variant and 6 each of the
        // others.
        const int variant = r <= 80 ? 0 : r % 3;
        SetMotion((combatMode == 1 ? 12 : 1) + variant);
        break;
    }
    case 5:
    case 14:
        if (moveMode == kHeldPose) {
            moveMode = 0;
            SetAction(1);
            stopRequest = 0;
        } else {
            SetAction(1);
        }
        break;
    case 6:
        SetAction(1);
        break;
    case 8:
        // Checked when a pass of the motion ends, so a stop request waits for that. Other
        // characters repeat the motion until something else changes their action.
        if (isLocal && (stopRequest || record.energy >= record.energyMax)) {
            stopRequest = 0;
            SetAction(14);
        }
        break;
    case 10:
        SetAction(1);
        break;
    case 13:
        // A rest runs 13, 8, 14 and then 1, with this function making each change.
        SetAction(8);
        break;
    default:
        break;   // 0, 2, 11, 12, 15 and unknown numbers play again
    }
}

void CCharacter::UpdateDying() {
    // hp serves as the state of the fall: 0 while it plays, -1 once it has played, so the next
    // update comes here and moves on to action 7.
    if (record.hp != 0) {
        SetAction(7);
        return;
    }
    if (!AdvanceClock()) return;
    const AniRecord* ani = motion ? TableMgr.GetCharAni(int(motion) - 1) : nullptr;
    // At least 1, so that last - 1 below cannot wrap round in the unsigned shownFrame.
    const int last = ani && ani->lastFrame > 0 ? int(ani->lastFrame) : 1;
    record.hp = -1;
    bloodFrame = levelUpFrame = restGlowFrame = 0.0f;
    animFrame = float(last);   // the last frame stays on screen
    shownFrame = uint8_t(last - 1);
}

void CCharacter::UpdateCombatChange() {
    if (!AdvanceClock()) return;
    animFrame = 1.0f;
    SetAction(1);
}

bool CCharacter::StanceSkillAffordable() const {
    const uint16_t skill = record.MoogongAt(record.stanceMoogongSlot);
    const MoogongSkillRecord* r = skill ? TableMgr.GetMoogongSkill(int(skill) - 1) : nullptr;
    // The energy must exceed the cost: exactly the cost is not enough.
    return r && record.energy > int(r->energyCost);
}

void CCharacter::StanceBookkeeping() {
    if (action == 4 || action == 7) stance = 0;
    if (stance != previousStance) {
        // The type-10 clock is left out, so an effect already playing runs to its end.
        stance9Frame = stance11Frame = stance12Frame = stance13Frame = 0.0f;
        switch (stance) {
        case 9: stance9Frame = 1.0f; break;
        case 11: stance11Frame = 1.0f; break;
        case 12: stance12Frame = 1.0f; break;
        case 13: stance13Frame = 1.0f; break;
        default: break;   // type 10 starts only from ResetStanceFade
        }
    }
    // Stance 9 shows and speeds up steps only while running, modes 2 and 4. The duration is set on
    // each such update, replacing the one chosen when the run began.
    if (stance == 9) {
        if (action == 2 && (moveMode == 2 || moveMode == 4)) {
            if (!isLocal || StanceSkillAffordable()) {
                if (stance9Frame < 1.0f) stance9Frame = 1.0f;
                SetStepDuration(3);
            }
        } else {
            stance9Frame = 0.0f;
        }
    }
    previousStance = stance;
}

void CCharacter::TickEffectClocks() {
    CSceneLink& scene = SceneLink();
    // Schools count from 1 and the effect index from 0; a character without a school uses the
    // first index.
    const int school = record.school >= 1 ? record.school - 1 : 0;
    Advance(bloodFrame);
    EndPast(bloodFrame, scene.EffectFrameCount(SceneEffect::kBlood, school));
    Advance(levelUpFrame);
    EndPast(levelUpFrame, scene.EffectFrameCount(SceneEffect::kLevelUp, school));
    StanceClocks();
}

void CCharacter::StanceClocks() {
    CSceneLink& scene = SceneLink();
    // Other characters' clocks are started by StanceBookkeeping from their stance. The local
    // player's follow the skill in the stance slot and whether its energy suffices.
    if (isLocal) {
        const uint8_t t = GetStanceMoogongType();
        float* clock = nullptr;
        uint32_t* flag = nullptr;
        bool active = false;
        switch (t) {
        case 9: clock = &stance9Frame; flag = &stance9Active; active = StanceSkillAffordable(); break;
        case 11: clock = &stance11Frame; flag = &stance11Active; active = record.energy >= 1; break;
        // The division drops the remainder: level 52 gives 10, so at least 11 energy is needed.
        case 12: clock = &stance12Frame; flag = &stance12Active; active = record.energy > record.level / 5; break;
        case 13: clock = &stance13Frame; flag = &stance13Active; active = StanceSkillAffordable(); break;
        default: break;
        }
        if (clock) {
            const uint32_t remembered = *flag;
            // All flags return to 1, so a stance chosen later starts out as active; only the
            // current one is cleared below when its energy is short.
            stance9Active = stance11Active = stance12Active = stance13Active = 1;
            const bool running = action == 2 && (moveMode == 2 || moveMode == 4);
            if (active) {
                if (*clock < 1.0f && (t != 9 || running)) *clock = 1.0f;
            } else {
                *flag = 0;
                if (*clock >= 1.0f) *clock = 0.0f;
            }
            // Sends on a change alone: when the energy runs short the flag goes from 1 to 0 and
            // slot 0 is sent, and when it recovers the real slot number follows.
            if (*flag != remembered) SendAction(packet::kStance, {uint8_t(active ? record.stanceMoogongSlot : 0)});
        }
    }
    const int school = record.school >= 1 ? record.school - 1 : 0;
    // All five clocks are run whatever the stance is, since those that are off stay at 0.
    Advance(stance11Frame);
    LoopPast(stance11Frame, kStance11LastFrame);
    Advance(stance10Frame);
    EndPast(stance10Frame, scene.EffectFrameCount(SceneEffect::kHSDraw, school));   // plays once
    Advance(stance9Frame);
    LoopPast(stance9Frame, scene.EffectFrameCount(SceneEffect::kHSGs, school));
    Advance(stance13Frame);
    LoopPast(stance13Frame, scene.EffectFrameCount(SceneEffect::kHSBo, school));
    Advance(stance12Frame);
    LoopPast(stance12Frame, scene.EffectFrameCount(SceneEffect::kHSBan, school));
}
