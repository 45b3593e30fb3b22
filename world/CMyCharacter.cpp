/*
 * Turns the local player's clicks and mode requests into turns, walks, attacks and packets. A
 * click handler first checks that the order is allowed, then either starts the action within reach
 * or walks closer. StartAttack is the common end of the attack clicks, and ApproachTile and
 * StepOff choose the tile to walk to. The player-fight mode is a small state machine shared by
 * SetPkMode, which answers requests, and UpdatePkTimer, which completes timed changes.
 */
#include "world/CMyCharacter.h"

#include <cstdlib>

#include "data/CTableMgr.h"
#include "data/CTextScript.h"
#include "data/MoogongSkillRecord.h"
#include "net/CNetClient.h"
#include "net/PacketTypes.h"
#include "platform/ByteReader.h"
#include "platform/System.h"
#include "world/CMonster.h"
#include "world/CNpc.h"
#include "world/CPathGrid.h"
#include "world/CSceneLink.h"
#include "world/TilePlacement.h"
#include "world/TitleGrade.h"

std::unique_ptr<CMyCharacter> LocalPlayer;

namespace {

// The title text of a grade 0..13: lines 21..29, then 562..566.
const char* TitleText(uint8_t grade) {
    if (!TextScript) return nullptr;
    return TextScript->GetLine(grade <= 8 ? 21 + grade : 562 + (grade - 9));
}

}  // namespace

// The grades are compared before the new value is stored, since the old one is read from
// record.fame. The value is stored whether or not a notice appears.
void CMyCharacter::SetFame(int32_t value) {
    const uint8_t oldGrade = GetTitleGrade(uint32_t(record.fame)), newGrade = GetTitleGrade(uint32_t(value));
    if (oldGrade != newGrade && TextScript) {
        const char* oldTitle = TitleText(oldGrade);
        const char* newTitle = TitleText(newGrade);
        if (oldTitle && newTitle && *oldTitle && *newTitle) {
            // Starts zeroed, so if the formatter writes nothing, the test below suppresses the
            // notice.
            char text[256] = {};
            TextScript->FormatTitleChanged(text, sizeof text, oldTitle, newTitle);
            if (text[0]) SceneLink().ShowNoticeText(text);
        }
    }
    record.fame = value;
}

CMyCharacter::CMyCharacter() = default;
CMyCharacter::~CMyCharacter() = default;

void CMyCharacter::Update() {
    CCharacter::Update();
    UpdatePkTimer();
}

void CMyCharacter::ShowNotice(int textLine) const { SceneLink().ShowNotice(textLine); }

void CMyCharacter::SendPkMode() const { SendAction(packet::kPkMode, {pkMode}); }

// Completes a change whose waiting time is over: 1 becomes 2, 4 becomes 5, and 3 and 6 go back to
// 0. SendPkMode reads pkMode, so the mode is set first.
void CMyCharacter::UpdatePkTimer() {
    if (pkMode == 0 || platform::sys::GetTickCount() - pkModeTick < kPkTransitionMs) return;
    switch (pkMode) {
    case 1: pkMode = 2; ShowNotice(6); break;
    case 3: pkMode = 0; ShowNotice(7); break;
    case 4: pkMode = 5; ShowNotice(8); break;
    case 6: pkMode = 0; ShowNotice(9); break;
    default: return;   // 2 and 5 are settled modes
    }
    pkModeTick = 0;
    SendPkMode();
}

// Request 1 leads from 0 through 1 to 2 and back through 3; request 2 leads through 4 to 5 and
// back through 6. The same request during a wait takes the change back: 1 returns to 0 and 3 to 2.
// The other request gets just a notice until the mode is 0 again.
void CMyCharacter::SetPkMode(int request) {
    if (record.level < kPkLevel) {
        ShowNotice(11);
        return;
    }
    const uint32_t now = platform::sys::GetTickCount();
    // Each step: the new mode, its notice and whether a transition starts (tick := now) or ends.
    auto go = [&](uint8_t mode, int notice, bool starts) {
        pkMode = mode;
        ShowNotice(notice);
        pkModeTick = starts ? now : 0;
        SendPkMode();
    };
    const bool first = request == 1, second = request == 2;
    switch (pkMode) {
    case 0:
        if (first) go(1, 12, true);
        else if (second) go(4, 13, true);
        else SendPkMode();   // an unknown request repeats mode 0 to the server
        break;
    case 1: if (first) go(0, 14, false); else if (second) ShowNotice(15); break;
    case 2: if (first) go(3, 16, true); else if (second) ShowNotice(15); break;
    case 3: if (first) go(2, 17, false); else if (second) ShowNotice(15); break;
    case 4: if (first) ShowNotice(19); else if (second) go(0, 14, false); break;
    case 5: if (first) ShowNotice(19); else if (second) go(6, 16, true); break;
    case 6: if (first) ShowNotice(19); else if (second) go(5, 20, false); break;
    default: break;
    }
}

// Judged from the first character's side, so swapping the arguments can change the answer. With
// both pkValue at 0, mode 0 against mode 4 is hostile, while mode 4 against mode 0 is not.
bool IsCharacterHostile(const CCharacter& a, const CCharacter& b) {
    switch (a.pkMode) {
    case 0: return b.record.pkValue > 0 || b.pkMode >= 4;
    case 1:
    case 3: return b.pkMode != 0;
    case 2: return b.record.pkValue > 0 || b.pkMode != 0;
    case 4:
    case 6: return false;
    default: return true;   // 5 and any value above 6
    }
}

namespace {

constexpr uint8_t kAimedSkill = 14, kFlyingSkill = 15;
constexpr int kFlyingReach = 6;

}  // namespace

// From action 1 the change goes through SetAction(9); from action 2 it is sent directly, after the
// flip because the packet carries the new mode. Other actions leave the mode alone.
void CMyCharacter::ToggleCombatMode() {
    if (action == 1) {
        combatMode = combatMode ? 0 : 1;
        SetAction(9);
    } else if (action == 2) {
        combatMode = combatMode ? 0 : 1;
        SendAction(packet::kCharacterCombat, {combatMode});
    }
}

void CMyCharacter::TurnToward(const Vector3& tile) {
    const uint8_t d = DirectionTo(tile.x, tile.y, tile.z);
    // Nothing is sent when the direction already fits, so repeated clicks on one target cause no
    // extra packets.
    if (d == direction) return;
    SendAction(packet::kDirection, {d});
    SetDirection(d);
}

// The type stays 0 without a slot, a skill or a school, and also when an ordinary skill can't be
// used now. The aimed and flying types have no such fallback: the target is dropped and the
// character stands.
void CMyCharacter::StartAttack(int k) {
    const uint8_t s = k == 0 ? record.activeMoogongSlot : record.stanceMoogongSlot;
    const uint16_t skill = record.MoogongAt(s);
    uint8_t t = 0;
    if (s != 0 && skill != 0 && record.school != 0) {
        const MoogongSkillRecord* r = TableMgr.GetMoogongSkill(int(skill) - 1);
        if (!CanUseSkill(skill)) {
            if (r && (r->type == kFlyingSkill || r->type == kAimedSkill)) {
                targetId = -1;
                SendAction(packet::kCharacterStand, {});
                SetAction(1);
                return;
            }
        } else if (r) {
            t = r->type;
        }
    }
    // An attack already running with the same type is not restarted, so repeated calls don't reset
    // it.
    if (t != moveMode || action != 3) {
        moveMode = t;
        SetAction(16);
    }
}

void CMyCharacter::ApproachTile(const Vector3& target, int n) {
    // The distance is counted from the target, not from the player: target (10,10), direction 3
    // and n = 6 give (16,10).
    WalkTo(OffsetInDirection(DirectionTo(target.x, target.y, target.z), target, n));
}

void CMyCharacter::ClickCharacter(CCharacter* x) {
    if (!x) return;
    if (combatMode != 1) {
        ShowNotice(10);
        return;
    }
    if (action == 3) return;
    // The turn comes before the mode check below, so a click that is then refused still turns the
    // character.
    TurnToward(x->tilePos);
    const uint8_t type = GetMoogongType(0);
    // The mode check is for targets with pkValue 0 and is skipped for the aimed type. In mode 0 a
    // target in modes 0 to 3 is refused, in modes 1 to 3 a target in mode 0, and in 4 and 6
    // everyone.
    if (type != kAimedSkill && x->record.pkValue == 0) {
        const uint8_t theirs = x->pkMode;
        bool refused = false;
        switch (pkMode) {
        case 0: refused = theirs <= 3; break;
        case 1:
        case 2:
        case 3: refused = theirs == 0; break;
        case 4:
        case 6: refused = true; break;
        default: break;   // 5 allows
        }
        if (refused) return;
    }
    if (type == kFlyingSkill) {
        targetId = x->id;
        if (IsWithinSixTiles(x->tilePos)) StartAttack(0);
        else ApproachTile(x->tilePos, kFlyingReach);
        return;
    }
    if (IsInRange(x->tilePos)) {
        StartAttack(0);
        return;
    }
    targetId = x->id;
    ApproachTile(x->tilePos, 1);
}

// For a player on the same tile as the target. The eight neighbours are tried from direction 1 on
// and the first free one is taken; if none is free, or there is no grid, the player stays.
void CMyCharacter::StepOff() {
    const CPathGrid* grid = ActiveGrid();
    if (!grid) return;
    for (uint8_t d = 1; d <= 8; ++d) {
        const Vector3 t = OffsetInDirection(d, tilePos, 1);
        if (grid->IsWalkableAndFree(int(t.x), int(t.z))) {
            WalkTo(t);
            return;
        }
    }
}

void CMyCharacter::ClickMonster(CMonster* m) {
    if (!m) return;
    if (combatMode != 1) {
        ShowNotice(10);
        return;
    }
    if (SameTile(tilePos, m->tilePos)) {
        StepOff();
        return;
    }
    if (GetMoogongType(0) == kFlyingSkill) {
        TurnToward(m->tilePos);
        if (!IsWithinSixTiles(m->tilePos)) {
            targetId = m->id;
            ApproachTile(m->tilePos, kFlyingReach);
            return;
        }
    } else if (!IsInRange(m->tilePos)) {
        targetId = m->id;
        ApproachTile(m->tilePos, 1);
        return;
    }
    // Set before StartAttack, which may put it back to -1 when the skill can't be used.
    targetId = m->id;
    StartAttack(0);
}

// Unlike the attack clicks this needs no combat mode, but it is ignored during actions 3 and 8.
void CMyCharacter::ClickNpc(CNpc* n) {
    if (!n || action == 3 || action == 8) return;
    TurnToward(n->tilePos);
    if (SameTile(tilePos, n->tilePos)) {
        StepOff();
        npcTargetId = n->id;
        return;
    }
    if (!IsInRange(n->tilePos)) {
        ApproachTile(n->tilePos, 1);
        npcTargetId = n->id;   // the talk follows on arrival
        return;
    }
    TalkToNpc(npcTargetId);
    npcTargetId = 0;
    npcTalkState = 0;
    targetId = -1;
    SetDirection(DirectionTo(n->tilePos.x, n->tilePos.y, n->tilePos.z));
    SetAction(1);
}

void CMyCharacter::UseSkillOnCharacter(const Vector3& tile) {
    // May be null. Just the aimed type needs a character on the tile; the other path ignores the
    // result and works from action 1 alone.
    CCharacter* x = SceneLink().FindAnyCharacterAt(int(tile.x), int(tile.z));
    if (GetMoogongType(1) == kAimedSkill) {
        if (!x) return;
        if (combatMode != 1) {
            ShowNotice(502);
            return;
        }
        targetId = x->id;
        if (IsInRange(x->tilePos)) StartAttack(1);
        else ApproachTile(x->tilePos, 1);
        return;
    }
    if (action == 1 && record.stanceMoogongSlot != 0 && CanUseSkill(record.MoogongAt(record.stanceMoogongSlot)))
        SetAction(13);
}

void CMyCharacter::AttackPosition(const Vector3& tile) {
    if (combatMode != 1) {
        ShowNotice(10);
        return;
    }
    TurnToward(tile);
    // The flying type has no attack on bare ground, so such a click ends with the turn.
    if (GetMoogongType(0) == kFlyingSkill) return;
    groundTarget = tile;
    StartAttack(0);
}

void CMyCharacter::TalkToNpc(uint16_t npcId) {
    SceneLink().BeforeNpcTalk();
    // The ids go low byte first: npcId 0x0123 is sent as 0x23, 0x01.
    SendAction(packet::kNpcTalkRequest,
               {uint8_t(npcId), uint8_t(npcId >> 8), uint8_t(dialogId), uint8_t(dialogId >> 8), 0, 0});
}

// A square, not a circle: 6 off on both axes is inside, 7 on either is outside. ApproachTile with
// kFlyingReach therefore aims at a tile on its edge.
int CMyCharacter::IsWithinSixTiles(const Vector3& tile) const {
    return std::abs(int(tilePos.x - tile.x)) <= kFlyingReach && std::abs(int(tilePos.z - tile.z)) <= kFlyingReach ? 1 : 0;
}

// Odd directions run along an axis and even ones diagonally, with n applied to both axes:
// direction 4 with n = 2 takes (10,10) to (12,12). A direction outside 1..8 returns the tile
// unchanged.
Vector3 CMyCharacter::OffsetInDirection(uint8_t d, Vector3 tile, int n) {
    const float f = float(n);
    switch (d) {
    case 1: tile.z -= f; break;
    case 2: tile.x += f; tile.z -= f; break;
    case 3: tile.x += f; break;
    case 4: tile.x += f; tile.z += f; break;
    case 5: tile.z += f; break;
    case 6: tile.x -= f; tile.z += f; break;
    case 7: tile.x -= f; break;
    case 8: tile.x -= f; tile.z -= f; break;
    default: break;
    }
    return tile;
}
