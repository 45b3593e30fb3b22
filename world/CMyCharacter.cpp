#include "world/CMyCharacter.h"

#include <cmath>

#include "data/CTableMgr.h"
#include "data/CTextScript.h"
#include "data/ItemRecord.h"
#include "data/MoogongSkillRecord.h"
#include "net/CNetClient.h"
#include "platform/ByteReader.h"
#include "platform/System.h"
#include "world/CSceneLink.h"
#include "world/TitleGrade.h"

std::unique_ptr<CMyCharacter> LocalPlayer;

namespace {

constexpr uint16_t kPkModePacket = 0x737;
constexpr size_t kWeaponSlot = 6;

// The title text of a grade 0..13: lines 21..29, then 562..566.
const char* TitleText(uint8_t grade) {
    if (!TextScript) return nullptr;
    return TextScript->GetLine(grade <= 8 ? 21 + grade : 562 + (grade - 9));
}

// The skill record of a number from the tables or the wire; null for 0 or a number without one.
const MoogongSkillRecord* SkillRecord(uint16_t s) {
    return s == 0 ? nullptr : TableMgr.GetMoogongSkill(int(s) - 1);
}

const ItemRecord* WeaponItem(const CharacterRecord& r) {
    const uint16_t itemId = r.equipment[kWeaponSlot].itemId;
    return itemId ? TableMgr.FindItem(int(itemId) - 1) : nullptr;
}

// What a skill of type 15 and above costs at a level: ceil((level + 130) x 0.01 x cost).
int32_t SpecialSkillEnergy(uint8_t level, uint16_t cost) {
    return int32_t(std::ceil((int(level) + 130) * 0.01 * cost));
}

}  // namespace

void CMyCharacter::SetFame(int32_t value) {
    const uint8_t oldGrade = GetTitleGrade(uint32_t(record.fame)), newGrade = GetTitleGrade(uint32_t(value));
    if (oldGrade != newGrade && TextScript) {
        const char* oldTitle = TitleText(oldGrade);
        const char* newTitle = TitleText(newGrade);
        if (oldTitle && newTitle && *oldTitle && *newTitle) {
            char text[256] = {};
            TextScript->FormatTitleChanged(text, sizeof text, oldTitle, newTitle);
            if (text[0]) SceneLink().ShowNoticeText(text);
        }
    }
    record.fame = value;
}

bool CMyCharacter::CanUseSkill(uint16_t s) const {
    const MoogongSkillRecord* skill = SkillRecord(s);
    if (!skill) return false;
    if (skill->type == 8) {
        if (action == 1 && combatMode == 1) { ShowNotice(1); return false; }
        if (record.energy < record.energyMax) return true;
        ShowNotice(2);
        return false;
    }
    if (skill->energyCost > record.energy) { ShowNotice(5); return false; }
    if (skill->type >= 15 && record.energy < SpecialSkillEnergy(record.level, skill->energyCost)) {
        ShowNotice(5);
        return false;
    }
    if (skill->type == 14) {
        // The division truncates toward zero, below level 40 too.
        if (record.energy < (int(record.level) - 40) / 5 * 2 + 10) { ShowNotice(5); return false; }
        return true;
    }
    if (skill->weaponType == 0) return false;
    if (record.equipment[kWeaponSlot].itemId == 0) { ShowNotice(3); return false; }
    const ItemRecord* weapon = WeaponItem(record);
    if (!weapon) return false;
    if (weapon->weaponType == skill->weaponType) return true;
    ShowNotice(4);
    return false;
}

bool CMyCharacter::CanContinueSkill(uint16_t s) const {
    const MoogongSkillRecord* skill = SkillRecord(s);
    if (!skill) return false;
    if (skill->type == 8) return !((action == 1 && combatMode == 1) || record.energy >= record.energyMax);
    const ItemRecord* weapon = record.equipment[kWeaponSlot].itemId ? WeaponItem(record) : nullptr;
    if (!weapon || weapon->weaponType != skill->weaponType || record.energy < skill->energyCost) return false;
    if (skill->type >= 15 && record.energy < SpecialSkillEnergy(record.level, skill->energyCost)) return false;
    return true;
}

namespace {

}  // namespace

CMyCharacter::CMyCharacter() = default;
CMyCharacter::~CMyCharacter() = default;

void CMyCharacter::Update() {
    CCharacter::Update();
    UpdatePkTimer();
}

void CMyCharacter::ShowNotice(int textLine) const { SceneLink().ShowNotice(textLine); }

void CMyCharacter::SendPkMode() const {
    ByteWriter out;
    out.U16(kPkModePacket);
    out.U8(pkMode);
    NetClient.Send(out.Data().data(), out.Size());
}

void CMyCharacter::UpdatePkTimer() {
    if (pkMode == 0 || sys::GetTickCount() - pkModeTick < kPkTransitionMs) return;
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

void CMyCharacter::SetPkMode(int request) {
    if (record.level < kPkLevel) {
        ShowNotice(11);
        return;
    }
    const uint32_t now = sys::GetTickCount();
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
