// CCharacter: the attack cycle (action 3) with its hit frames and requests, the area hits, the
// weapon sound and the two martial-skill checks of the local player.
#include <cmath>

#include "data/AniRecord.h"
#include "data/CTableMgr.h"
#include "data/ItemRecord.h"
#include "data/MoogongSkillRecord.h"
#include "net/CNetClient.h"
#include "net/PacketTypes.h"
#include "platform/ByteWriter.h"
#include "platform/FrameTime.h"
#include "sound/SoundEffects.h"
#include "world/CCharacter.h"
#include "world/CMonster.h"
#include "world/CMyCharacter.h"
#include "world/CObjectManager.h"
#include "world/CSceneLink.h"
#include "world/TilePlacement.h"

namespace {

constexpr float kFramesPerSecond = 20.0f;
constexpr size_t kWeaponSlot = 6;
constexpr uint8_t kMonsterTarget = 2, kCharacterTarget = 3;
constexpr uint8_t kPlainAttack = 0, kAimedSkill = 14, kFlyingSkill = 15, kAreaSkill = 16;
constexpr uint16_t kSchoolSkillBase = 87;   // skills 88..90 give the user effect of schools 1..3
constexpr uint16_t kDefaultWeaponSound = 69;
constexpr size_t kMaxAreaEntries = 16;

// The eight neighbours in the order the area hit lists them.
constexpr int kAreaOrder[8][2] = {{0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}};

// The skill record of a number from the tables or the wire; null for 0 or a number without one.
const MoogongSkillRecord* SkillRecord(uint16_t s) { return s == 0 ? nullptr : TableMgr.GetMoogongSkill(int(s) - 1); }

const ItemRecord* WeaponItem(const CharacterRecord& r) {
    const uint16_t itemId = r.equipment[kWeaponSlot].itemId;
    return itemId ? TableMgr.FindItem(int(itemId) - 1) : nullptr;
}

// What a skill of type 15 and above needs at a level: ceil((level + 130) x 0.01 x cost).
int32_t SpecialSkillEnergy(uint8_t level, uint16_t cost) { return int32_t(std::ceil((int(level) + 130) * 0.01 * cost)); }

bool Alive(const CCharacter* c) { return c && c->action != 4 && c->action != 7; }

CMonster* MonsterOn(CSceneLink& scene, int x, int z) {
    CObjectManager* objects = scene.Objects();
    return objects ? objects->FindMonsterAt(Vector3{float(x), 0.0f, float(z)}) : nullptr;
}

// 0x45A: a melee hit on a monster (kind 2) or a character (kind 3).
void SendMeleeHit(uint8_t kind, uint16_t id) {
    ByteWriter out;
    out.U16(packet::kMeleeHit);
    out.U8(kind);
    out.U16(id);
    NetClient.Send(out);
}

// The attack motion of a move mode; 0 where the mode keeps the motion it has.
int AttackMotionSlot(uint8_t mode) {
    if (mode <= 7) return 23 + mode;
    switch (mode) {
    case 14: return 62;
    case 15: return 59;
    case 16: return 60;
    case 17: return 61;
    default: return 0;
    }
}

}  // namespace

void CCharacter::StartAttackMotion() {
    if (moveMode != kAimedSkill && !IsWeaponSuited()) moveMode = kPlainAttack;
    if (const int slot = AttackMotionSlot(moveMode)) motion = MotionFor(slot);
    animFrame = 1.0f;
    shownFrame = 0;
    lastHitFrame = 0xFF;
    attackCycleDone = 1;
    if (!isLocal) return;
    const uint8_t slot = record.activeMoogongSlot;
    ByteWriter out;
    out.U16(packet::kCharacterAttack);
    out.U8(1);
    out.U8(moveMode);
    out.U8(slot);
    out.U16(slot ? record.MoogongAt(slot) : 0);
    NetClient.Send(out);
}

bool CCharacter::IsHitFrame(int frame) const {
    const AniRecord* ani = motion ? TableMgr.GetCharAni(int(motion) - 1) : nullptr;
    if (!ani) return false;
    for (uint16_t f : ani->hitFrames) {
        if (f == 0) break;
        if (f == frame + 1) return true;
    }
    return false;
}

void CCharacter::UpdateAttack() {
    CSceneLink& scene = SceneLink();
    const uint8_t m = moveMode;
    shownFrame = uint8_t(int(animFrame - 1.0f));
    if (shownFrame != previousShownFrame) PlayFrameSound();
    attackCycleDone = 0;
    Vector3 front;
    GetFrontCell(&front);
    const int tx = int(tilePos.x), tz = int(tilePos.z);

    if (animFrame == 1.0f && shownFrame == 0) {
        if (m == kAimedSkill) {
            if (const MoogongSkillRecord* s = SkillRecord(uint16_t(kSchoolSkillBase + record.school)))
                scene.StartEffect(s->casterEffect, id, tx, tz);
        } else if (m == kFlyingSkill || m == kAreaSkill) {
            // Aimed by its handle: the owner's first effect may be an aura, which must keep its heading.
            const MoogongSkillRecord* s = GetActiveMoogongRecord();
            casterEffect = s ? scene.StartEffect(s->casterEffect, id, tx, tz) : 0;
            scene.AimEffect(casterEffect, int32_t(front.x), int32_t(front.z));
        }
    }

    // The local player's target monster: followed, turned to, or clicked again when out of reach.
    CMonster* M = nullptr;
    if (isLocal && scene.Objects() && AttackTargetId() >= 0) M = scene.Objects()->FindMonster(uint16_t(AttackTargetId()));
    if (M) {
        auto* me = static_cast<CMyCharacter*>(this);
        const bool reach = m == kFlyingSkill ? me->IsWithinSixTiles(M->tilePos) != 0
                                             : IsInRange(M->tilePos) && !(M->tilePos.x == tilePos.x && M->tilePos.z == tilePos.z &&
                                                                          M->action != kMonsterMoving);
        if (!reach) {
            me->ClickMonster(M);
            AnimateDefault();
            return;
        }
        me->TurnToward(M->tilePos);
    }

    // Every frame from the one after the last tested (none yet, or a new cycle: the first) up to the
    // shown one: a long frame moves the clock past frames it never shows, and a hit frame passed
    // over strikes all the same, once.
    StrikeHitFrames(lastHitFrame > shownFrame ? 0 : lastHitFrame + 1, shownFrame, M, m, front);
    lastHitFrame = shownFrame;

    animFrame += FrameSeconds * kFramesPerSecond;
    const AniRecord* ani = motion ? TableMgr.GetCharAni(int(motion) - 1) : nullptr;
    const int last = ani ? int(ani->lastFrame) : 1;
    if (int(animFrame) < last) return;
    // The motion's last shown frame is last - 2: those the clock ran over on its way there strike
    // before the cycle's end decides whether to go on.
    StrikeHitFrames(shownFrame + 1, last - 2, M, m, front);
    if (last - 2 > shownFrame) lastHitFrame = uint8_t(last - 2);
    animFrame = 1.0f;
    attackCycleDone = 1;
    if (!isLocal) return;

    auto stop = [&] {
        SetAttackTargetId(-1);
        ByteWriter out;
        out.U16(packet::kCharacterStand);
        NetClient.Send(out);
        SetAction(1);
    };
    const int32_t targetId = AttackTargetId();
    CCharacter* c = scene.FindCharacterAt(tx, tz);
    if (!c && m == kFlyingSkill && targetId >= 0) {
        c = scene.FindAnyCharacter(uint16_t(targetId));
        if (c == this) c = nullptr;   // other players only
    }
    if (!c) c = scene.FindCharacterAt(int(front.x), int(front.z));
    CMonster* monster = M;
    if (!monster && m != kFlyingSkill) monster = MonsterOn(scene, tx, tz);
    if (!monster) monster = MonsterOn(scene, int(front.x), int(front.z));
    const bool monsterAlive = monster && monster->action != kMonsterDead;
    if (!monsterAlive && !Alive(c)) {
        if (m != kAreaSkill || !IsAnyNeighbourTaken()) stop();
    }
    if (m == kAimedSkill) stop();   // an aimed skill strikes once
    if (action == 3 && record.activeMoogongSlot != 0 && record.school != 0 &&
        !CanContinueSkill(record.MoogongAt(record.activeMoogongSlot))) {
        moveMode = kPlainAttack;
        SetAction(16);
    }
}

// The hit frames among frames `from` to `to` of the attack motion, each struck once: the target
// monster, else the character or monster in front (or on the own tile), by the attack's type m.
void CCharacter::StrikeHitFrames(int from, int to, CMonster* M, uint8_t m, const Vector3& front) {
    CSceneLink& scene = SceneLink();
    const int tx = int(tilePos.x), tz = int(tilePos.z);
    for (int frame = from; frame <= to; ++frame) {
        if (!IsHitFrame(frame)) continue;
        const int32_t targetId = AttackTargetId();
        if (isLocal && m == kFlyingSkill) {
            Vector3 aim;
            bool aimed = false;
            CCharacter* c = targetId >= 0 ? scene.FindAnyCharacter(uint16_t(targetId)) : nullptr;
            if (c) {
                scene.SetEffectTargetOf(casterEffect, c->id, kCharacterTarget);
                aim = c->tilePos;
                aimed = true;
            } else if (const Vector3 g = GroundTarget(); g.x != 0 && g.z != 0 && targetId == -1) {
                aim = g;
                aimed = true;
            }
            if (M) {
                scene.SetEffectTargetOf(casterEffect, M->id, kMonsterTarget);
                aim = M->tilePos;
                aimed = true;
            }
            if (aimed) scene.AimEffect(casterEffect, int32_t(aim.x), int32_t(aim.z));
            if (aimed && int32_t(aim.x) != 0 && int32_t(aim.z) != 0) {
                ByteWriter out;
                out.U16(packet::kEffectAim);
                out.U16(uint16_t(aim.x));
                out.U16(uint16_t(aim.z));
                NetClient.Send(out);
            }
        } else if (m == kAreaSkill) {
            if (isLocal) SendAreaHits();
        } else {
            CCharacter* c = targetId != -1 && m == kAimedSkill ? scene.FindAnyCharacter(uint16_t(targetId))
                                                                : scene.FindAnyCharacterAt(int(front.x), int(front.z));
            CMonster* struck = M;
            if (!struck && m != kAimedSkill) struck = MonsterOn(scene, tx, tz);
            if (!struck) struck = MonsterOn(scene, int(front.x), int(front.z));
            if (struck) {
                if (isLocal) SendMeleeHit(kMonsterTarget, struck->id);
                if (struck->action != kMonsterAttacking) struck->SetAction(kMonsterHit);
                struck->bloodFrame = 1.0f;
                PlayWeaponSound(kDefaultWeaponSound, 0);
            } else if (Alive(c) && c != this) {
                if (m == kAimedSkill) {
                    if (isLocal) {
                        ByteWriter out;
                        out.U16(packet::kSkillEffect);
                        out.U16(c->id);
                        NetClient.Send(out);
                    }
                } else {
                    if (isLocal) SendMeleeHit(kCharacterTarget, c->id);
                    c->SetAction(5);
                    c->bloodFrame = 1.0f;
                    PlayWeaponSound(kDefaultWeaponSound, 0);
                }
            }
        }
    }
}

bool CCharacter::SendAreaHits() {
    CSceneLink& scene = SceneLink();
    ByteWriter out;
    out.U16(packet::kAreaHits);
    out.U8(0);
    uint8_t n = 0;
    for (const auto& d : kAreaOrder) {
        const int x = int(tilePos.x) + d[0], z = int(tilePos.z) + d[1];
        if (CMonster* monster = MonsterOn(scene, x, z); monster && monster->action != kMonsterDead && n < kMaxAreaEntries) {
            out.U8(kMonsterTarget);
            out.U16(monster->id);
            ++n;
        }
        CCharacter* c = scene.FindCharacterAt(x, z);
        if (c && IsCharacterHostile(*this, *c) && Alive(c) && n < kMaxAreaEntries) {
            out.U8(kCharacterTarget);
            out.U16(c->id);
            ++n;
        }
    }
    if (n == 0) return false;
    out.Data()[2] = n;
    NetClient.Send(out);
    return true;
}

bool CCharacter::IsAnyNeighbourTaken() const {
    CSceneLink& scene = SceneLink();
    for (const auto& d : kAreaOrder) {
        const int x = int(tilePos.x) + d[0], z = int(tilePos.z) + d[1];
        if (scene.CharacterAt(x, z) || scene.MonsterAt(x, z) || scene.FindCharacterAt(x, z)) return true;
    }
    return false;
}

void CCharacter::PlayWeaponSound(uint16_t defaultSound, int k) const {
    uint16_t sound = defaultSound;
    if (const ItemRecord* weapon = WeaponItem(record); weapon && k >= 0 && size_t(k) < weapon->sounds.size())
        sound = weapon->sounds[size_t(k)];
    if (sound == 0) return;   // a weapon whose entry is 0 is silent
    const Vector3 at = SoundPositionOf(worldPos);
    PlaySoundEffectAt(sound, at.x, at.y, at.z);
}

bool CCharacter::CanUseSkill(uint16_t s) const {
    CSceneLink& scene = SceneLink();
    const MoogongSkillRecord* skill = SkillRecord(s);
    if (!skill) return false;
    if (skill->type == 8) {
        if (action == 1 && combatMode == 1) { scene.ShowNotice(1); return false; }
        if (record.energy < record.energyMax) return true;
        scene.ShowNotice(2);
        return false;
    }
    if (skill->energyCost > record.energy) { scene.ShowNotice(5); return false; }
    if (skill->type >= kFlyingSkill && record.energy < SpecialSkillEnergy(record.level, skill->energyCost)) {
        scene.ShowNotice(5);
        return false;
    }
    if (skill->type == kAimedSkill) {
        // The division truncates toward zero, below level 40 too.
        if (record.energy < (int(record.level) - 40) / 5 * 2 + 10) { scene.ShowNotice(5); return false; }
        return true;
    }
    if (skill->weaponType == 0) return false;
    if (record.equipment[kWeaponSlot].itemId == 0) { scene.ShowNotice(3); return false; }
    const ItemRecord* weapon = WeaponItem(record);
    if (!weapon) return false;
    if (weapon->weaponType == skill->weaponType) return true;
    scene.ShowNotice(4);
    return false;
}

bool CCharacter::CanContinueSkill(uint16_t s) const {
    const MoogongSkillRecord* skill = SkillRecord(s);
    if (!skill) return false;
    if (skill->type == 8) return !((action == 1 && combatMode == 1) || record.energy >= record.energyMax);
    const ItemRecord* weapon = WeaponItem(record);
    if (!weapon || weapon->weaponType != skill->weaponType || record.energy < skill->energyCost) return false;
    if (skill->type >= kFlyingSkill && record.energy < SpecialSkillEnergy(record.level, skill->energyCost)) return false;
    return true;
}
